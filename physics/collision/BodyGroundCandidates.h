// Ground candidates of a body standing on other moving bodies.
#pragma once

#include <vector>

#include "physics/collision/Ground.h"

namespace physics2d {

// The ground candidates that the bodies of `bodies` offer b at probe distance
// d, in list order and, per body, down probe, right probe, left probe,
// overlap. Each other body is held still at its position; an entry equal to b
// in position, velocity, shape and material (IEEE ==, so -0.0 equals +0.0
// and a NaN anywhere never matches) is b itself and skipped. No reach test.
std::vector<GroundCandidate> body_ground_candidates(const std::vector<Body>& bodies, const Body& b,
                                                    float d);

namespace detail {
// body_ground_candidates appended to out, so that the ground test keeps one list.
void append_body_ground_candidates(const std::vector<Body>& bodies, const Body& b, float d,
                                   std::vector<GroundCandidate>& out);
}  // namespace detail

}  // namespace physics2d
