// The sweeps' answer for a start deep inside the grown obstacle.
#pragma once

#include <optional>

#include "physics/Physics2D.h"
#include "physics/geometry/Vec.h"

namespace physics2d::detail {

// A start inside deeper than touch_eps: the push-out out of p picks the
// nearest face, and its normal (not the entry face's) decides whether the
// motion v goes inward. If it does, the hit is at time 0 with p where it is.
inline std::optional<Hit> deep_start_hit(const std::optional<PushOut>& out, Vec p, Vec v) {
    if (!out) {
        return std::nullopt;
    }
    if (0.0f > dot(v, out->normal)) {
        return Hit{0.0f, out->normal, p};
    }
    return std::nullopt;
}

}  // namespace physics2d::detail
