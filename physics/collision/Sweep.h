// Time of impact of a moving body on a static body.
#pragma once

#include <optional>

#include "physics/Physics2D.h"

namespace physics2d {

// The first contact of b, moving with its velocity, with s: time (never below
// zero, no upper limit), unit normal from s towards b, and b's position then,
// all in world coordinates. s is grown by b's shape (contact_shape) and b's
// position swept against it as a point; a rotated contact is swept in its own
// frame. Reads only the positions, shapes and b's velocity, never a material.
// Absent when b misses s or does not move. Allocates nothing.
std::optional<Hit> sweep(const StaticBody& s, const Body& b);

namespace detail {
// sweep of the point p moving with v against a contact already built, for
// callers that sweep several velocities against one static body.
std::optional<Hit> sweep_contact(const Contact& k, Vec p, Vec v);
}  // namespace detail

}  // namespace physics2d
