// One test of a moving point against each kind of contact, written once for
// the sweep and the push-out so that both pick the contact, and enter and
// leave a rotated one's frame, the same way.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "physics/Physics2D.h"
#include "physics/collision/RotatedFrame.h"
#include "physics/geometry/ContactShape.h"

namespace physics2d::detail {

// A result found in a rotated contact's frame, in world coordinates.
inline Hit leave_frame(const FrameExit& out, const Hit& h) {
    return Hit{h.t, out.direction(h.normal), out.point(h.pos)};
}
inline PushOut leave_frame(const FrameExit& out, const PushOut& o) {
    return PushOut{out.point(o.pos), out.direction(o.normal)};
}

// rrect(centre, hw, hh, r, p, v) for a rounded rectangle, and for a rotated
// one in its own frame (centred at the origin, p and v turned into it);
// poly(edges, p, v) for a polygon. Both return the same std::optional.
template <class RRect, class Poly>
auto test_contact(const Contact& k, Vec p, Vec v, RRect rrect, Poly poly)
    -> decltype(poly(std::span<const Edge>{}, p, v)) {
    if (const auto* rr = std::get_if<RoundedRect>(&k)) {
        return rrect(rr->centre, rr->hw, rr->hh, rr->r, p, v);
    }
    if (const auto* polygon = std::get_if<Polygon>(&k)) {
        return poly(std::span<const Edge>(polygon->edges), p, v);
    }
    const auto& rot = std::get<Rotated>(k);
    const FrameEntry in(rot.angle, rot.centre);
    const auto h = rrect(Vec{0.0f, 0.0f}, rot.hw, rot.hh, rot.r, in.point(p), in.direction(v));
    if (!h) {
        return std::nullopt;
    }
    const FrameExit out(rot.angle, rot.centre);
    return leave_frame(out, *h);
}

// The same test of body b against static body s. A box against a rotated box
// tests its polygon kept on the stack: this runs for every such pair in every
// event search. Other pairs build their contact shape.
template <class RRect, class Poly>
auto test_static(const StaticBody& s, const Body& b, RRect rrect, Poly poly)
    -> decltype(poly(std::span<const Edge>{}, b.pos, b.vel)) {
    const auto* rotated = std::get_if<RotatedBox>(&s.shape);
    const auto* box = std::get_if<Box>(&b.shape);
    if (rotated != nullptr && box != nullptr) {
        std::array<Edge, max_polygon_edges> edges;
        const std::size_t n = rotated_box_polygon_into(s.pos, *rotated, *box, edges.data());
        return poly(std::span<const Edge>(edges.data(), n), b.pos, b.vel);
    }
    return test_contact(contact_shape(s, b.shape), b.pos, b.vel, rrect, poly);
}

}  // namespace physics2d::detail
