#include "physics/collision/Slab.h"

#include <limits>

namespace physics2d {

std::optional<SlabSpan> slab(float p, float v, float lo, float hi) {
    if (v == 0.0f) {
        // A still coordinate is either inside for all time or never enters;
        // a coordinate on a bound counts as outside.
        if (p > lo && hi > p) {
            constexpr float inf = std::numeric_limits<float>::infinity();
            return SlabSpan{-inf, inf};
        }
        return std::nullopt;
    }
    // True divisions: a reciprocal of v would round differently.
    const float to_lo = lo - p;
    const float to_hi = hi - p;
    if (v > 0.0f) {
        return SlabSpan{to_lo / v, to_hi / v};
    }
    // v < 0, and NaN, which gives two NaN times.
    return SlabSpan{to_hi / v, to_lo / v};
}

}  // namespace physics2d
