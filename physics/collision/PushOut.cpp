#include "physics/collision/PushOut.h"

#include <array>
#include <span>

#include "physics/collision/PushOutPoly.h"
#include "physics/collision/PushOutRRect.h"
#include "physics/collision/RotatedFrame.h"

namespace physics2d {

std::optional<PushOut> push_out(const StaticBody& s, const Body& b) {
    // As in sweep: the polygon of a box against a rotated box stays on the stack.
    const auto* rotated = std::get_if<RotatedBox>(&s.shape);
    const auto* box = std::get_if<Box>(&b.shape);
    if (rotated != nullptr && box != nullptr) {
        std::array<Edge, detail::max_polygon_edges> edges;
        const std::size_t n = detail::rotated_box_polygon_into(s.pos, *rotated, *box, edges.data());
        return push_out_poly(std::span<const Edge>(edges.data(), n), b.pos);
    }
    return detail::push_out_contact(contact_shape(s, b.shape), b.pos);
}

std::optional<PushOut> detail::push_out_contact(const Contact& k, Vec p) {
    if (const auto* rr = std::get_if<RoundedRect>(&k)) {
        return push_out_rrect(rr->centre, rr->hw, rr->hh, rr->r, p);
    }
    if (const auto* poly = std::get_if<Polygon>(&k)) {
        return push_out_poly(poly->edges, p);
    }
    const auto& rot = std::get<Rotated>(k);
    const detail::FrameEntry in(rot.angle, rot.centre);
    const auto h = push_out_rrect(Vec{0.0f, 0.0f}, rot.hw, rot.hh, rot.r, in.point(p));
    if (!h) {
        return std::nullopt;
    }
    const detail::FrameExit out(rot.angle, rot.centre);
    return PushOut{out.point(h->pos), out.direction(h->normal)};
}

}  // namespace physics2d
