// Whether a moving body stands on a static body or on another moving body.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "physics/Physics2D.h"

namespace physics2d {

// One possible ground contact: the probe time of a ground probe (0 for an
// overlap), the normal from the obstacle towards the tested body, and the
// obstacle's own friction factor.
struct GroundCandidate {
    float t;
    Vec normal;
    float friction;
};

// Probes copies of b moved down (+y), right and left by the probe distance
// (touch_eps when probe <= touch_eps, else probe; NaN stays NaN) against every
// static body and then every other body of `bodies` (entries equal to b in
// every field are b itself and skipped; the others are held still), and
// pushes b out of each. A contact counts when its normal is not a ceiling,
// b does not leave it faster than rest_speed, and b is not moving upward
// unless the normal points mostly upward. Of the contacts within
// touch_eps / distance of the earliest one, the most upward normal wins (the
// first found on a tie); the friction is cap_friction(b's * ground's). Absent
// when nothing counts.
std::optional<GroundContact> is_on_ground(float probe, const std::vector<StaticBody>& statics,
                                          const std::vector<Body>& bodies, const Body& b);

namespace detail {

// Whether normal n counts as ground for a body moving with velocity v (v is
// the body's own velocity, never a probe's). False for any NaN in n or v.
bool accepts_ground(Vec n, Vec v);

// The velocities of the down, right and left probes at distance d, in the order
// their candidates are listed.
inline std::array<Vec, 3> ground_probes(float d) {
    return {Vec{0.0f, d}, Vec{d, 0.0f}, Vec{-d, 0.0f}};
}

}  // namespace detail
}  // namespace physics2d
