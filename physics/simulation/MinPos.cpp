#include "physics/simulation/MinPos.h"

namespace physics2d {

std::optional<float> min_pos(const std::vector<float>& xs) {
    std::optional<float> best;
    for (const float x : xs) {
        if (!(x >= 0.0f)) {
            continue;
        }
        // "not >=" rather than "<" keeps the first of equal values, -0.0 vs 0.0 too.
        if (!best || !(x >= *best)) {
            best = x;
        }
    }
    return best;
}

}  // namespace physics2d
