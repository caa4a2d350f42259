#include "physics/collision/SweepPair.h"

#include "physics/collision/SweepRRect.h"
#include "physics/geometry/Minkowski.h"
#include "physics/geometry/Vec.h"

namespace physics2d {

std::optional<PairHit> sweep_pair(const Body& a, const Body& b) {
    const RoundedExtents e = minkowski(a.shape, b.shape);
    const Vec start = a.pos - b.pos;
    const Vec v = a.vel - b.vel;
    const auto h = sweep_rrect(Vec{0.0f, 0.0f}, e.hw, e.hh, e.r, start, v);
    if (!h) {
        return std::nullopt;
    }
    // The contact point is a relative position and means nothing to callers.
    return PairHit{h->t, h->normal};
}

}  // namespace physics2d
