#include "physics/simulation/BroadPhase.h"

#include <algorithm>
#include <cmath>

#include "physics/collision/Collision.h"
#include "physics/simulation/Bounds.h"
#include "physics/simulation/Events.h"
#include "physics/simulation/Separation.h"

namespace physics2d {

namespace {

using namespace bounds;

// Objects larger than this many times the typical half extent stay out of
// the grid, so that a floor or a fast body does not make its cells huge.
constexpr double big_factor = 4.0;
constexpr std::size_t size_samples = 64;

// A body whose window for static bodies spans more cells than this tests the
// static bodies of the grid one by one instead.
constexpr std::int64_t most_cells = 8;

}  // namespace

// ---------------------------------------------------------------------------
// The grid.

void BroadPhase::grid_reset(std::size_t objects, double cell) {
    inv_cell_ = 1.0 / cell;
    std::size_t want = 16;
    while (want < 4 * objects) {
        want *= 2;
    }
    if (slots_.size() < want) {
        slots_.assign(want, Slot{});
        stamp_ = 0;
    }
    if (++stamp_ == 0) {  // wrapped: old slots might look valid
        std::fill(slots_.begin(), slots_.end(), Slot{});
        stamp_ = 1;
    }
    used_ = 0;
    next_.resize(objects);
    prev_.resize(objects);
    slot_of_.assign(objects, -1);
}

std::int64_t BroadPhase::cell_of(double v) const {
    // Monotonic in v, so a range of coordinates maps onto a range of cells.
    // The floor by hand: std::floor is a library call on baseline x86-64.
    const double q = v * inv_cell_;
    const auto c = static_cast<std::int64_t>(q);
    return static_cast<double>(c) > q ? c - 1 : c;
}

std::size_t BroadPhase::home(std::int64_t cx, std::int64_t cy) const {
    std::uint64_t h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 31;
    return static_cast<std::size_t>(h) & (slots_.size() - 1);
}

std::int32_t BroadPhase::find_slot(std::int64_t cx, std::int64_t cy) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = home(cx, cy);; s = (s + 1) & mask) {
        const Slot& slot = slots_[s];
        if (slot.stamp != stamp_) {
            return -1;
        }
        if (slot.cx == cx && slot.cy == cy) {
            return static_cast<std::int32_t>(s);
        }
    }
}

std::int32_t BroadPhase::make_slot(std::int64_t cx, std::int64_t cy) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = home(cx, cy);; s = (s + 1) & mask) {
        Slot& slot = slots_[s];
        if (slot.stamp != stamp_) {
            slot = Slot{cx, cy, stamp_, -1};
            ++used_;
            return static_cast<std::int32_t>(s);
        }
        if (slot.cx == cx && slot.cy == cy) {
            return static_cast<std::int32_t>(s);
        }
    }
}

void BroadPhase::file(std::size_t k, double x, double y) {
    if (2 * (used_ + 1) > slots_.size()) {
        regrow();
    }
    const std::int32_t s = make_slot(cell_of(x), cell_of(y));
    const auto ki = static_cast<std::int32_t>(k);
    const std::int32_t head = slots_[static_cast<std::size_t>(s)].head;
    prev_[k] = -1;
    next_[k] = head;
    if (head >= 0) {
        prev_[static_cast<std::size_t>(head)] = ki;
    }
    slots_[static_cast<std::size_t>(s)].head = ki;
    slot_of_[k] = s;
}

void BroadPhase::unfile(std::size_t k) {
    const std::int32_t p = prev_[k];
    const std::int32_t nx = next_[k];
    if (p >= 0) {
        next_[static_cast<std::size_t>(p)] = nx;
    } else {
        slots_[static_cast<std::size_t>(slot_of_[k])].head = nx;
    }
    if (nx >= 0) {
        prev_[static_cast<std::size_t>(nx)] = p;
    }
    slot_of_[k] = -1;
}

void BroadPhase::regrow() {
    // Cells emptied by moves still hold slots; start over in a larger table.
    std::vector<std::pair<std::int64_t, std::int64_t>> keys(slot_of_.size());
    for (std::size_t k = 0; k < slot_of_.size(); ++k) {
        if (slot_of_[k] >= 0) {
            const Slot& s = slots_[static_cast<std::size_t>(slot_of_[k])];
            keys[k] = {s.cx, s.cy};
        }
    }
    std::vector<std::int32_t> filed = slot_of_;
    slots_.assign(slots_.size() * 2, Slot{});
    stamp_ = 1;
    used_ = 0;
    for (std::size_t k = 0; k < filed.size(); ++k) {
        if (filed[k] < 0) {
            continue;
        }
        const std::int32_t s = make_slot(keys[k].first, keys[k].second);
        const std::int32_t head = slots_[static_cast<std::size_t>(s)].head;
        prev_[k] = -1;
        next_[k] = head;
        if (head >= 0) {
            prev_[static_cast<std::size_t>(head)] = static_cast<std::int32_t>(k);
        }
        slots_[static_cast<std::size_t>(s)].head = static_cast<std::int32_t>(k);
        slot_of_[k] = s;
    }
}

template <class F>
void BroadPhase::for_each_near(double x0, double y0, double x1, double y1, F f) const {
    const std::int64_t cx0 = cell_of(x0);
    const std::int64_t cx1 = cell_of(x1);
    const std::int64_t cy0 = cell_of(y0);
    const std::int64_t cy1 = cell_of(y1);
    for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
        for (std::int64_t cx = cx0; cx <= cx1; ++cx) {
            const std::int32_t s = find_slot(cx, cy);
            if (s < 0) {
                continue;
            }
            for (std::int32_t k = slots_[static_cast<std::size_t>(s)].head; k >= 0;
                 k = next_[static_cast<std::size_t>(k)]) {
                f(static_cast<std::size_t>(k));
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Sorting objects into grid, big and wild ones.

void BroadPhase::classify(std::size_t objects) {
    // The typical half extent: the median of a strided sample of the tame
    // objects (choosing the cell size; correctness does not depend on it).
    sample_.clear();
    const std::size_t stride = std::max<std::size_t>(1, objects / size_samples);
    for (std::size_t k = 0; k < objects; k += stride) {
        if (size_kind_[k] != Kind::wild) {
            sample_.push_back(std::max(hx_[k], hy_[k]));
        }
    }
    big_above_ = 0;
    if (!sample_.empty()) {
        const auto mid = sample_.begin() + static_cast<std::ptrdiff_t>(sample_.size() / 2);
        std::nth_element(sample_.begin(), mid, sample_.end());
        big_above_ = big_factor * *mid;
    }
    grid_reach_ = 0;
    for (std::size_t k = 0; k < objects; ++k) {
        if (size_kind_[k] == Kind::wild) {
            continue;
        }
        const double e = std::max(hx_[k], hy_[k]);
        if (e > big_above_) {
            size_kind_[k] = Kind::big;
        } else {
            grid_reach_ = std::max(grid_reach_, e);
        }
    }
    grid_reset(objects, grid_reach_ > 0 ? 2.0 * grid_reach_ : 1.0);
    big_.clear();
    wild_.clear();
    listed_big_.assign(objects, 0);
    listed_wild_.assign(objects, 0);
    for (std::size_t k = 0; k < objects; ++k) {
        Kind kind = size_kind_[k];
        if (kind != Kind::wild && !(tame(x_[k]) && tame(y_[k]))) {
            kind = Kind::wild;
        }
        kind_[k] = kind;
        if (kind == Kind::grid) {
            file(k, x_[k], y_[k]);
        } else if (kind == Kind::big) {
            big_.push_back(static_cast<std::uint32_t>(k));
            listed_big_[k] = 1;
        } else {
            wild_.push_back(static_cast<std::uint32_t>(k));
            listed_wild_[k] = 1;
        }
    }
}

bool BroadPhase::boxes_meet(std::size_t a, double ax, double ay, std::size_t b, double bx,
                            double by, double slack) const {
    return std::fabs(ax - bx) <= hx_[a] + hx_[b] + slack &&
           std::fabs(ay - by) <= hy_[a] + hy_[b] + slack;
}

// ---------------------------------------------------------------------------
// The event search.

bool BroadPhase::may_hit(std::size_t i, std::size_t k) const {
    // The sweep hits within the span only if the body's centre enters the
    // static shape grown by the body's shape within the span, and that grown
    // shape lies inside the sum of the two boxes. The sweep rounds relative
    // to the coordinates, and for a grazing corner by up to the square root
    // of the precision relative to the distances: hence the wide margins.
    const auto fits = [](double path, double half, double centre, double chalf) {
        const double gap = std::fabs(path - centre);
        const double margin = absolute_margin +
                              place_margin * (std::fabs(path) + std::fabs(centre)) +
                              sweep_margin * (gap + half + chalf);
        return gap <= half + chalf + margin;
    };
    return fits(path_x_[i], path_hx_[i], x_[k], hx_[k]) &&
           fits(path_y_[i], path_hy_[i], y_[k], hy_[k]);
}

double BroadPhase::static_window(double path, double half) const {
    // Solving may_hit's test for the gap, with the static half extent at its
    // largest in the grid: beyond this no static body of the grid passes.
    const double top = (half + grid_reach_) * (1.0 + sweep_margin) + absolute_margin +
                       2.0 * place_margin * std::fabs(path);
    return top / (1.0 - sweep_margin - place_margin) * (1.0 + 1e-9) + 1e-9;
}

void BroadPhase::events(float span, const std::vector<StaticBody>& statics,
                        const std::vector<Body>& bodies, std::vector<Event>& out) {
    const std::size_t n = bodies.size();
    const std::size_t m = statics.size();
    // A huge or non-finite span gives reaches that no grid can bound.
    if (n < all_pairs_below_ || n == 0 || !(static_cast<double>(span) <= tame_limit)) {
        in_place::events_all_pairs(span, statics, bodies, out);
        return;
    }
    // The reach test adds speed * span to touch_eps; a negative span makes
    // that sum at most touch_eps, as a span of 0 does.
    const double t = span > 0.0f ? static_cast<double>(span) : 0.0;
    const double eps = static_cast<double>(touch_eps);
    const std::size_t objects = n + m;
    x_.resize(objects);
    y_.resize(objects);
    hx_.resize(objects);
    hy_.resize(objects);
    kind_.resize(objects);
    size_kind_.resize(objects);
    path_x_.resize(n);
    path_y_.resize(n);
    path_hx_.resize(n);
    path_hy_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Body& b = bodies[i];
        const double vx = b.vel.x;
        const double vy = b.vel.y;
        // The relative speed of a pair is at most the sum of the two speeds,
        // so each body's box holds its own share of the reach.
        const double speed = std::sqrt(vx * vx + vy * vy);
        const double reach = grown(static_cast<double>(bound_radius(b.shape)) + speed * t + eps);
        x_[i] = b.pos.x;
        y_[i] = b.pos.y;
        hx_[i] = reach;
        hy_[i] = reach;
        size_kind_[i] = tame(vx) && tame(vy) && reach <= tame_limit ? Kind::grid : Kind::wild;
        // The box that the body's shape sweeps through within the span.
        const Half own = body_half_extents(b.shape);
        path_x_[i] = x_[i] + vx * t / 2.0;
        path_y_[i] = y_[i] + vy * t / 2.0;
        path_hx_[i] = own.x + std::fabs(vx) * t / 2.0;
        path_hy_[i] = own.y + std::fabs(vy) * t / 2.0;
    }
    for (std::size_t s = 0; s < m; ++s) {
        const StaticBody& sb = statics[s];
        const Half h = static_half_extents(sb.shape);
        const std::size_t k = n + s;
        x_[k] = sb.pos.x;
        y_[k] = sb.pos.y;
        hx_[k] = h.x;
        hy_[k] = h.y;
        size_kind_[k] = h.x <= tame_limit && h.y <= tame_limit ? Kind::grid : Kind::wild;
    }
    classify(objects);
    grid_statics_.clear();
    for (std::size_t k = n; k < objects; ++k) {
        if (kind_[k] == Kind::grid) {
            grid_statics_.push_back(static_cast<std::uint32_t>(k));
        }
    }

    out.clear();
    pair_events_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        cand_static_.clear();
        cand_.clear();
        const double xi = x_[i];
        const double yi = y_[i];
        const auto take = [&](std::size_t k) {
            if (k >= n) {
                cand_static_.push_back(static_cast<std::uint32_t>(k - n));
            } else if (k > i) {
                cand_.push_back(static_cast<std::uint32_t>(k));
            }
        };
        const auto take_body_if_near = [&](std::size_t k) {
            if (k < n && k > i && boxes_meet(i, xi, yi, k, x_[k], y_[k], 0.0)) {
                cand_.push_back(static_cast<std::uint32_t>(k));
            }
        };
        const auto take_if_near = [&](std::size_t k) {
            if (k >= n) {
                if (may_hit(i, k)) {
                    cand_static_.push_back(static_cast<std::uint32_t>(k - n));
                }
            } else {
                take_body_if_near(k);
            }
        };
        switch (kind_[i]) {
            case Kind::wild:
                for (std::size_t s = 0; s < m; ++s) {
                    cand_static_.push_back(static_cast<std::uint32_t>(s));
                }
                for (std::size_t j = i + 1; j < n; ++j) {
                    cand_.push_back(static_cast<std::uint32_t>(j));
                }
                break;
            case Kind::big:
                // The later bodies, then the static bodies: both in order.
                for (std::size_t k = i + 1; k < objects; ++k) {
                    if (kind_[k] == Kind::wild) {
                        take(k);
                    } else {
                        take_if_near(k);
                    }
                }
                break;
            case Kind::grid: {
                // Later bodies within the reach, static bodies within the
                // window of the body's path: one walk over the cells of both,
                // unless the window is too wide for the cells.
                const double wb = hx_[i] + grid_reach_;
                const double wx = static_window(path_x_[i], path_hx_[i]);
                const double wy = static_window(path_y_[i], path_hy_[i]);
                const double x0 = std::min(xi - wb, path_x_[i] - wx);
                const double x1 = std::max(xi + wb, path_x_[i] + wx);
                const double y0 = std::min(yi - wb, path_y_[i] - wy);
                const double y1 = std::max(yi + wb, path_y_[i] + wy);
                if (cell_of(x1) - cell_of(x0) <= most_cells &&
                    cell_of(y1) - cell_of(y0) <= most_cells) {
                    for_each_near(x0, y0, x1, y1, take_if_near);
                } else {
                    for_each_near(xi - wb, yi - wb, xi + wb, yi + wb, take_body_if_near);
                    for (const std::uint32_t k : grid_statics_) {
                        take_if_near(k);
                    }
                }
                for (const std::uint32_t k : big_) {
                    take_if_near(k);
                }
                for (const std::uint32_t k : wild_) {
                    take(k);
                }
                std::sort(cand_static_.begin(), cand_static_.end());
                std::sort(cand_.begin(), cand_.end());
                break;
            }
        }
        const auto ii = static_cast<std::int64_t>(i);
        for (const std::uint32_t s : cand_static_) {
            detail::static_event(span, ii, bodies[i], statics[s], out);
        }
        for (const std::uint32_t j : cand_) {
            detail::pair_event(span, ii, static_cast<std::int64_t>(j), bodies[i], bodies[j],
                               pair_events_);
        }
    }
    out.insert(out.end(), pair_events_.begin(), pair_events_.end());
}

// ---------------------------------------------------------------------------
// The separation pass.

void BroadPhase::separate_objects(std::vector<Body>& bodies) {
    const std::size_t n = bodies.size();
    if (n < all_pairs_below_ || n < 2) {
        in_place::separate_objects_all_pairs(bodies);
        return;
    }
    x_.resize(n);
    y_.resize(n);
    hx_.resize(n);
    hy_.resize(n);
    kind_.resize(n);
    size_kind_.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Body& b = bodies[k];
        // A push-out needs |dx| below hw + r of the pair's Minkowski sum,
        // which is the sum of the two shapes' own half widths (and so for y).
        double ex = 0;
        double ey = 0;
        if (const auto* c = std::get_if<Circle>(&b.shape)) {
            ex = std::fabs(static_cast<double>(c->radius));
            ey = ex;
        } else {
            const auto& box = std::get<Box>(b.shape);
            ex = std::fabs(static_cast<double>(box.width)) / 2.0;
            ey = std::fabs(static_cast<double>(box.height)) / 2.0;
        }
        x_[k] = b.pos.x;
        y_[k] = b.pos.y;
        hx_[k] = grown(ex);
        hy_[k] = grown(ey);
        size_kind_[k] = hx_[k] <= tame_limit && hy_[k] <= tame_limit ? Kind::grid : Kind::wild;
    }
    classify(n);
    // A body may drift this far from where its candidates were gathered
    // before they are gathered again.
    slack_ = grid_reach_ > 0 ? 0.5 * grid_reach_ : 1.0;

    for (std::size_t i = 0; i + 1 < n; ++i) {
        gather(i, i + 1, bodies);
        std::size_t c = 0;
        while (c < cand_.size()) {
            const std::size_t j = cand_[c];
            ++c;
            if (!detail::separate_at(bodies, i, j)) {
                continue;
            }
            refile(i, bodies);
            refile(j, bodies);
            // The later bodies have not moved since the gathering; while body
            // i stays within the slack of where it was then, the candidates
            // hold. Beyond it (or at NaN) they are gathered again.
            const Vec p = bodies[i].pos;
            if (!gathered_all_ && !(std::fabs(static_cast<double>(p.x) - qx_) <= slack_ &&
                                    std::fabs(static_cast<double>(p.y) - qy_) <= slack_)) {
                gather(i, j + 1, bodies);
                c = 0;
            }
        }
    }
}

void BroadPhase::gather(std::size_t i, std::size_t from, const std::vector<Body>& bodies) {
    const std::size_t n = bodies.size();
    cand_.clear();
    qx_ = bodies[i].pos.x;
    qy_ = bodies[i].pos.y;
    gathered_all_ = kind_[i] == Kind::wild;
    if (gathered_all_) {
        for (std::size_t j = from; j < n; ++j) {
            cand_.push_back(static_cast<std::uint32_t>(j));
        }
        return;
    }
    const auto near = [&](std::size_t j) {
        const Vec p = bodies[j].pos;
        return boxes_meet(i, qx_, qy_, j, p.x, p.y, slack_);
    };
    if (kind_[i] == Kind::big) {
        for (std::size_t j = from; j < n; ++j) {
            if (kind_[j] == Kind::wild || near(j)) {
                cand_.push_back(static_cast<std::uint32_t>(j));
            }
        }
        return;
    }
    const double wx = hx_[i] + grid_reach_ + slack_;
    const double wy = hy_[i] + grid_reach_ + slack_;
    for_each_near(qx_ - wx, qy_ - wy, qx_ + wx, qy_ + wy, [&](std::size_t j) {
        if (j >= from && near(j)) {
            cand_.push_back(static_cast<std::uint32_t>(j));
        }
    });
    for (const std::uint32_t j : big_) {
        if (j >= from && kind_[j] == Kind::big && near(j)) {
            cand_.push_back(j);
        }
    }
    for (const std::uint32_t j : wild_) {
        if (j >= from && kind_[j] == Kind::wild) {
            cand_.push_back(j);
        }
    }
    std::sort(cand_.begin(), cand_.end());
}

void BroadPhase::refile(std::size_t k, const std::vector<Body>& bodies) {
    const double x = bodies[k].pos.x;
    const double y = bodies[k].pos.y;
    Kind kind = size_kind_[k];
    if (kind != Kind::wild && !(tame(x) && tame(y))) {
        kind = Kind::wild;
    }
    if (kind_[k] == Kind::grid) {
        if (kind == Kind::grid) {
            const Slot& s = slots_[static_cast<std::size_t>(slot_of_[k])];
            if (s.cx == cell_of(x) && s.cy == cell_of(y)) {
                return;
            }
        }
        unfile(k);
    }
    if (kind == Kind::grid) {
        file(k, x, y);
    } else if (kind == Kind::big && listed_big_[k] == 0) {
        // Out of range when the pass began, back in range now.
        big_.push_back(static_cast<std::uint32_t>(k));
        listed_big_[k] = 1;
    } else if (kind == Kind::wild && listed_wild_[k] == 0) {
        wild_.push_back(static_cast<std::uint32_t>(k));
        listed_wild_[k] = 1;
    }
    kind_[k] = kind;
}

}  // namespace physics2d
