// Boxes about the paths of moving bodies over a stretch of time, and lower
// bounds on the time of a pair's next event, as pure functions in double
// precision. The event search uses them to leave untested the pairs that
// cannot give an event soon; the argument that each is safe is written once,
// in PathBounds.cpp.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/Physics2D.h"
#include "physics/simulation/Boxes.h"

namespace physics2d::paths {

using boxes::Half;

inline constexpr double never = std::numeric_limits<double>::infinity();
inline constexpr double always = -std::numeric_limits<double>::infinity();

// A body's straight path from now: where it is on the exact line from its
// start (x, y, moving at vx, vy), how far the float moves of the body may
// stray from that line, the length of time followed, and its shape's half
// extents and bounding radius.
struct Path {
    double x, y, vx, vy;
    double drift;
    double h;
    double ox, oy;
    double radius;
};

// How far move() may stray from the exact straight path of b within a
// horizon h, over up to `moves` float moves.
inline double drift(const Body& b, double h, double moves) {
    const auto d = [](float f) { return std::fabs(static_cast<double>(f)); };
    // Doubled, and a floor for subnormals.
    return (moves + 2.0) * 0x1p-23 * (d(b.pos.x) + d(b.pos.y) + (d(b.vel.x) + d(b.vel.y)) * h) +
           1e-30;
}

// A box: centre and half extents.
struct PathBox {
    double cx, cy, hx, hy;
};

// The box of the centre's path over the horizon, strayed by the drift, with
// room added on every side.
inline PathBox path_box(const Path& p, double room) {
    return {p.x + p.vx * p.h / 2.0, p.y + p.vy * p.h / 2.0,
            std::fabs(p.vx) * p.h / 2.0 + p.drift + room,
            std::fabs(p.vy) * p.h / 2.0 + p.drift + room};
}

// Whether every number of the path and its box stays within tame_limit (so
// no NaN or infinity), and so does the distance that the body's velocity
// covers in `horizon`, the time that searches look at (a short window must
// not tame a velocity whose squares overflow in the sweeps): otherwise the
// body is paired with everything and its pairs are always tested.
inline bool tame_path(const Path& p, const PathBox& box, double horizon) {
    const double h = std::max(p.h, horizon);
    // All at once, without a branch each (a NaN fails its own test).
    return static_cast<bool>(
        static_cast<int>(boxes::tame(box.cx)) & static_cast<int>(boxes::tame(box.cy)) &
        static_cast<int>(boxes::tame(box.hx)) & static_cast<int>(boxes::tame(box.hy)) &
        static_cast<int>(boxes::tame(p.x)) & static_cast<int>(boxes::tame(p.y)) &
        static_cast<int>(boxes::tame(p.vx * h)) & static_cast<int>(boxes::tame(p.vy * h)) &
        static_cast<int>(boxes::tame(p.ox)) & static_cast<int>(boxes::tame(p.oy)) &
        static_cast<int>(boxes::tame(p.radius)));
}

// Half extents about the path box's centre of the box that two bodies'
// boxes must both meet for a sweep of the pair to hit within their
// horizons: pairs_may_meet(a, b) is false when the boxes of a and b are
// apart by more than the sum of theirs on either axis.
// One axis of pair_extents: a box of centre c and half extent `half` about
// the path of a body of own half extent `own` and bounding radius `radius`,
// moving at `speed` for h. (The argument is in PathBounds.cpp.)
inline double pair_extent(double c, double half, double own, double speed, double h,
                          double radius) {
    // Over 1 - sweep_margin, as a product by its rounded reciprocal (the
    // slack covers the rounding).
    constexpr double over = 1.0 / (1.0 - boxes::sweep_margin) * (1.0 + 2e-9);
    const double e = half * (1.0 + 2.0 * boxes::place_margin + boxes::sweep_margin) +
                     own * (1.0 + boxes::relative_margin) + radius * boxes::sweep_margin +
                     2.0 * boxes::place_margin * std::fabs(c) +
                     (2.0 * boxes::place_margin + boxes::sweep_margin) * speed * h +
                     boxes::absolute_margin / 2.0;
    return e * over;
}
inline Half pair_extents(const Path& p, const PathBox& box) {
    return {pair_extent(box.cx, box.hx, p.ox, std::fabs(p.vx), p.h, p.radius),
            pair_extent(box.cy, box.hy, p.oy, std::fabs(p.vy), p.h, p.radius)};
}
bool pairs_may_meet(const PathBox& a, const Half& ea, const PathBox& b, const Half& eb);

// Whether a body of the path box and own half extents can hit, within its
// horizon, a static body whose box is centred at (sx, sy) with half extents
// (shx, shy).
bool may_hit(const PathBox& box, const Half& own, double sx, double sy, double shx, double shy);

// The query for may_hit through an index of static boxes: the static boxes
// grown by `grow` about their centres that meet the box of half extents
// (hx, hy) about the path box's centre hold every static body for which
// may_hit holds.
struct StaticQuery {
    double hx, hy, grow;
};
StaticQuery static_query(const PathBox& box, const Half& own);

// Lower bounds, in the step's time (now + time from now), on the time of
// the next event of a body and a static body, or of two bodies, found by any
// search from now to the end of the horizons while the bodies follow these
// paths; never if there is none within the horizons.
double static_bound(double now, const Path& p, double sx, double sy, double shx, double shy);
double pair_bound(double now, const Path& a, const Path& b);

// The times of the step are sums of doubles; bounds are moved down and
// limits up by far more than their rounding. A sum with 0 is exact and
// needs none, so a pair in contact now has its bound at now exactly and a
// tie with an event at time 0 is never lost to the slack.
double bound_at(double now, double t);
double limit_at(double now, double t);

}  // namespace physics2d::paths
