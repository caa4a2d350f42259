#include "physics/collision/Sweep.h"

#include "physics/collision/RotatedFrame.h"
#include "physics/collision/SweepPoly.h"
#include "physics/collision/SweepRRect.h"

namespace physics2d {

std::optional<Hit> sweep(const StaticBody& s, const Body& b) {
    return detail::sweep_contact(contact_shape(s, b.shape), b.pos, b.vel);
}

std::optional<Hit> detail::sweep_contact(const Contact& k, Vec p, Vec v) {
    if (const auto* rr = std::get_if<RoundedRect>(&k)) {
        return sweep_rrect(rr->centre, rr->hw, rr->hh, rr->r, p, v);
    }
    if (const auto* poly = std::get_if<Polygon>(&k)) {
        return sweep_poly(poly->edges, p, v);
    }
    const auto& rot = std::get<Rotated>(k);
    const detail::FrameEntry in(rot.angle, rot.centre);
    const auto h =
        sweep_rrect(Vec{0.0f, 0.0f}, rot.hw, rot.hh, rot.r, in.point(p), in.direction(v));
    if (!h) {
        return std::nullopt;
    }
    const detail::FrameExit out(rot.angle, rot.centre);
    return Hit{h->t, out.direction(h->normal), out.point(h->pos)};
}

}  // namespace physics2d
