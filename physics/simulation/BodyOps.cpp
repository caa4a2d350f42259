/*
 * Each operation returns a changed copy of its argument, and move takes its position from moved(),
 * so other callers of moved() round alike.
 */
#include "physics/simulation/BodyOps.h"

namespace physics2d {

Body move(float t, const Body& body) {
    Body out = body;
    out.pos = moved(t, body.pos, body.vel);
    return out;
}

Body grav(float a, float b, const Body& body) {
    Body out = body;
    const float dv = b * a;
    out.vel.y = body.vel.y + dv;
    return out;
}

Body set_pos(Vec p, const Body& body) {
    Body out = body;
    out.pos = p;
    return out;
}

}  // namespace physics2d
