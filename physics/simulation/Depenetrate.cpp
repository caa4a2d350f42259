#include "physics/simulation/Depenetrate.h"

#include <algorithm>
#include <cmath>

#include "physics/collision/Collision.h"
#include "physics/simulation/Boxes.h"
#include "physics/simulation/Response.h"

namespace physics2d {

namespace {

// One push of b out of s, in place; whether push_out found an overlap.
bool push(const StaticBody& s, Body& b) {
    const std::optional<PushOut> out = push_out(s, b);
    if (!out) {
        return false;
    }
    b = bounce(s, out->normal, b, out->pos);
    return true;
}

// When a push-out can be present at all, for tame values (every coordinate,
// size and the box around them within boxes::tame_limit, a finite angle:
// anything else is tested against every static body, as NaN passes most of
// push_out's comparisons):
//
// - A rounded rectangle (static circle or box, body circle or box) pushes
//   only when r - (|dx| - hw) > touch_eps along x (and so along y), or, beyond
//   a box corner, when the point is within r of the corner. Either way |dx| is
//   below hw + r, the sum of the two shapes' own half extents, up to a few
//   roundings relative to it; the corner is placed by c.x + hw, which also
//   rounds relative to the static body's coordinate (hence its place margin).
// - A rotated box and a circle are tested as the rectangle in the box's frame,
//   which reaches hw |cos| + hh |sin| + r along x in the world: the offset is
//   subtracted once and turned, so the rounding is relative to the sizes.
// - A rotated box and a box push only when the point lies inside every edge
//   of the hull of their corner sums by more than touch_eps. If the edges
//   face out, the four edges of the rotated box alone (its sides moved out by
//   the body box's support along their normals) confine the point to within
//   hw |cos| + hh |sin| + (w + h) / 2 of the centre along x, and so along y;
//   other edges only cut that region down. An edge is turned to face away
//   from the corners' average, and rounding decides that for a thin box: the
//   average lies at least T / 2 (half the shorter side) from the long edges'
//   lines, the corners and the average round by some 20 ulp of
//   M = |x| + |y| + W + H + w + h, and an edge's direction tilts by its ends'
//   rounding over its length, which at its far end costs up to (w + h) / T
//   times more. T * T > thick_ratio * M * (T + w + h) keeps all that some
//   forty times below T / 2. A zero-width box, for one, can get both long
//   edges facing the same side: a half-plane that pushes from any distance.
//   A box body tests a thinner rotated box wherever the body is.
//
// The boxes of the index and of the query add the relative and absolute
// margins of boxes::grown on both sides and place margins for the
// coordinates, far above these roundings.
//
// boxes::thick_limit holds that test.

boxes::Half own_half(const BodyShape& shape) { return boxes::body_half_extents(shape); }

bool is_box(const BodyShape& shape) { return std::holds_alternative<Box>(shape); }

// The half extent, without place margin, of the box about a body's position
// within which every static body that can push it has its box.
double query_reach(const BodyShape& shape) {
    const boxes::Half h = own_half(shape);
    return boxes::grown(is_box(shape) ? h.x + h.y : h.x);
}

}  // namespace

Body depenetrate(const StaticBody& s, const Body& b) {
    Body out = b;
    push(s, out);
    return out;
}

Body depenetrate_all(const std::vector<StaticBody>& statics, const Body& b) {
    Body body = b;
    for (const StaticBody& s : statics) {
        push(s, body);
    }
    return body;
}

IndexedDepenetration::IndexedDepenetration(const std::vector<StaticBody>& statics,
                                           const StaticIndex& index)
    : statics_(statics), index_(index) {}

void IndexedDepenetration::gather(const Body& b, std::size_t from) {
    const double reach = query_reach(b.shape);
    const double x = static_cast<double>(b.pos.x);
    const double y = static_cast<double>(b.pos.y);
    index_.query(x, y, reach + boxes::place_margin * std::fabs(x),
                 reach + boxes::place_margin * std::fabs(y), cand_, from);
    if (!is_box(b.shape)) {
        return;
    }
    const boxes::Half h = own_half(b.shape);
    const std::size_t thin = index_.thin_count(2.0 * (h.x + h.y));
    if (thin == 0) {
        return;
    }
    const std::size_t found = cand_.size();
    for (std::size_t k = 0; k < thin; ++k) {
        if (index_.thin(k) >= from) {
            cand_.push_back(index_.thin(k));
        }
    }
    if (cand_.size() > found) {
        std::sort(cand_.begin(), cand_.end());
        cand_.erase(std::unique(cand_.begin(), cand_.end()), cand_.end());
    }
}

bool IndexedDepenetration::may_push(std::size_t s, const Body& b) const {
    // The query's box is wide enough for a rotated box and a box body; an
    // upright static body and a box body need only the body's own half
    // extents.
    if (!is_box(b.shape) || index_.wild(s) ||
        std::holds_alternative<RotatedBox>(statics_[s].shape)) {
        return true;
    }
    const boxes::Half h = own_half(b.shape);
    const double x = static_cast<double>(b.pos.x);
    const double y = static_cast<double>(b.pos.y);
    return std::fabs(x - index_.x(s)) <=
               boxes::grown(h.x) + boxes::place_margin * std::fabs(x) + index_.half_x(s) &&
           std::fabs(y - index_.y(s)) <=
               boxes::grown(h.y) + boxes::place_margin * std::fabs(y) + index_.half_y(s);
}

Body IndexedDepenetration::all(const Body& b) {
    const auto tame_at = [](const Body& body) {
        const double reach = query_reach(body.shape);
        return boxes::tame(static_cast<double>(body.pos.x)) &&
               boxes::tame(static_cast<double>(body.pos.y)) && boxes::tame(reach);
    };
    if (!tame_at(b)) {
        return depenetrate_all(statics_, b);
    }
    Body body = b;
    gather(body, 0);
    std::size_t c = 0;
    while (c < cand_.size()) {
        const std::size_t s = cand_[c];
        ++c;
        if (!may_push(s, body) || !push(statics_[s], body)) {
            continue;
        }
        // The push may have brought the body within reach of later static
        // bodies (or out of tame range, where every later one is tested).
        if (!tame_at(body)) {
            for (std::size_t k = s + 1; k < statics_.size(); ++k) {
                push(statics_[k], body);
            }
            return body;
        }
        gather(body, s + 1);
        c = 0;
    }
    return body;
}

Body depenetrate_all(IndexedDepenetration& d, const Body& b) { return d.all(b); }

}  // namespace physics2d
