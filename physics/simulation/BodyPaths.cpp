/*
 * Tracks the bits and the straight path of each body by index, across parallel arrays. fly() only
 * appends a time to a shared log; same() and version() replay the part a body has not yet seen.
 * start() must come first for a body, since it records the line, shape and radius that the rest
 * read. Its result goes to holds(), and if that fails, to keep(), which stores a widened box.
 * turn() later swaps in new bits under that box without starting a new line.
 */
#include "physics/simulation/BodyPaths.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "physics/collision/Reach.h"
#include "physics/simulation/BodyOps.h"
#include "physics/simulation/SameBits.h"

namespace physics2d {

namespace {

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Interval containment, shared ends included: centre 1, half 2 lies inside centre 0, half 3, as -3
// <= -1 and 3 <= 3. A NaN gives false.
bool inside(double c, double half, double outer_c, double outer_half) {
    return outer_c - outer_half <= c - half && c + half <= outer_c + outer_half;
}

// Whether a flight by a finite t >= 0 can change the bits of position p at
// velocity v: p + t * v keeps p when v is 0, but for -0.0 + +0.0, which is
// +0.0; a NaN position is counted as moved, as its payload might not survive.
bool flights_move(Vec p, Vec v) {
    // -0.0 with velocity -0.0 does count as fixed, since t * -0.0 is -0.0 and the sum stays -0.0.
    const auto fixed = [](float c, float vc) {
        return vc == 0.0f && !std::isnan(c) && !(bits(c) == 0x80000000u && bits(vc) == 0u);
    };
    return !(fixed(p.x, v.x) && fixed(p.y, v.y));
}

}  // namespace

void BodyPaths::reset(std::size_t n) {
    start_.resize(n);
    t0_.assign(n, 0.0);
    flight0_.assign(n, 0);
    vel_.assign(n, Vec{0.0f, 0.0f});
    sync_.assign(n, Vec{0.0f, 0.0f});
    // Bodies begin wild (the fifth value), so holds() and turn() refuse them until keep() has
    // stored a tame box.
    hot_.assign(n, Hot{0, 0, 0.0f, 0, 1, 0});
    until_.assign(n, 0.0);
    drift_.assign(n, 0.0);
    box_.resize(n);
    ext_.resize(n);
    own_.resize(n);
    shape_.resize(n);
    flight_.clear();
    flights_ = 0;
}

void BodyPaths::fly(float t) {
    flight_.push_back(t);
    ++flights_;
}

void BodyPaths::sync(std::size_t i) {
    if (hot_[i].moving != 0) {
        const Vec v = vel_[i];
        Vec p = sync_[i];
        // Flights are replayed one by one, as one move by their summed time would round
        // differently. With synced 3 and flights_ 5, entries 3 and 4 are applied.
        for (std::uint32_t k = hot_[i].synced; k < flights_; ++k) {
            p = moved(flight_[k], p, v);  // the very moves of the caller
        }
        // However many flights are replayed, the version rises at most once, and not at all if
        // rounding left the position as it was.
        if (std::bit_cast<std::uint64_t>(p) != std::bit_cast<std::uint64_t>(sync_[i])) {
            sync_[i] = p;
            ++hot_[i].version;
        }
    }
    hot_[i].synced = flights_;
}

bool BodyPaths::same(std::size_t i, const Body& b) {
    if (hot_[i].synced != flights_) {
        sync(i);
    }
    const Vec p = sync_[i];
    const Vec v = vel_[i];
    return same_bits(p, b.pos) && same_bits(v, b.vel) && same_bits(start_[i].shape, b.shape);
}

BodyPaths::Start BodyPaths::start(std::size_t i, const Body& b, double now, double until,
                                  double horizon) {
    // Must precede the writes below: same() compares b with the old shape, velocity and flown
    // position.
    if (!same(i, b)) {
        ++hot_[i].version;
    }
    start_[i] = b;
    t0_[i] = now;
    flight0_[i] = flights_;
    hot_[i].moving = flights_move(b.pos, b.vel) ? 1 : 0;
    vel_[i] = b.vel;
    sync_[i] = b.pos;
    hot_[i].synced = flights_;
    until_[i] = until;
    drift_[i] = paths::drift(b, until - now, static_cast<double>(max_moves));
    shape_[i] = boxes::body_half_extents(b.shape);
    hot_[i].radius = bound_radius(b.shape);
    hot_[i].reachless = std::isnan(b.pos.x) || std::isnan(b.pos.y) || std::isnan(b.vel.x) ||
                                std::isnan(b.vel.y) || std::isnan(hot_[i].radius)
                            ? 1
                            : 0;
    // Reads the start, window, drift, shape and radius just stored, so it has to follow them.
    const paths::Path p = path(i, now);
    Start s{paths::path_box(p, 0.0), {paths::never, paths::never}, false};
    s.tame = paths::tame_path(p, s.box, horizon);
    if (s.tame) {
        s.ext = paths::pair_extents(p, s.box);
    }
    return s;
}

bool BodyPaths::turn(std::size_t i, const Body& b, double now, double until) {
    if (hot_[i].wild != 0 || !same_bits(start_[i].shape, b.shape)) {
        return false;
    }
    // holds() of the path that start() would give b until `until`, axis by
    // axis (a NaN fails every comparison).
    const double h = until - now;
    const double drift = paths::drift(b, h, static_cast<double>(max_moves));
    const double radius = static_cast<double>(hot_[i].radius);
    const auto fits = [&](float p, float v, double own, double c, double half, double ext) {
        // The stretch flown in h, as midpoint and half length: p = 10, v = 4, h = 2 give centre 14
        // and reach 4 plus drift, covering 10 to 18.
        const double centre = static_cast<double>(p) + static_cast<double>(v) * h / 2.0;
        const double reach = std::fabs(static_cast<double>(v)) * h / 2.0 + drift;
        const double e =
            paths::pair_extent(centre, reach, own, std::fabs(static_cast<double>(v)), h, radius);
        return boxes::tame(centre) && inside(centre, reach + own, c, half + own) &&
               inside(centre, e, c, ext);
    };
    const paths::PathBox& box = box_[i];
    if (!fits(b.pos.x, b.vel.x, shape_[i].x, box.cx, box.hx, ext_[i].x) ||
        !fits(b.pos.y, b.vel.y, shape_[i].y, box.cy, box.hy, ext_[i].y)) {
        return false;
    }
    // The stored line, its drift and the flight count behind worn() stay those of the last start;
    // just the current bits and the version change.
    if (!same(i, b)) {
        ++hot_[i].version;
    }
    hot_[i].moving = flights_move(b.pos, b.vel) ? 1 : 0;
    vel_[i] = b.vel;
    sync_[i] = b.pos;
    hot_[i].synced = flights_;
    return true;
}

bool BodyPaths::holds(std::size_t i, const Start& s) const {
    const boxes::Half own = shape_[i];
    const paths::PathBox& b = box_[i];
    return hot_[i].wild == 0 && s.tame && own.x == own_[i].x && own.y == own_[i].y &&
           inside(s.box.cx, s.box.hx + own.x, b.cx, b.hx + own.x) &&
           inside(s.box.cy, s.box.hy + own.y, b.cy, b.hy + own.y) &&
           inside(s.box.cx, s.ext.x, b.cx, ext_[i].x) && inside(s.box.cy, s.ext.y, b.cy, ext_[i].y);
}

void BodyPaths::keep(std::size_t i, const Start& s, double now, double room_share) {
    own_[i] = shape_[i];
    // Wild until proven otherwise: the flag is cleared only once the widened box has passed the
    // tame test too, so an early return leaves the body wild.
    hot_[i].wild = 1;
    if (!s.tame) {
        return;
    }
    const paths::Path p = path(i, now);
    // The larger half extent sets the room for both axes: hx 6, hy 2, radius 1 and share 0.5 give
    // 3.5.
    const double room = room_share * (std::max(s.box.hx, s.box.hy) + p.radius);
    box_[i] = paths::path_box(p, room);
    if (paths::tame_path(p, box_[i], 0.0)) {
        ext_[i] = paths::pair_extents(p, box_[i]);
        hot_[i].wild = 0;
    }
}

}  // namespace physics2d
