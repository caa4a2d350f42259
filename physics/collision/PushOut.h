// Depenetration of a body from a static body.
#pragma once

#include <optional>

#include "physics/Physics2D.h"

namespace physics2d {

// When b's position lies inside s grown by b's shape by more than touch_eps,
// the position on the grown shape's surface to move b to and the outward unit
// normal there (from s towards b), in world coordinates; a rotated contact is
// handled in its own frame. Absent otherwise. Reads only the positions and
// shapes, never a velocity or a material. Allocates nothing.
std::optional<PushOut> push_out(const StaticBody& s, const Body& b);

namespace detail {
// push_out of the point p from a contact already built.
std::optional<PushOut> push_out_contact(const Contact& k, Vec p);
}  // namespace detail

}  // namespace physics2d
