#include "physics/simulation/EventSearch.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "physics/collision/Reach.h"
#include "physics/collision/Sweep.h"
#include "physics/collision/SweepPair.h"
#include "physics/simulation/Bounds.h"
#include "physics/simulation/Events.h"

namespace physics2d {

namespace {

using namespace bounds;

// Objects larger than this many times the typical half extent stay out of
// the grid, so that a floor or a fast body does not make its cells huge.
constexpr double big_factor = 4.0;
constexpr std::size_t size_samples = 64;

// A body's window over the static grid is walked cell by cell while it spans
// at most this many cells (or a quarter of the grid statics, if more);
// beyond, the grid statics are tested one by one.
constexpr std::int64_t few_cells = 64;

// The typical value of a strided sample: its median (choosing cell sizes;
// correctness does not depend on it).
double typical(std::vector<double>& sample) {
    if (sample.empty()) {
        return 0;
    }
    const auto mid = sample.begin() + static_cast<std::ptrdiff_t>(sample.size() / 2);
    std::nth_element(sample.begin(), mid, sample.end());
    return *mid;
}

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

}  // namespace

EventSearch::EventSearch(const std::vector<StaticBody>& statics, std::size_t all_pairs_below)
    : statics_(statics), all_pairs_below_(all_pairs_below) {}

// ---------------------------------------------------------------------------
// The static bodies: boxed and filed once, as they never change.

void EventSearch::bind_statics() {
    statics_bound_ = true;
    const std::size_t m = statics_.size();
    sx_.resize(m);
    sy_.resize(m);
    shx_.resize(m);
    shy_.resize(m);
    skind_.resize(m);
    for (std::size_t s = 0; s < m; ++s) {
        const StaticBody& sb = statics_[s];
        const Half h = static_half_extents(sb.shape);
        sx_[s] = sb.pos.x;
        sy_[s] = sb.pos.y;
        shx_[s] = h.x;
        shy_[s] = h.y;
        skind_[s] = tame(h.x) && tame(h.y) && tame(sx_[s]) && tame(sy_[s]) ? Kind::grid
                                                                              : Kind::wild;
    }
    sample_.clear();
    const std::size_t stride = std::max<std::size_t>(1, m / size_samples);
    for (std::size_t s = 0; s < m; s += stride) {
        if (skind_[s] != Kind::wild) {
            sample_.push_back(std::max(shx_[s], shy_[s]));
        }
    }
    const double big_above = big_factor * typical(sample_);
    static_reach_ = 0;
    for (std::size_t s = 0; s < m; ++s) {
        if (skind_[s] == Kind::grid) {
            const double e = std::max(shx_[s], shy_[s]);
            if (e > big_above) {
                skind_[s] = Kind::big;
            } else {
                static_reach_ = std::max(static_reach_, e);
            }
        }
    }
    static_grid_.reset(m, static_reach_ > 0 ? 2.0 * static_reach_ : 1.0);
    grid_statics_.clear();
    big_statics_.clear();
    wild_statics_.clear();
    for (std::size_t s = 0; s < m; ++s) {
        const auto s32 = static_cast<std::uint32_t>(s);
        switch (skind_[s]) {
            case Kind::grid:
                static_grid_.file(s, sx_[s], sy_[s]);
                grid_statics_.push_back(s32);
                break;
            case Kind::big:
                big_statics_.push_back(s32);
                break;
            case Kind::wild:
                wild_statics_.push_back(s32);
                break;
        }
    }
}

// ---------------------------------------------------------------------------
// The bodies.

EventSearch::Snap EventSearch::snap_of(const Body& b) {
    if (const auto* c = std::get_if<Circle>(&b.shape)) {
        return {bits(b.pos.x), bits(b.pos.y), bits(b.vel.x), bits(b.vel.y), 0, bits(c->radius), 0};
    }
    const auto& box = std::get<Box>(b.shape);
    return {bits(b.pos.x), bits(b.pos.y), bits(b.vel.x), bits(b.vel.y), 1, bits(box.width),
            bits(box.height)};
}

EventSearch::Kind EventSearch::measure(std::size_t i, const Body& b) {
    snap_[i] = snap_of(b);
    const double t = static_cast<double>(widest_);
    const double vx = b.vel.x;
    const double vy = b.vel.y;
    // The relative speed of a pair is at most the sum of the two speeds, so
    // each body's square holds its own share of the reach within the widest
    // span; the reach test passes at a shorter span only if it passes there.
    const double speed = std::sqrt(vx * vx + vy * vy);
    const double reach = grown(static_cast<double>(bound_radius(b.shape)) + speed * t +
                               static_cast<double>(touch_eps));
    x_[i] = b.pos.x;
    y_[i] = b.pos.y;
    reach_[i] = reach;
    // The box that the body's shape sweeps through within the widest span.
    const Half own = body_half_extents(b.shape);
    path_x_[i] = x_[i] + vx * t / 2.0;
    path_y_[i] = y_[i] + vy * t / 2.0;
    path_hx_[i] = own.x + std::fabs(vx) * t / 2.0;
    path_hy_[i] = own.y + std::fabs(vy) * t / 2.0;
    if (!(tame(vx) && tame(vy) && reach <= tame_limit && tame(x_[i]) && tame(y_[i]))) {
        return Kind::wild;
    }
    return reach > big_above_ ? Kind::big : Kind::grid;
}

void EventSearch::keep(std::size_t i, Kind kind) {
    if (kind_[i] == Kind::grid && grid_.filed(i)) {
        if (kind == Kind::grid && grid_.in_cell(i, x_[i], y_[i])) {
            body_reach_ = std::max(body_reach_, reach_[i]);
            return;
        }
        grid_.unfile(i);
    }
    kind_[i] = kind;
    if (kind == Kind::grid) {
        grid_.file(i, x_[i], y_[i]);
        body_reach_ = std::max(body_reach_, reach_[i]);
    } else if (kind == Kind::big && listed_big_[i] == 0) {
        big_.push_back(static_cast<std::uint32_t>(i));
        listed_big_[i] = 1;
    } else if (kind == Kind::wild && listed_wild_[i] == 0) {
        wild_.push_back(static_cast<std::uint32_t>(i));
        listed_wild_[i] = 1;
    }
}

void EventSearch::rebuild(float widest, const std::vector<Body>& bodies) {
    ++counts_.rebuilds;
    const std::size_t n = bodies.size();
    ready_ = true;
    widest_ = widest;
    snap_.resize(n);
    x_.resize(n);
    y_.resize(n);
    reach_.resize(n);
    path_x_.resize(n);
    path_y_.resize(n);
    path_hx_.resize(n);
    path_hy_.resize(n);
    kind_.assign(n, Kind::wild);  // nothing filed yet
    big_.clear();
    wild_.clear();
    listed_big_.assign(n, 0);
    listed_wild_.assign(n, 0);
    // Measured with no body big, then the big ones told apart by the typical
    // reach of the tame ones (a strided sample).
    big_above_ = tame_limit;
    for (std::size_t i = 0; i < n; ++i) {
        kind_[i] = measure(i, bodies[i]);
    }
    sample_.clear();
    const std::size_t stride = std::max<std::size_t>(1, n / size_samples);
    for (std::size_t i = 0; i < n; i += stride) {
        if (kind_[i] != Kind::wild) {
            sample_.push_back(reach_[i]);
        }
    }
    big_above_ = big_factor * typical(sample_);
    body_reach_ = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (kind_[i] == Kind::grid) {
            if (reach_[i] > big_above_) {
                kind_[i] = Kind::big;
            } else {
                body_reach_ = std::max(body_reach_, reach_[i]);
            }
        }
    }
    // Cells of twice the largest reach of a grid body; bodies that later
    // reach farther widen the walks, not the cells.
    grid_.reset(n, body_reach_ > 0 ? 2.0 * body_reach_ : 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        const Kind kind = kind_[i];
        kind_[i] = Kind::wild;  // not filed
        keep(i, kind);
    }
    static_live_.clear();
    pair_live_.clear();
    is_changed_.assign(n, 1);
    for (std::size_t i = 0; i < n; ++i) {
        retest(i, bodies);
    }
    merge_live();
    std::fill(is_changed_.begin(), is_changed_.end(), 0);
}

bool EventSearch::boxes_meet(std::size_t i, std::size_t j) const {
    return std::fabs(x_[i] - x_[j]) <= reach_[i] + reach_[j] &&
           std::fabs(y_[i] - y_[j]) <= reach_[i] + reach_[j];
}

bool EventSearch::may_hit(std::size_t i, std::size_t s) const {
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
    return fits(path_x_[i], path_hx_[i], sx_[s], shx_[s]) &&
           fits(path_y_[i], path_hy_[i], sy_[s], shy_[s]);
}

namespace {

// Solving may_hit's test for the gap, with the static half extent at its
// largest in the grid: beyond this no static body of the grid passes. The
// test is gap <= (half + chalf) * (1 + sweep_margin) + absolute_margin +
// place_margin * (|path| + |centre|) + sweep_margin * gap, and |centre| is at
// most |path| + gap; the last factor and term cover the rounding of this
// double arithmetic itself, far below the float margins it bounds.
double static_window(double path, double half, double reach) {
    const double top = (half + reach) * (1.0 + sweep_margin) + absolute_margin +
                       2.0 * place_margin * std::fabs(path);
    return top / (1.0 - sweep_margin - place_margin) * (1.0 + 1e-9) + 1e-9;
}

}  // namespace

// ---------------------------------------------------------------------------
// The exact tests of one pair, split into what the span decides and what it
// does not.

void EventSearch::test_static(std::size_t i, std::size_t s, const Body& b) {
    const StaticBody& sb = statics_[s];
    // Failing at the widest span, the reach test fails at every span searched.
    if (!can_reach(widest_, b, sb)) {
        return;
    }
    ++counts_.static_sweeps;
    const std::optional<Hit> hit = sweep(sb, b);
    if (!hit || !detail::approaches(b.vel, hit->normal)) {
        return;
    }
    static_new_.push_back(
        StaticLive{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(s), *hit});
}

void EventSearch::test_pair(std::size_t i, std::size_t j, const std::vector<Body>& bodies) {
    const Body& a = bodies[i];
    const Body& b = bodies[j];
    if (!can_meet(widest_, a, b)) {
        return;
    }
    ++counts_.pair_sweeps;
    const std::optional<PairHit> hit = sweep_pair(a, b);
    if (!hit || !detail::approaches(a.vel - b.vel, hit->normal)) {
        return;
    }
    pair_new_.push_back(PairLive{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j),
                                 hit->t, hit->normal});
}

void EventSearch::retest(std::size_t i, const std::vector<Body>& bodies) {
    const std::size_t n = bodies.size();
    const std::size_t m = statics_.size();
    const Body& b = bodies[i];

    // Against the static bodies, in their order.
    switch (kind_[i]) {
        case Kind::wild:
            for (std::size_t s = 0; s < m; ++s) {
                test_static(i, s, b);
            }
            break;
        case Kind::big:
            for (std::size_t s = 0; s < m; ++s) {
                if (skind_[s] == Kind::wild || may_hit(i, s)) {
                    test_static(i, s, b);
                }
            }
            break;
        case Kind::grid: {
            cand_.clear();
            const double wx = static_window(path_x_[i], path_hx_[i], static_reach_);
            const double wy = static_window(path_y_[i], path_hy_[i], static_reach_);
            const double x0 = path_x_[i] - wx;
            const double x1 = path_x_[i] + wx;
            const double y0 = path_y_[i] - wy;
            const double y1 = path_y_[i] + wy;
            const std::int64_t limit =
                std::max<std::int64_t>(few_cells, static_cast<std::int64_t>(grid_statics_.size() / 4));
            const std::int64_t cols = static_grid_.cell_of(x1) - static_grid_.cell_of(x0) + 1;
            const std::int64_t rows = static_grid_.cell_of(y1) - static_grid_.cell_of(y0) + 1;
            if (cols <= limit && rows <= limit && cols * rows <= limit) {
                static_grid_.for_each_near(x0, y0, x1, y1, [&](std::size_t s) {
                    if (may_hit(i, s)) {
                        cand_.push_back(static_cast<std::uint32_t>(s));
                    }
                });
            } else {
                for (const std::uint32_t s : grid_statics_) {
                    if (may_hit(i, s)) {
                        cand_.push_back(s);
                    }
                }
            }
            for (const std::uint32_t s : big_statics_) {
                if (may_hit(i, s)) {
                    cand_.push_back(s);
                }
            }
            cand_.insert(cand_.end(), wild_statics_.begin(), wild_statics_.end());
            std::sort(cand_.begin(), cand_.end());
            for (const std::uint32_t s : cand_) {
                test_static(i, s, b);
            }
            break;
        }
    }

    // Against the other bodies. A pair of two changed bodies is tested once,
    // from its lower index: the candidate relation is symmetric (the same
    // boxes, and both sides scan every big and wild body).
    cand_.clear();
    switch (kind_[i]) {
        case Kind::wild:
            for (std::size_t j = 0; j < n; ++j) {
                if (j != i) {
                    cand_.push_back(static_cast<std::uint32_t>(j));
                }
            }
            break;
        case Kind::big:
            for (std::size_t j = 0; j < n; ++j) {
                if (j != i && (kind_[j] == Kind::wild || boxes_meet(i, j))) {
                    cand_.push_back(static_cast<std::uint32_t>(j));
                }
            }
            break;
        case Kind::grid: {
            const double w = reach_[i] + body_reach_;
            grid_.for_each_near(x_[i] - w, y_[i] - w, x_[i] + w, y_[i] + w, [&](std::size_t j) {
                if (j != i && boxes_meet(i, j)) {
                    cand_.push_back(static_cast<std::uint32_t>(j));
                }
            });
            for (const std::uint32_t j : big_) {
                if (j != i && kind_[j] == Kind::big && boxes_meet(i, j)) {
                    cand_.push_back(j);
                }
            }
            for (const std::uint32_t j : wild_) {
                if (j != i && kind_[j] == Kind::wild) {
                    cand_.push_back(j);
                }
            }
            break;
        }
    }
    for (const std::uint32_t j : cand_) {
        if (is_changed_[j] != 0 && j < i) {
            continue;
        }
        if (j < i) {
            test_pair(j, i, bodies);
        } else {
            test_pair(i, j, bodies);
        }
    }
}

// ---------------------------------------------------------------------------
// Keeping the pairs that can give events in the order of the events.

void EventSearch::merge_live() {
    // The new static pairs come body by body, each body's in static order;
    // the new body pairs in any order.
    std::sort(pair_new_.begin(), pair_new_.end(), [](const PairLive& a, const PairLive& b) {
        return a.i != b.i ? a.i < b.i : a.j < b.j;
    });
    static_merged_.clear();
    {
        auto nw = static_new_.begin();
        for (const StaticLive& old : static_live_) {
            if (is_changed_[old.i] != 0) {
                continue;
            }
            for (; nw != static_new_.end() &&
                   (nw->i != old.i ? nw->i < old.i : nw->s < old.s);
                 ++nw) {
                static_merged_.push_back(*nw);
            }
            static_merged_.push_back(old);
        }
        static_merged_.insert(static_merged_.end(), nw, static_new_.end());
    }
    pair_merged_.clear();
    {
        auto nw = pair_new_.begin();
        for (const PairLive& old : pair_live_) {
            if (is_changed_[old.i] != 0 || is_changed_[old.j] != 0) {
                continue;
            }
            for (; nw != pair_new_.end() && (nw->i != old.i ? nw->i < old.i : nw->j < old.j);
                 ++nw) {
                pair_merged_.push_back(*nw);
            }
            pair_merged_.push_back(old);
        }
        pair_merged_.insert(pair_merged_.end(), nw, pair_new_.end());
    }
    static_live_.swap(static_merged_);
    pair_live_.swap(pair_merged_);
    static_new_.clear();
    pair_new_.clear();
}

// The one place that decides the order of the events: the static events by
// body, then by the static body's place in its list; then the pair events by
// first and then second index.
void EventSearch::emit(float span, const std::vector<Body>& bodies,
                       std::vector<Event>& out) const {
    for (const StaticLive& p : static_live_) {
        const StaticBody& s = statics_[p.s];
        if (can_reach(span, bodies[p.i], s) && span >= p.hit.t) {
            out.push_back(StaticEvent{static_cast<std::int64_t>(p.i), p.hit, s});
        }
    }
    for (const PairLive& p : pair_live_) {
        if (can_meet(span, bodies[p.i], bodies[p.j]) && span >= p.t) {
            out.push_back(PairEvent{static_cast<std::int64_t>(p.i),
                                    static_cast<std::int64_t>(p.j), p.t, p.normal});
        }
    }
}

// ---------------------------------------------------------------------------
// One search.

void EventSearch::events(float span, const std::vector<Body>& bodies, std::vector<Event>& out) {
    search(span, bodies, out, nullptr);
}

void EventSearch::events(float span, const std::vector<Body>& bodies, std::vector<Event>& out,
                         const std::vector<std::uint32_t>& written) {
    search(span, bodies, out, &written);
}

void EventSearch::note_if_changed(std::size_t i, const Body& b) {
    // Bits, not values: -0.0 and 0.0 differ, and NaN equals itself.
    if (is_changed_[i] == 0 && !(snap_of(b) == snap_[i])) {
        is_changed_[i] = 1;
        changed_.push_back(static_cast<std::uint32_t>(i));
    }
}

void EventSearch::search(float span, const std::vector<Body>& bodies, std::vector<Event>& out,
                         const std::vector<std::uint32_t>* written) {
    ++counts_.searches;
    const std::size_t n = bodies.size();
    if (n < all_pairs_below_ || n == 0) {
        compare_all_ = true;
        in_place::events_all_pairs(span, statics_, bodies, out);
        return;
    }
    out.clear();
    if (std::isnan(span) || !(static_cast<double>(span) <= tame_limit)) {
        // What was written before this search is not looked at now, so the
        // next search compares every body.
        compare_all_ = true;
        if (std::isnan(span)) {
            return;  // speed * span + touch_eps is NaN: every reach test fails
        }
        // Reaches that no grid can bound; the carried results stay valid.
        in_place::events_all_pairs(span, statics_, bodies, out);
        return;
    }
    if (!statics_bound_) {
        bind_statics();
    }
    if (!ready_ || n != snap_.size() || span > widest_) {
        // The contact passes search within same_time, the loop within the
        // remaining time, which only shrinks: one widest span serves both.
        rebuild(std::max(span, same_time), bodies);
    } else {
        changed_.clear();
        if (written == nullptr || compare_all_) {
            for (std::size_t i = 0; i < n; ++i) {
                note_if_changed(i, bodies[i]);
            }
        } else {
            for (const std::uint32_t i : *written) {
                if (i < n) {
                    note_if_changed(i, bodies[i]);
                }
            }
        }
        counts_.changed += changed_.size();
        if (2 * changed_.size() > n) {
            for (const std::uint32_t i : changed_) {
                is_changed_[i] = 0;
            }
            rebuild(widest_, bodies);
        } else if (!changed_.empty()) {
            // Retested in index order, so that the new static pairs come in
            // the order of their events.
            std::sort(changed_.begin(), changed_.end());
            for (const std::uint32_t i : changed_) {
                keep(i, measure(i, bodies[i]));
            }
            for (const std::uint32_t i : changed_) {
                retest(i, bodies);
            }
            merge_live();
            for (const std::uint32_t i : changed_) {
                is_changed_[i] = 0;
            }
        }
    }
    compare_all_ = false;
    emit(span, bodies, out);
}

}  // namespace physics2d
