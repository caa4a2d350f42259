#include "physics/collision/Sweep.h"

#include <array>
#include <span>

#include "physics/collision/RotatedFrame.h"
#include "physics/collision/SweepPoly.h"
#include "physics/collision/SweepRRect.h"

namespace physics2d {

std::optional<Hit> sweep(const StaticBody& s, const Body& b) {
    // A box against a rotated box sweeps its polygon from the stack: this runs
    // for every such pair in every event search.
    const auto* rotated = std::get_if<RotatedBox>(&s.shape);
    const auto* box = std::get_if<Box>(&b.shape);
    if (rotated != nullptr && box != nullptr) {
        std::array<Edge, detail::max_polygon_edges> edges;
        const std::size_t n = detail::rotated_box_polygon_into(s.pos, *rotated, *box, edges.data());
        return sweep_poly(std::span<const Edge>(edges.data(), n), b.pos, b.vel);
    }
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
