// The small operations on one moving body that the update step is built from.
#pragma once

#include "physics/Physics2D.h"

namespace physics2d {

// The body after free flight for time t: each position component is
// p + (t * v), the product rounded first. Velocity, shape and material are
// kept. t = 0 is not always the identity (-0.0 + 0.0 gives +0.0, 0 * inf NaN).
Body move(float t, const Body& body);

// The position of move(t, body) from the position p and velocity v alone.
inline Vec moved(float t, Vec p, Vec v) {
    const float dx = t * v.x;
    const float dy = t * v.y;
    return {p.x + dx, p.y + dy};
}

// The body with b * a added to its vertical velocity (the product rounded
// first); the update step passes a = time step, b = gravity.
Body grav(float a, float b, const Body& body);

// The body placed at p; velocity, shape and material kept.
Body set_pos(Vec p, const Body& body);

}  // namespace physics2d
