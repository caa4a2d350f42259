#include "physics/collision/PushOutRRect.h"

#include <cmath>

#include "physics/geometry/Vec.h"

namespace physics2d {

std::optional<PushOut> push_out_rrect(Vec c, float hw, float hh, float r, Vec p) {
    const float dx = p.x - c.x;
    const float dy = p.y - c.y;
    const float qx = std::fabs(dx) - hw;
    const float qy = std::fabs(dy) - hh;
    // A zero or NaN offset counts as the positive side.
    const float sx = 0.0f > dx ? -1.0f : 1.0f;
    const float sy = 0.0f > dy ? -1.0f : 1.0f;

    if (r > 0.0f && qx > 0.0f && qy > 0.0f) {
        // Beyond a box corner only the corner circle can hold the point.
        const Vec k{c.x + sx * hw, c.y + sy * hh};
        const Vec e{p.x - k.x, p.y - k.y};
        const float dist = std::sqrt(e.x * e.x + e.y * e.y);
        const float limit = r - touch_eps;
        if (limit > dist) {
            const Vec n = normalize(e);
            return PushOut{{k.x + r * n.x, k.y + r * n.y}, n};
        }
        return std::nullopt;
    }

    const float penx = r - qx;
    if (touch_eps >= penx) {
        return std::nullopt;
    }
    const float peny = r - qy;
    if (touch_eps >= peny) {
        return std::nullopt;
    }
    if (peny > penx) {
        const float ex = hw + r;
        return PushOut{{c.x + sx * ex, p.y}, {sx, 0.0f}};
    }
    // Ties and NaN depths leave through the y face.
    const float ey = hh + r;
    return PushOut{{p.x, c.y + sy * ey}, {0.0f, sy}};
}

}  // namespace physics2d
