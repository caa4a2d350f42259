// The collisions that the moving bodies would have within a span of time.
#pragma once

#include <vector>

#include "physics/Physics2D.h"
#include "physics/simulation/Event.h"

namespace physics2d {

// Every collision within span from now: first each body i against each static
// body in list order, then each pair of bodies i < j, in index order. A pair
// is swept only when its bounding circles can reach each other within span,
// and counts only when its time is at most span (NaN never) and the motion
// goes into the contact faster than min_approach along the normal. Tests every
// pair; nothing is kept between calls. A NaN span finds nothing.
std::vector<Event> events(float span, const std::vector<StaticBody>& statics,
                          const std::vector<Body>& bodies);

namespace in_place {
// events written into out (cleared first), so that the many searches of one
// update step reuse one buffer.
void events(float span, const std::vector<StaticBody>& statics, const std::vector<Body>& bodies,
            std::vector<Event>& out);
}  // namespace in_place

}  // namespace physics2d
