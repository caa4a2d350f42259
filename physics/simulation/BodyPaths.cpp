#include "physics/simulation/BodyPaths.h"

#include <algorithm>
#include <cmath>

#include "physics/collision/Reach.h"

namespace physics2d {

namespace {

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

bool inside(double c, double half, double outer_c, double outer_half) {
    return outer_c - outer_half <= c - half && c + half <= outer_c + outer_half;
}

}  // namespace

void BodyPaths::reset(std::size_t n) {
    expect_.resize(n);
    version_.assign(n, 0);
    moves_.assign(n, 0);
    until_.assign(n, 0.0);
    drift_.assign(n, 0.0);
    box_.resize(n);
    ext_.resize(n);
    own_.resize(n);
    shape_.resize(n);
    wild_.assign(n, 1);
    radius_.assign(n, 0.0f);
    still_.assign(n, 0);
}

bool BodyPaths::same(std::size_t i, const Body& b) const {
    const Body& a = expect_[i];
    if (bits(a.pos.x) != bits(b.pos.x) || bits(a.pos.y) != bits(b.pos.y) ||
        bits(a.vel.x) != bits(b.vel.x) || bits(a.vel.y) != bits(b.vel.y) ||
        a.shape.index() != b.shape.index()) {
        return false;
    }
    if (const auto* c = std::get_if<Circle>(&a.shape)) {
        return bits(c->radius) == bits(std::get<Circle>(b.shape).radius);
    }
    const auto& x = std::get<Box>(a.shape);
    const auto& y = std::get<Box>(b.shape);
    return bits(x.width) == bits(y.width) && bits(x.height) == bits(y.height);
}

BodyPaths::Start BodyPaths::start(std::size_t i, const Body& b, double now, double until,
                                  double horizon, double room_share) {
    if (!same(i, b)) {
        expect_[i] = b;
        ++version_[i];
    }
    moves_[i] = 0;
    until_[i] = until;
    const double h = until - now;
    drift_[i] = bounds::drift(b, h, static_cast<double>(max_moves));
    shape_[i] = bounds::body_half_extents(b.shape);
    radius_[i] = bound_radius(b.shape);
    const bounds::Path p = path(i, now);
    const bounds::PathBox bare = bounds::path_box(p, 0.0);
    const double room = room_share * (std::max(bare.hx, bare.hy) + p.radius);
    const bounds::Half none{bounds::never, bounds::never};
    Start s{bounds::path_box(p, room), bare, none, none, false};
    s.tame = bounds::tame_path(p, s.box, horizon) && bounds::tame(room);
    if (s.tame) {
        s.ext = bounds::pair_extents(p, s.box);
        s.bare_ext = bounds::pair_extents(p, bare);
    }
    still_[i] = b.vel.x == 0.0f && b.vel.y == 0.0f ? 1 : 0;
    return s;
}

void BodyPaths::keep(std::size_t i, const Start& s) {
    box_[i] = s.box;
    ext_[i] = s.ext;
    wild_[i] = s.tame ? 0 : 1;
    own_[i] = shape_[i];
}

bool BodyPaths::holds(std::size_t i, const Start& s) const {
    const bounds::Half own = shape_[i];
    const bounds::PathBox& b = box_[i];
    return wild_[i] == 0 && s.tame && own.x == own_[i].x && own.y == own_[i].y &&
           inside(s.bare.cx, s.bare.hx + own.x, b.cx, b.hx + own.x) &&
           inside(s.bare.cy, s.bare.hy + own.y, b.cy, b.hy + own.y) &&
           inside(s.bare.cx, s.bare_ext.x, b.cx, ext_[i].x) &&
           inside(s.bare.cy, s.bare_ext.y, b.cy, ext_[i].y);
}

}  // namespace physics2d
