// The frame of a Rotated contact, in which it is an axis-aligned rounded
// rectangle centred at the origin. Shared by the sweep and the push-out so
// that both enter and leave the frame with the same rounding.
#pragma once

#include "physics/geometry/Vec.h"

namespace physics2d::detail {

// Entering turns by -angle about the centre: cosine and sine of the negated
// angle (sign flipped, so +0.0 becomes -0.0), computed once for all points and
// directions taken in. A non-finite angle makes everything in the frame NaN.
struct FrameEntry {
    Vec centre;
    float c;
    float s;

    FrameEntry(float angle, Vec centre_) : centre(centre_), c(cos_of(-angle)), s(sin_of(-angle)) {}

    Vec direction(Vec v) const { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
    Vec point(Vec p) const { return direction(p - centre); }
};

// Leaving turns by +angle, the point turned first and the centre added last;
// normals are not normalised again.
struct FrameExit {
    Vec centre;
    float c;
    float s;

    FrameExit(float angle, Vec centre_) : centre(centre_), c(cos_of(angle)), s(sin_of(angle)) {}

    Vec direction(Vec n) const { return {n.x * c - n.y * s, n.x * s + n.y * c}; }
    Vec point(Vec q) const {
        const Vec t = direction(q);
        return {centre.x + t.x, centre.y + t.y};
    }
};

}  // namespace physics2d::detail
