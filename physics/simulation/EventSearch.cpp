#include "physics/simulation/EventSearch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "physics/collision/Reach.h"
#include "physics/collision/Sweep.h"
#include "physics/collision/SweepPair.h"
#include "physics/geometry/Vec.h"
#include "physics/simulation/BodyOps.h"
#include "physics/simulation/Bounds.h"
#include "physics/simulation/Events.h"

namespace physics2d {

namespace {

using namespace bounds;

constexpr double never = std::numeric_limits<double>::infinity();
constexpr double always = -std::numeric_limits<double>::infinity();

// Objects larger than this many times the typical half extent stay out of
// the grids, so that a floor or a fast body does not make their cells huge.
constexpr double big_factor = 4.0;
constexpr std::size_t size_samples = 64;

// A body's window over the static grid is walked cell by cell while it spans
// at most this many cells (or a quarter of the grid statics, if more);
// beyond, the grid statics are tested one by one.
constexpr std::int64_t few_cells = 64;

// The share of a body's reach added around its path box at its start: room
// for the small turns of a resting body, whose contacts change its velocity
// pass after pass. A wider room keeps more pairs per body, which every search
// then looks at; on the benchmark scenes a fiftieth did best, and nothing but
// speed depends on it.
constexpr double skin_share = 0.02;

// A body is started afresh after this many moves, so that the rounding of
// its float moves stays within the drift its boxes and bounds allow for.
constexpr std::uint32_t max_moves = 256;

// The horizon of a body's boxes: the time left in the step (or the span, if
// longer) and one moment more, widened for the rounding of the float time
// left, which loses up to half a unit in the last place per event.
constexpr double horizon_slack = 1e-3;

// Times of the step are sums of two doubles, now plus a time from now, which
// round by at most half a unit in the last place, 2^-53 of the sum: a bound
// is moved down and a limit up by far more. A sum with 0 is exact and needs
// none, so a pair in contact now has its bound at now exactly and ties with
// an event at time 0 are never lost to the slack.
double bound_at(double now, double t) {
    const double at = now + t;
    return t == 0 ? at : at - 0x1p-50 * at;
}
double limit_at(double now, double t) {
    const double at = now + t;
    return t == 0 ? at : at + 0x1p-50 * (std::fabs(now) + std::fabs(t));
}

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Bits, not values: -0.0 and 0.0 differ, and NaN equals itself.
bool same_bits(const Body& a, const Body& b) {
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

// The earliest time from now at which a point at d, moving at u, lies within
// w of the origin on one axis; never if it does not come that close.
double entry(double d, double u, double w) {
    const double gap = std::fabs(d) - w;
    if (gap <= 0) {
        return 0;
    }
    if (u == 0 || (d > 0) == (u > 0)) {
        return never;
    }
    return gap / std::fabs(u);
}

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
    sradius_.resize(m);
    for (std::size_t s = 0; s < m; ++s) {
        const StaticBody& sb = statics_[s];
        sradius_[s] = static_bound_radius(sb.shape);
        const Half h = static_half_extents(sb.shape);
        sx_[s] = static_cast<double>(sb.pos.x);
        sy_[s] = static_cast<double>(sb.pos.y);
        shx_[s] = h.x;
        shy_[s] = h.y;
        skind_[s] =
            tame(h.x) && tame(h.y) && tame(sx_[s]) && tame(sy_[s]) ? Kind::grid : Kind::wild;
    }
    sample_.clear();
    const std::size_t stride = std::max<std::size_t>(1, m / size_samples);
    for (std::size_t s = 0; s < m; s += stride) {
        if (skind_[s] != Kind::wild) {
            sample_.push_back(std::max(shx_[s], shy_[s]));
        }
    }
    const double big_above = big_factor * median(sample_);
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
    // Rotated boxes thin against their coordinates, by how large a box body
    // may be before they must be tested wherever the body is.
    thick_.assign(m, never);
    thin_.clear();
    for (std::size_t s = 0; s < m; ++s) {
        const auto* rb = std::get_if<RotatedBox>(&statics_[s].shape);
        if (rb != nullptr && skind_[s] != Kind::wild) {
            const double w = std::fabs(static_cast<double>(rb->width));
            const double h = std::fabs(static_cast<double>(rb->height));
            thick_[s] = thick_limit(std::min(w, h), w + h, std::fabs(sx_[s]) + std::fabs(sy_[s]));
            thin_.push_back(static_cast<std::uint32_t>(s));
        }
    }
    std::stable_sort(thin_.begin(), thin_.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return thick_[a] < thick_[b]; });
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
// The bodies: started afresh when they change, then flown along.

void EventSearch::start(std::size_t i, const Body& b) {
    expect_[i] = b;
    ++version_[i];
    moves_[i] = 0;
    ++epoch_[i];
    const double h = horizon_;
    until_[i] = now_ + h;
    // Each float move rounds its product and its sum by at most half a unit
    // in the last place, that is 2^-24 of the magnitudes, which along the
    // horizon stay below |p| + |v| h: so many moves stray at most this far
    // from the exact straight path (doubled, and a floor for subnormals).
    drift_[i] =
        static_cast<double>(max_moves + 2) * 0x1p-23 *
            (std::fabs(static_cast<double>(b.pos.x)) + std::fabs(static_cast<double>(b.pos.y)) +
             (std::fabs(static_cast<double>(b.vel.x)) + std::fabs(static_cast<double>(b.vel.y))) *
                 h) +
        1e-30;
    const Half own = body_half_extents(b.shape);
    ox_[i] = own.x;
    oy_[i] = own.y;
    fradius_[i] = bound_radius(b.shape);
    radius_[i] = static_cast<double>(fradius_[i]);
}

EventSearch::PathBox EventSearch::path_box(std::size_t i, const Body& b, bool skin) const {
    const double h = horizon_;
    const double x = static_cast<double>(b.pos.x);
    const double y = static_cast<double>(b.pos.y);
    const double vx = static_cast<double>(b.vel.x);
    const double vy = static_cast<double>(b.vel.y);
    const double speed = std::sqrt(vx * vx + vy * vy);
    PathBox box{};
    // The path of the centre over the horizon, as a box.
    box.px = x + vx * h / 2.0;
    box.py = y + vy * h / 2.0;
    box.hx = std::fabs(vx) * h / 2.0 + drift_[i];
    box.hy = std::fabs(vy) * h / 2.0 + drift_[i];
    // The reach test passes at a span within the horizon only if the bodies'
    // squares of this half extent about their centres meet (the relative
    // speed is at most the sum of the two speeds).
    box.reach = grown(static_cast<double>(bound_radius(b.shape)) + speed * h +
                      static_cast<double>(touch_eps));
    if (skin) {
        // Room for the path to turn: a body that stops or turns a little soon
        // after its start mostly stays inside, and keeps its pairs.
        const double room = skin_share * box.reach;
        box.hx += room;
        box.hy += room;
    }
    box.tame = tame(box.px) && tame(box.py) && tame(box.hx) && tame(box.hy) &&
               box.reach <= tame_limit && tame(x) && tame(y) && tame(vx * h) && tame(vy * h);
    return box;
}

bool EventSearch::holds(std::size_t i, const PathBox& box) const {
    const auto inside = [](double c, double half, double outer_c, double outer_half) {
        return outer_c - outer_half <= c - half && c + half <= outer_c + outer_half;
    };
    return box.tame && kind_[i] != Kind::wild &&
           inside(box.px, box.hx + ox_[i], px_[i], phx_[i] + ox_[i]) &&
           inside(box.py, box.hy + oy_[i], py_[i], phy_[i] + oy_[i]) &&
           inside(box.px, box.hx + box.reach, px_[i], phx_[i] + reach_[i]) &&
           inside(box.py, box.hy + box.reach, py_[i], phy_[i] + reach_[i]);
}

void EventSearch::set_box(std::size_t i, const PathBox& box) {
    px_[i] = box.px;
    py_[i] = box.py;
    phx_[i] = box.hx;
    phy_[i] = box.hy;
    reach_[i] = box.reach;
}

void EventSearch::keep(std::size_t i, Kind kind) {
    if (kind_[i] == Kind::grid && grid_.filed(i)) {
        grid_.unfile(i);
    }
    kind_[i] = kind;
    if (kind == Kind::grid) {
        grid_.file(i, px_[i], py_[i]);
        body_reach_ = std::max(body_reach_, std::max(phx_[i], phy_[i]) + reach_[i]);
    } else if (kind == Kind::big && listed_big_[i] == 0) {
        big_.push_back(static_cast<std::uint32_t>(i));
        listed_big_[i] = 1;
    } else if (kind == Kind::wild && listed_wild_[i] == 0) {
        wild_.push_back(static_cast<std::uint32_t>(i));
        listed_wild_[i] = 1;
    }
}

void EventSearch::rebuild(const std::vector<Body>& bodies) {
    ++counts_.rebuilds;
    const std::size_t n = bodies.size();
    ready_ = true;
    expect_ = bodies;
    version_.resize(n);
    epoch_.resize(n);
    until_.resize(n);
    moves_.resize(n);
    drift_.resize(n);
    px_.resize(n);
    py_.resize(n);
    phx_.resize(n);
    phy_.resize(n);
    ox_.resize(n);
    oy_.resize(n);
    radius_.resize(n);
    fradius_.resize(n);
    reach_.resize(n);
    kind_.assign(n, Kind::wild);  // nothing filed yet
    big_.clear();
    wild_.clear();
    listed_big_.assign(n, 0);
    listed_wild_.assign(n, 0);
    std::vector<Kind>& kinds = kinds_;
    kinds.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        start(i, bodies[i]);
        const PathBox box = path_box(i, bodies[i], true);
        set_box(i, box);
        kinds[i] = box.tame ? Kind::grid : Kind::wild;
    }
    // The big ones told apart by the typical box of the tame ones (a strided
    // sample).
    sample_.clear();
    const std::size_t stride = std::max<std::size_t>(1, n / size_samples);
    for (std::size_t i = 0; i < n; i += stride) {
        if (kinds[i] != Kind::wild) {
            sample_.push_back(std::max(phx_[i], phy_[i]) + reach_[i]);
        }
    }
    big_above_ = big_factor * median(sample_);
    body_reach_ = 0;
    double widest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (kinds[i] == Kind::grid) {
            const double e = std::max(phx_[i], phy_[i]) + reach_[i];
            if (e > big_above_) {
                kinds[i] = Kind::big;
            } else {
                widest = std::max(widest, e);
            }
        }
    }
    // Cells of four times the largest half extent of a grid box, so that a
    // walk spans two or three cells a side; bodies started later with larger
    // boxes widen the walks, not the cells.
    grid_.reset(n, widest > 0 ? 4.0 * widest : 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        keep(i, kinds[i]);
    }
    min_until_ = now_ + horizon_;
    static_recs_.clear();
    pair_recs_.clear();
    restarting_.assign(n, 1);
    relight_.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        pair_up(i, bodies, false);
    }
    pair_all(n);
    merge_records();
    std::fill(restarting_.begin(), restarting_.end(), 0);
}

bool EventSearch::boxes_meet(std::size_t i, std::size_t j) const {
    return std::fabs(px_[i] - px_[j]) <= phx_[i] + reach_[i] + phx_[j] + reach_[j] &&
           std::fabs(py_[i] - py_[j]) <= phy_[i] + reach_[i] + phy_[j] + reach_[j];
}

bool EventSearch::may_hit(std::size_t i, std::size_t s) const {
    // The sweep hits within a span only if the body's centre enters the
    // static shape grown by the body's shape within the span, and that grown
    // shape lies inside the sum of the two boxes. The sweep rounds relative
    // to the coordinates, and for a grazing corner by up to the square root
    // of the precision relative to the distances: hence the wide margins.
    // The box of the centre's path over the horizon holds its path over any
    // span searched before the horizon ends, and the test only passes more
    // easily for a box that holds another.
    const auto fits = [](double path, double half, double centre, double chalf) {
        const double gap = std::fabs(path - centre);
        const double margin = absolute_margin +
                              place_margin * (std::fabs(path) + std::fabs(centre)) +
                              sweep_margin * (gap + half + chalf);
        return gap <= half + chalf + margin;
    };
    return fits(px_[i], phx_[i] + ox_[i], sx_[s], shx_[s]) &&
           fits(py_[i], phy_[i] + oy_[i], sy_[s], shy_[s]);
}

// The bounds. A sweep's hit at time t from now puts the moving point (the
// body's centre against a grown static shape; the relative position against
// the two bodies' grown shape) within the grown shape at t, up to the same
// rounding that may_hit allows for: absolute_margin, place_margin of the
// coordinates and sweep_margin of the distances, each taken here at its
// largest over the horizon. The grown shape lies within the sum of the boxes
// (a box's bounding radius is at least its half width). So on each axis the
// exact straight path, strayed by the drift of both bodies' float moves, must
// come within that distance: the later of the two axes' entry times is a
// lower bound on t, counted from when the bound was found. Any NaN or
// infinity makes a body wild, and a wild body's pairs are always tested.

double EventSearch::static_bound(std::size_t i, std::size_t s) const {
    const Body& b = expect_[i];
    const double h = until_[i] - now_;
    const auto axis = [&](double p, double v, double own, double c, double chalf) {
        const double d = p - c;
        const double far = std::fabs(v) * h;
        const double m = absolute_margin +
                         2.0 * place_margin * (std::fabs(p) + far + std::fabs(c)) +
                         sweep_margin * (std::fabs(d) + far + own + chalf) + 2.0 * drift_[i];
        return entry(d, v, own + chalf + m);
    };
    const auto d = [](float f) { return static_cast<double>(f); };
    const double t = std::max(axis(d(b.pos.x), d(b.vel.x), ox_[i], sx_[s], shx_[s]),
                              axis(d(b.pos.y), d(b.vel.y), oy_[i], sy_[s], shy_[s]));
    return t == never ? never : bound_at(now_, t);
}

double EventSearch::pair_bound(std::size_t i, std::size_t j) const {
    const Body& a = expect_[i];
    const Body& b = expect_[j];
    const double h = std::max(until_[i], until_[j]) - now_;
    const double w = radius_[i] + radius_[j];
    const auto axis = [&](double pa, double pb, double va, double vb) {
        const double d = pa - pb;
        const double u = va - vb;
        const double far = (std::fabs(va) + std::fabs(vb)) * h;
        const double m = absolute_margin +
                         2.0 * place_margin * (std::fabs(pa) + std::fabs(pb) + far) +
                         sweep_margin * (std::fabs(d) + far + w) + 2.0 * (drift_[i] + drift_[j]);
        return entry(d, u, w * (1.0 + relative_margin) + m);
    };
    const auto d = [](float f) { return static_cast<double>(f); };
    const double t = std::max(axis(d(a.pos.x), d(b.pos.x), d(a.vel.x), d(b.vel.x)),
                              axis(d(a.pos.y), d(b.pos.y), d(a.vel.y), d(b.vel.y)));
    return t == never ? never : bound_at(now_, t);
}

bool EventSearch::always_static(std::size_t i, std::size_t s) const {
    return kind_[i] == Kind::wild || skind_[s] == Kind::wild ||
           (std::holds_alternative<Box>(expect_[i].shape) && thick_[s] < 2.0 * (ox_[i] + oy_[i]));
}

void EventSearch::add_thin(std::size_t i) {
    if (!std::holds_alternative<Box>(expect_[i].shape)) {
        return;
    }
    const double size = 2.0 * (ox_[i] + oy_[i]);
    for (const std::uint32_t s : thin_) {
        if (!(thick_[s] < size)) {
            break;
        }
        cand_.push_back(s);
    }
}

void EventSearch::pair_up(std::size_t i, const std::vector<Body>& bodies, bool with_bodies) {
    const std::size_t n = bodies.size();
    const std::size_t m = statics_.size();
    const auto i32 = static_cast<std::uint32_t>(i);
    const auto add_static = [&](std::size_t s) {
        const double bound = always_static(i, s) ? always : static_bound(i, s);
        static_new_.push_back(
            StaticRec{i32, static_cast<std::uint32_t>(s), bound, epoch_[i], 0, Known::no, Hit{}});
    };

    // Against the static bodies, in their order.
    switch (kind_[i]) {
        case Kind::wild:
            for (std::size_t s = 0; s < m; ++s) {
                add_static(s);
            }
            break;
        case Kind::big:
            for (std::size_t s = 0; s < m; ++s) {
                if (always_static(i, s) || may_hit(i, s)) {
                    add_static(s);
                }
            }
            break;
        case Kind::grid: {
            cand_.clear();
            const double wx = static_window(px_[i], phx_[i] + ox_[i], static_reach_);
            const double wy = static_window(py_[i], phy_[i] + oy_[i], static_reach_);
            const double x0 = px_[i] - wx;
            const double x1 = px_[i] + wx;
            const double y0 = py_[i] - wy;
            const double y1 = py_[i] + wy;
            const std::int64_t limit = std::max<std::int64_t>(
                few_cells, static_cast<std::int64_t>(grid_statics_.size() / 4));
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
            add_thin(i);
            std::sort(cand_.begin(), cand_.end());
            cand_.erase(std::unique(cand_.begin(), cand_.end()), cand_.end());
            for (const std::uint32_t s : cand_) {
                add_static(s);
            }
            break;
        }
    }

    if (!with_bodies) {
        return;
    }
    // Against the other bodies. A pair of two bodies started together is
    // paired once, from its lower index: the candidate relation is symmetric
    // (the same boxes, and both sides scan every big and wild body).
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
            const double wx = phx_[i] + reach_[i] + body_reach_;
            const double wy = phy_[i] + reach_[i] + body_reach_;
            grid_.for_each_near(px_[i] - wx, py_[i] - wy, px_[i] + wx, py_[i] + wy,
                                [&](std::size_t j) {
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
        if (restarting_[j] != 0 && j < i) {
            continue;
        }
        add_pair(std::min(i32, j), std::max(i32, j));
    }
}

void EventSearch::add_pair(std::uint32_t lo, std::uint32_t hi) {
    const double bound =
        kind_[lo] == Kind::wild || kind_[hi] == Kind::wild ? always : pair_bound(lo, hi);
    pair_new_.push_back(
        PairRec{lo, hi, bound, epoch_[lo], epoch_[hi], 0, 0, Known::no, 0.0f, Vec{0, 0}});
}

void EventSearch::pair_all(std::size_t n) {
    // Every body started at once: the pairs whose boxes meet, by sorting the
    // boxes by their left edges and holding each against those that start
    // before its right edge ends (with room for the rounding of the edges, so
    // that boxes_meet alone decides). A wild body pairs with every body.
    order_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (kind_[i] == Kind::wild) {
            for (std::size_t j = 0; j < n; ++j) {
                if (j != i && (kind_[j] != Kind::wild || j > i)) {
                    add_pair(static_cast<std::uint32_t>(std::min(i, j)),
                             static_cast<std::uint32_t>(std::max(i, j)));
                }
            }
        } else {
            order_.push_back(static_cast<std::uint32_t>(i));
        }
    }
    const auto left = [&](std::uint32_t a) { return px_[a] - (phx_[a] + reach_[a]); };
    std::sort(order_.begin(), order_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return left(a) < left(b); });
    for (std::size_t p = 0; p < order_.size(); ++p) {
        const std::uint32_t a = order_[p];
        const double right = px_[a] + (phx_[a] + reach_[a]);
        const double end = right + 1e-9 * (std::fabs(right) + std::fabs(px_[a]) + 1.0);
        for (std::size_t q = p + 1; q < order_.size(); ++q) {
            const std::uint32_t b = order_[q];
            if (left(b) > end) {
                break;
            }
            if (boxes_meet(a, b)) {
                add_pair(std::min(a, b), std::max(a, b));
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Keeping the pairs in the order of their events.

namespace {

// The records of `old` that are not dropped, merged with the new ones (both
// in order) into `out`.
template <class Rec, class Dropped, class Before>
void merge_in_order(const std::vector<Rec>& old, const std::vector<Rec>& fresh,
                    std::vector<Rec>& out, Dropped dropped, Before before) {
    out.clear();
    auto nw = fresh.begin();
    for (const Rec& r : old) {
        if (dropped(r)) {
            continue;
        }
        for (; nw != fresh.end() && before(*nw, r); ++nw) {
            out.push_back(*nw);
        }
        out.push_back(r);
    }
    out.insert(out.end(), nw, fresh.end());
}

}  // namespace

void EventSearch::merge_records() {
    // The new static pairs come body by body, each body's in static order;
    // the new body pairs in any order.
    std::sort(pair_new_.begin(), pair_new_.end(), [](const PairRec& a, const PairRec& b) {
        return a.i != b.i ? a.i < b.i : a.j < b.j;
    });
    merge_in_order(
        static_recs_, static_new_, static_merged_,
        [&](const StaticRec& r) { return restarting_[r.i] != 0; },
        [](const StaticRec& a, const StaticRec& b) { return a.i != b.i ? a.i < b.i : a.s < b.s; });
    merge_in_order(
        pair_recs_, pair_new_, pair_merged_,
        [&](const PairRec& r) { return restarting_[r.i] != 0 || restarting_[r.j] != 0; },
        [](const PairRec& a, const PairRec& b) { return a.i != b.i ? a.i < b.i : a.j < b.j; });
    static_recs_.swap(static_merged_);
    pair_recs_.swap(pair_merged_);
    merged_ = true;
    index_valid_ = false;
    fast_ok_ = false;
    static_new_.clear();
    pair_new_.clear();
}

// ---------------------------------------------------------------------------
// The exact tests of one pair: the span decides the reach test and the time
// limit; the sweep and the approach test are carried while the bits stay.

void EventSearch::refresh(StaticRec& r) const {
    if (r.ei != epoch_[r.i]) {
        // The body turned inside its box: the pair stays, its bound is new.
        r.ei = epoch_[r.i];
        r.bound = always_static(r.i, r.s) ? always : static_bound(r.i, r.s);
    }
}

void EventSearch::refresh(PairRec& r) const {
    if (r.ei != epoch_[r.i] || r.ej != epoch_[r.j]) {
        r.ei = epoch_[r.i];
        r.ej = epoch_[r.j];
        r.bound =
            kind_[r.i] == Kind::wild || kind_[r.j] == Kind::wild ? always : pair_bound(r.i, r.j);
    }
}

bool EventSearch::static_event(StaticRec& r, float span, const std::vector<Body>& bodies) {
    const bool known = r.known != Known::no && r.vi == version_[r.i];
    if (known && r.known == Known::dead) {
        return false;
    }
    const Body& b = bodies[r.i];
    const StaticBody& s = statics_[r.s];
    // can_reach, on the radii kept of both shapes.
    if (!reaches(len(b.vel), span, len(b.pos - s.pos), fradius_[r.i], sradius_[r.s])) {
        return false;
    }
    if (!known) {
        ++counts_.static_sweeps;
        const std::optional<Hit> hit = sweep(s, b);
        r.vi = version_[r.i];
        if (hit && detail::approaches(b.vel, hit->normal)) {
            r.known = Known::live;
            r.hit = *hit;
        } else {
            r.known = Known::dead;
        }
    }
    return r.known == Known::live && span >= r.hit.t;
}

bool EventSearch::pair_event(PairRec& r, float span, const std::vector<Body>& bodies) {
    const bool known = r.known != Known::no && r.vi == version_[r.i] && r.vj == version_[r.j];
    if (known && r.known == Known::dead) {
        return false;
    }
    const Body& a = bodies[r.i];
    const Body& b = bodies[r.j];
    // can_meet, on the radii kept of both shapes.
    if (!reaches(len(a.vel - b.vel), span, len(a.pos - b.pos), fradius_[r.i], fradius_[r.j])) {
        return false;
    }
    if (!known) {
        ++counts_.pair_sweeps;
        const std::optional<PairHit> hit = sweep_pair(a, b);
        r.vi = version_[r.i];
        r.vj = version_[r.j];
        if (hit && detail::approaches(a.vel - b.vel, hit->normal)) {
            r.known = Known::live;
            r.t = hit->t;
            r.normal = hit->normal;
        } else {
            r.known = Known::dead;
        }
    }
    return r.known == Known::live && span >= r.t;
}

// ---------------------------------------------------------------------------
// The searches.

void EventSearch::advanced(float t, float time_left) {
    if (!(t >= 0.0f)) {
        ready_ = false;  // the boxes hold the paths forward in time only
        return;
    }
    now_ += static_cast<double>(t);
    fast_ok_ = false;
    time_left_ = time_left;
    time_left_known_ = true;
    if (!ready_) {
        return;
    }
    for (std::size_t i = 0; i < expect_.size(); ++i) {
        // The very move of the caller; it changes the position only.
        Body& e = expect_[i];
        const Vec p = move(t, e).pos;
        if (bits(p.x) != bits(e.pos.x) || bits(p.y) != bits(e.pos.y)) {
            e.pos = p;
            ++version_[i];
        }
        ++moves_[i];
    }
    compare_all_ = true;
}

void EventSearch::check(std::size_t i, const Body& b, double until) {
    if (restarting_[i] == 0 &&
        (!same_bits(b, expect_[i]) || until_[i] < until || moves_[i] > max_moves)) {
        restarting_[i] = 1;
        restart_.push_back(static_cast<std::uint32_t>(i));
    }
}

bool EventSearch::update(float span, const std::vector<Body>& bodies,
                         const std::vector<std::uint32_t>* written) {
    const std::size_t n = bodies.size();
    if (n < all_pairs_below_ || n == 0 || std::isnan(span) ||
        !(static_cast<double>(span) <= tame_limit)) {
        // What was written before this search is not looked at now, so the
        // next search compares every body.
        compare_all_ = true;
        return false;
    }
    if (!statics_bound_) {
        bind_statics();
    }
    const double s = static_cast<double>(span);
    // The time left in the step, or the span if longer, and one moment more:
    // the contact passes search within same_time after the loop's search.
    const double left = time_left_known_ ? static_cast<double>(time_left_) : s;
    horizon_ =
        (std::max(std::max(left, s), 0.0) + static_cast<double>(same_time)) * (1.0 + horizon_slack);
    if (!(horizon_ <= tame_limit)) {
        horizon_ = std::max(s, 0.0) + static_cast<double>(same_time);
    }
    const double until = limit_at(now_, std::max(s, 0.0));
    if (!ready_ || n != expect_.size()) {
        rebuild(bodies);
        compare_all_ = false;
        return true;
    }
    restart_.clear();
    if (written == nullptr || compare_all_ || until > min_until_) {
        min_until_ = never;
        for (std::size_t i = 0; i < n; ++i) {
            check(i, bodies[i], until);
        }
    } else {
        for (const std::uint32_t i : *written) {
            if (i < n) {
                check(i, bodies[i], until);
            }
        }
    }
    compare_all_ = false;
    counts_.restarted += restart_.size();
    // A body whose new path stays inside its box keeps its box and its
    // pairs, which only get new bounds; the others are paired afresh.
    light_.clear();
    std::size_t moved_out = 0;
    for (const std::uint32_t i : restart_) {
        start(i, bodies[i]);
        if (holds(i, path_box(i, bodies[i], false))) {
            restarting_[i] = 0;
            relight_[i] = 1;
            light_.push_back(i);
        } else {
            ++moved_out;
        }
    }
    if (2 * moved_out > n) {
        for (const std::uint32_t i : restart_) {
            restarting_[i] = 0;
            relight_[i] = 0;
        }
        rebuild(bodies);
        return true;
    }
    if (moved_out > 0) {
        // Paired in index order, so that the new static pairs come in the
        // order of their events.
        std::sort(restart_.begin(), restart_.end());
        for (const std::uint32_t i : restart_) {
            if (restarting_[i] == 0) {
                continue;
            }
            const Kind old = kind_[i];
            const PathBox box = path_box(i, bodies[i], true);
            set_box(i, box);
            const Kind kind = !box.tame                                           ? Kind::wild
                              : std::max(box.hx, box.hy) + box.reach > big_above_ ? Kind::big
                                                                                  : Kind::grid;
            kind_[i] = old;
            keep(i, kind);
        }
        for (const std::uint32_t i : restart_) {
            if (restarting_[i] != 0) {
                pair_up(i, bodies, true);
            }
        }
        merge_records();
        for (const std::uint32_t i : restart_) {
            restarting_[i] = 0;
        }
    }
    for (const std::uint32_t i : light_) {
        relight_[i] = 0;
    }
    if (min_until_ == never) {
        for (std::size_t i = 0; i < n; ++i) {
            min_until_ = std::min(min_until_, until_[i]);
        }
    } else {
        for (const std::uint32_t i : restart_) {
            min_until_ = std::min(min_until_, until_[i]);
        }
    }
    return true;
}

void EventSearch::events(float span, const std::vector<Body>& bodies, std::vector<Event>& out) {
    search(span, bodies, nullptr, out);
}

void EventSearch::events(float span, const std::vector<Body>& bodies, std::vector<Event>& out,
                         const std::vector<std::uint32_t>& written) {
    search(span, bodies, &written, out);
}

// The one place that decides the order of the events: the static events by
// body, then by the static body's place in its list; then the pair events by
// first and then second index.
void EventSearch::index_records() {
    const std::size_t n = expect_.size();
    index_valid_ = true;
    static_first_.assign(n + 1, 0);
    pair_first_.assign(n + 1, 0);
    pair_j_first_.assign(n + 1, 0);
    for (const StaticRec& r : static_recs_) {
        ++static_first_[r.i + 1];
    }
    for (const PairRec& r : pair_recs_) {
        ++pair_first_[r.i + 1];
        ++pair_j_first_[r.j + 1];
    }
    for (std::size_t i = 0; i < n; ++i) {
        static_first_[i + 1] += static_first_[i];
        pair_first_[i + 1] += pair_first_[i];
        pair_j_first_[i + 1] += pair_j_first_[i];
    }
    pair_j_pos_.resize(pair_recs_.size());
    cand_.assign(pair_j_first_.begin(), pair_j_first_.end() - 1);  // next free slot per body
    for (std::size_t k = 0; k < pair_recs_.size(); ++k) {
        pair_j_pos_[cand_[pair_recs_[k].j]++] = static_cast<std::uint32_t>(k);
    }
    seen_static_.assign(static_recs_.size(), 0);
    seen_pair_.assign(pair_recs_.size(), 0);
    stamp_ = 0;
}

// The one place that decides the order of the events: the static events by
// body, then by the static body's place in its list; then the pair events by
// first and then second index. Both lists of records keep that order.
void EventSearch::search(float span, const std::vector<Body>& bodies,
                         const std::vector<std::uint32_t>* written, std::vector<Event>& out) {
    ++counts_.searches;
    out.clear();
    merged_ = false;
    if (!update(span, bodies, written)) {
        if (!std::isnan(span)) {  // NaN: speed * span + touch_eps fails every reach test
            in_place::events_all_pairs(span, statics_, bodies, out);
        }
        return;
    }
    const double s = static_cast<double>(span);
    const double limit = limit_at(now_, s);
    const auto emit_static = [&](const StaticRec& r) {
        out.push_back(StaticEvent{static_cast<std::int64_t>(r.i), r.hit, statics_[r.s]});
    };
    const auto emit_pair = [&](const PairRec& r) {
        out.push_back(PairEvent{static_cast<std::int64_t>(r.i), static_cast<std::int64_t>(r.j), r.t,
                                r.normal});
    };
    if (fast_ok_ && !merged_ && limit <= done_limit_) {
        // Nothing moved and no pair was added since a search that tested
        // every pair within a limit at least this one's: only the pairs of
        // the bodies that changed since, and those known to be live, can
        // give events now.
        if (!index_valid_) {
            index_records();
        }
        if (++stamp_ == 0) {
            std::fill(seen_static_.begin(), seen_static_.end(), 0);
            std::fill(seen_pair_.begin(), seen_pair_.end(), 0);
            stamp_ = 1;
        }
        look_static_.clear();
        look_pair_.clear();
        const auto look_s = [&](std::uint32_t k) {
            if (seen_static_[k] != stamp_) {
                seen_static_[k] = stamp_;
                look_static_.push_back(k);
            }
        };
        const auto look_p = [&](std::uint32_t k) {
            if (seen_pair_[k] != stamp_) {
                seen_pair_[k] = stamp_;
                look_pair_.push_back(k);
            }
        };
        for (const std::uint32_t k : live_static_) {
            look_s(k);
        }
        for (const std::uint32_t k : live_pair_) {
            look_p(k);
        }
        for (const std::uint32_t i : restart_) {
            for (std::uint32_t k = static_first_[i]; k < static_first_[i + 1]; ++k) {
                look_s(k);
            }
            for (std::uint32_t k = pair_first_[i]; k < pair_first_[i + 1]; ++k) {
                look_p(k);
            }
            for (std::uint32_t q = pair_j_first_[i]; q < pair_j_first_[i + 1]; ++q) {
                look_p(pair_j_pos_[q]);
            }
        }
        counts_.looked += look_static_.size() + look_pair_.size();
        // The events in their order: the records are, so their places are.
        live_static_.clear();
        live_pair_.clear();
        fired_static_.clear();
        fired_pair_.clear();
        // A bound found before its body turned is not trusted, nor found
        // again here: the exact tests decide such a pair at once, for about
        // the cost of its bound, and the bound waits for a search that
        // looks ahead in time.
        for (const std::uint32_t k : look_static_) {
            StaticRec& r = static_recs_[k];
            const bool stale = r.ei != epoch_[r.i];
            if ((stale || r.bound <= limit) && static_event(r, span, bodies)) {
                fired_static_.push_back(k);
            }
            if (r.known == Known::live && r.vi == version_[r.i]) {
                live_static_.push_back(k);
            }
        }
        for (const std::uint32_t k : look_pair_) {
            PairRec& r = pair_recs_[k];
            const bool stale = r.ei != epoch_[r.i] || r.ej != epoch_[r.j];
            if ((stale || r.bound <= limit) && pair_event(r, span, bodies)) {
                fired_pair_.push_back(k);
            }
            if (r.known == Known::live && r.vi == version_[r.i] && r.vj == version_[r.j]) {
                live_pair_.push_back(k);
            }
        }
        std::sort(fired_static_.begin(), fired_static_.end());
        std::sort(fired_pair_.begin(), fired_pair_.end());
        for (const std::uint32_t k : fired_static_) {
            emit_static(static_recs_[k]);
        }
        for (const std::uint32_t k : fired_pair_) {
            emit_pair(pair_recs_[k]);
        }
        done_limit_ = std::min(done_limit_, limit);
        return;
    }
    ++counts_.scans;
    counts_.looked += static_recs_.size() + pair_recs_.size();
    live_static_.clear();
    live_pair_.clear();
    for (std::size_t k = 0; k < static_recs_.size(); ++k) {
        StaticRec& r = static_recs_[k];
        refresh(r);
        if (r.bound <= limit) {
            if (static_event(r, span, bodies)) {
                emit_static(r);
            }
            if (r.known == Known::live && r.vi == version_[r.i]) {
                live_static_.push_back(static_cast<std::uint32_t>(k));
            }
        }
    }
    for (std::size_t k = 0; k < pair_recs_.size(); ++k) {
        PairRec& r = pair_recs_[k];
        refresh(r);
        if (r.bound <= limit) {
            if (pair_event(r, span, bodies)) {
                emit_pair(r);
            }
            if (r.known == Known::live && r.vi == version_[r.i] && r.vj == version_[r.j]) {
                live_pair_.push_back(static_cast<std::uint32_t>(k));
            }
        }
    }
    fast_ok_ = true;
    done_limit_ = limit;
}

std::optional<Event> EventSearch::earliest(float span, const std::vector<Body>& bodies,
                                           const std::vector<std::uint32_t>* written) {
    ++counts_.searches;
    // It tests only some pairs, so the next search looks at all again.
    fast_ok_ = false;
    if (!update(span, bodies, written)) {
        if (std::isnan(span)) {
            return std::nullopt;
        }
        std::vector<Event> all;
        in_place::events_all_pairs(span, statics_, bodies, all);
        return physics2d::earliest(all);
    }
    const double s = static_cast<double>(span);
    const double limit = limit_at(now_, s);
    // The best so far: its time and its place in the order of the events
    // (static records first, both lists in order).
    bool found = false;
    float best_t = 0;
    std::size_t best = 0;
    const std::size_t statics_end = static_recs_.size();
    const auto offer = [&](std::size_t k, float t) {
        if (!found || best_t > t || (!(t > best_t) && k < best)) {
            found = true;
            best_t = t;
            best = k;
        }
    };
    // What is known decides at once; the rest waits, by bound.
    ++counts_.scans;
    counts_.looked += static_recs_.size() + pair_recs_.size();
    pending_.clear();
    for (std::size_t k = 0; k < static_recs_.size(); ++k) {
        StaticRec& r = static_recs_[k];
        refresh(r);
        if (!(r.bound <= limit)) {
            continue;
        }
        if (r.known != Known::no && r.vi == version_[r.i]) {
            if (static_event(r, span, bodies)) {
                offer(k, r.hit.t);
            }
        } else {
            pending_.push_back(static_cast<std::uint32_t>(k));
        }
    }
    for (std::size_t k = 0; k < pair_recs_.size(); ++k) {
        PairRec& r = pair_recs_[k];
        refresh(r);
        if (!(r.bound <= limit)) {
            continue;
        }
        if (r.known != Known::no && r.vi == version_[r.i] && r.vj == version_[r.j]) {
            if (pair_event(r, span, bodies)) {
                offer(statics_end + k, r.t);
            }
        } else {
            pending_.push_back(static_cast<std::uint32_t>(statics_end + k));
        }
    }
    const auto bound_of = [&](std::uint32_t k) {
        return k < statics_end ? static_recs_[k].bound : pair_recs_[k - statics_end].bound;
    };
    // Ordering by bound pays where it lets most of the pending pairs go
    // untested: when nearly all are near (a crowd, or just after the bodies
    // were started), they are all tested, in list order, as a plain search.
    const bool by_bound = 4 * pending_.size() < 3 * (static_recs_.size() + pair_recs_.size());
    if (by_bound) {
        std::sort(pending_.begin(), pending_.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return bound_of(a) < bound_of(b); });
    }
    for (const std::uint32_t k : pending_) {
        // Beyond the best time, a pair can neither be earlier nor tie.
        if (by_bound && found) {
            if (bound_of(k) > limit_at(now_, static_cast<double>(best_t))) {
                break;
            }
        }
        if (k < statics_end) {
            StaticRec& r = static_recs_[k];
            if (static_event(r, span, bodies)) {
                offer(k, r.hit.t);
            }
        } else {
            PairRec& r = pair_recs_[k - statics_end];
            if (pair_event(r, span, bodies)) {
                offer(k, r.t);
            }
        }
    }
    if (!found) {
        return std::nullopt;
    }
    if (best < statics_end) {
        const StaticRec& r = static_recs_[best];
        return StaticEvent{static_cast<std::int64_t>(r.i), r.hit, statics_[r.s]};
    }
    const PairRec& r = pair_recs_[best - statics_end];
    return PairEvent{static_cast<std::int64_t>(r.i), static_cast<std::int64_t>(r.j), r.t, r.normal};
}

}  // namespace physics2d
