// Pushing a moving body out of the static bodies it overlaps.
#pragma once

#include <vector>

#include "physics/Physics2D.h"

namespace physics2d {

// b moved to the surface of s where it overlaps s by more than touch_eps, and
// bounced off s there (a body already moving out keeps its velocity);
// otherwise b unchanged.
Body depenetrate(const StaticBody& s, const Body& b);

// b depenetrated from each static body in list order, each push starting where
// the one before left it. One pass: a later push may move b back into an
// earlier static body.
Body depenetrate_all(const std::vector<StaticBody>& statics, const Body& b);

}  // namespace physics2d
