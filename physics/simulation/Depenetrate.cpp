#include "physics/simulation/Depenetrate.h"

#include "physics/collision/Collision.h"
#include "physics/simulation/Response.h"

namespace physics2d {

Body depenetrate(const StaticBody& s, const Body& b) {
    const std::optional<PushOut> out = push_out(s, b);
    if (!out) {
        return b;
    }
    return bounce(s, out->normal, b, out->pos);
}

Body depenetrate_all(const std::vector<StaticBody>& statics, const Body& b) {
    Body body = b;
    for (const StaticBody& s : statics) {
        body = depenetrate(s, body);
    }
    return body;
}

}  // namespace physics2d
