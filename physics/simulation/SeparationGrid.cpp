#include "physics/simulation/SeparationGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "physics/simulation/Boxes.h"
#include "physics/simulation/SameBits.h"
#include "physics/simulation/Separation.h"

namespace physics2d {

namespace {

using namespace boxes;

// Cells of this many level reaches: a walk (a body's reach, the level's reach
// and the slack on each side) spans two or three cells a side.
constexpr double cell_reaches = 3.0;

// A pass marks the rows near its recent bodies when at most one body in this
// many is recent.
constexpr std::size_t mark_ratio = 4;

// A row's body may move this many reaches of its level from where its
// candidates were gathered before they are gathered again.
constexpr double slack_reaches = 0.5;

std::uint64_t pos_bits(Vec p) { return std::bit_cast<std::uint64_t>(p); }

}  // namespace

// ---------------------------------------------------------------------------
// Sizes and levels: taken once for as long as the shapes stay.

bool SeparationGrid::carries_to(const std::vector<Body>& bodies) const {
    const std::size_t n = bodies.size();
    if (!carries_ || n != shape_.size() || pass_ + 2 > std::numeric_limits<Clock>::max() / span_) {
        return false;
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (!same_bits(bodies[k].shape, shape_[k])) {
            return false;
        }
    }
    return true;
}

void SeparationGrid::size_up(const std::vector<Body>& bodies) {
    const std::size_t n = bodies.size();
    shape_.resize(n);
    box_.resize(n);
    level_.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        shape_[k] = bodies[k].shape;
        // A push-out needs |dx| below hw + r of the pair's Minkowski sum,
        // which is the sum of the two shapes' own half widths (and so for y).
        const Half h = body_half_extents(bodies[k].shape);
        box_[k].hx = grown(h.x);
        box_[k].hy = grown(h.y);
    }
    const auto extent = [&](std::size_t k) { return std::max(box_[k].hx, box_[k].hy); };
    const auto tame_size = [&](std::size_t k) {
        return box_[k].hx <= tame_limit && box_[k].hy <= tame_limit;  // false for NaN
    };
    const SizeClasses classes(SizeClasses::typical(
        n,
        [&](std::size_t k) {
            return tame_size(k) ? extent(k) : std::numeric_limits<double>::infinity();
        },
        sample_));
    std::size_t used = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t c = tame_size(k) ? classes.of(extent(k)) : wild_size;
        level_[k] = static_cast<std::uint8_t>(c);
        if (c < SizeClasses::count) {
            used = std::max(used, c + 1);
        }
    }
    levels_.resize(used);
    for (Level& level : levels_) {
        level.reach = 0;
        level.members.clear();
    }
    for (std::size_t k = 0; k < n; ++k) {
        if (level_[k] < used) {
            Level& level = levels_[level_[k]];
            level.reach = std::max(level.reach, extent(k));
            level.members.push_back(static_cast<std::uint32_t>(k));
        }
    }
    kind_.resize(n);
    cand_.resize(n);
    last_pos_.resize(n);
    // Before every moment of the first pass: nothing is carried into it.
    touched_.assign(n, -1);
    pass_ = 0;
    // The clock counts n * n + 1 moments a pass; with fewer bodies than
    // 2^31 it cannot overflow before carries_to starts afresh.
    span_ = n < (std::size_t{1} << 31) ? static_cast<Clock>(n * n + 1)
                                       : std::numeric_limits<Clock>::max();
}

// ---------------------------------------------------------------------------
// Where a body is kept.

SeparationGrid::Kind SeparationGrid::kind_at(std::size_t k) const {
    if (level_[k] == wild_size || !(tame(box_[k].x) && tame(box_[k].y))) {
        return Kind::wild;
    }
    return level_[k] < levels_.size() ? Kind::grid : Kind::big;
}

void SeparationGrid::place(std::size_t k, Vec p) {
    box_[k].x = static_cast<double>(p.x);
    box_[k].y = static_cast<double>(p.y);
}

void SeparationGrid::file(std::size_t k) {
    const Kind kind = kind_at(k);
    kind_[k] = kind;
    if (kind == Kind::grid) {
        levels_[level_[k]].grid.file(k, box_[k].x, box_[k].y);
    } else {
        (kind == Kind::big ? big_ : wild_).add(k);
    }
}

void SeparationGrid::unfile(std::size_t k) {
    if (kind_[k] == Kind::grid) {
        levels_[level_[k]].grid.unfile(k);
    }
}

void SeparationGrid::refile(std::size_t k, Vec p) {
    place(k, p);
    if (kind_[k] == Kind::grid) {
        if (kind_at(k) == Kind::grid && levels_[level_[k]].grid.in_cell(k, box_[k].x, box_[k].y)) {
            return;
        }
        levels_[level_[k]].grid.unfile(k);
    }
    file(k);
}

// ---------------------------------------------------------------------------
// The separation pass.

void SeparationGrid::begin_pass(const std::vector<Body>& bodies) {
    const std::size_t n = bodies.size();
    if (carries_to(bodies)) {
        ++pass_;
        // A body moved since the last pass has moved after every pair of it.
        const Clock between = (pass_ - 1) * span_ + static_cast<Clock>(n * n);
        for (std::size_t k = 0; k < n; ++k) {
            if (pos_bits(bodies[k].pos) != last_pos_[k]) {
                touched_[k] = between;
                if (filed_all_) {
                    refile(k, bodies[k].pos);
                }
            }
        }
    } else {
        size_up(bodies);
        filed_all_ = false;
    }
    if (!filed_all_) {
        for (Level& level : levels_) {
            level.grid.reset(n, level.reach > 0 ? cell_reaches * level.reach : 1.0);
        }
        big_.clear(n);
        wild_.clear(n);
        for (std::size_t k = 0; k < n; ++k) {
            place(k, bodies[k].pos);
            file(k);
        }
    }
    choose_marking();
    // A pass that looks at most rows unfiles each body at its row, so that
    // the walks of the later rows meet only later bodies; one that skips most
    // rows keeps every body filed for the next pass, which then re-files only
    // the moved bodies.
    filed_all_ = marking_;
}

void SeparationGrid::choose_marking() {
    const std::size_t n = box_.size();
    marked_.assign(n, 0);
    marking_ = false;
    if (pass_ == 0) {
        return;
    }
    // The bodies moved or found overlapping since the pass before began: only
    // pairs with one of them can need a test.
    recent_.clear();
    const Clock since = (pass_ - 1) * span_;
    for (std::size_t k = 0; k < n; ++k) {
        if (touched_[k] >= since) {
            if (kind_[k] == Kind::wild) {
                return;  // it may overlap anything
            }
            recent_.push_back(static_cast<std::uint32_t>(k));
        }
    }
    // Marking costs a lookup per recent body; it pays when it spares most
    // rows theirs.
    if (recent_.size() * mark_ratio > n) {
        return;
    }
    marking_ = true;
    for (const std::uint32_t k : recent_) {
        mark_near(k, 0);
    }
}

bool SeparationGrid::separate_objects(std::vector<Body>& bodies) {
    const std::size_t n = bodies.size();
    if (n < all_pairs_below_ || n < 2) {
        carries_ = false;
        return in_place::separate_objects_all_pairs(bodies);
    }
    begin_pass(bodies);
    // Set again once the pass is whole: a pass cut short carries nothing.
    carries_ = false;
    bool changed = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        changed = separate_row(bodies, i) || changed;
    }
    for (std::size_t k = 0; k < n; ++k) {
        last_pos_[k] = pos_bits(bodies[k].pos);
    }
    carries_ = true;
    return changed;
}

bool SeparationGrid::separate_row(std::vector<Body>& bodies, std::size_t i) {
    const auto n = static_cast<Clock>(bodies.size());
    // No later row of this pass pairs with body i.
    if (!filed_all_) {
        unfile(i);
    }
    // Pair (i, j) of this pass is at now + j; of the pass before, at
    // now + j - span_.
    const Clock now = pass_ * span_ + static_cast<Clock>(i) * n;
    const Clock before = now - span_;
    // A quiet row: body i has not moved since before the pass before reached
    // its first pair, so only later bodies that moved since (the recent ones)
    // can make one of its pairs overlap. Each of them has marked the rows of
    // the bodies its box met where it has been since this pass began, and
    // body i has been where it is all along: an unmarked row has no pair to
    // test.
    if (marking_ && kind_[i] == Kind::grid && marked_[i] == 0 &&
        touched_[i] < before + static_cast<Clock>(i) + 1) {
        return false;
    }
    gather(i);
    bool changed = false;
    std::size_t c = 0;
    while (c < cands_) {
        const std::size_t j = cand_[c];
        ++c;
        const Clock last_test = before + static_cast<Clock>(j);
        // The pass before tested this pair (exactly, or by a bound that shows
        // the exact test fails) and found it apart. If neither body has moved
        // since, the exact test, a pure function of their shapes and position
        // bits, finds it apart again.
        if (pass_ > 0 && touched_[i] < last_test && touched_[j] < last_test) {
            continue;
        }
        // The gathering's box test where the bodies are now, for the pairs
        // that the slack let in.
        if (kind_[i] != Kind::wild && kind_[j] != Kind::wild && !meets(box_[i], box_[j], 0.0)) {
            continue;
        }
        Outcome outcome = Outcome::apart;
        if (kind_[i] == Kind::wild || kind_[j] == Kind::wild) {
            outcome = separate_wild(bodies, i, j);
        } else if (detail::separate_at(bodies, i, j)) {
            outcome = Outcome::changed;
        }
        if (outcome == Outcome::apart) {
            continue;
        }
        touched_[i] = now + static_cast<Clock>(j);
        touched_[j] = now + static_cast<Clock>(j);
        // A push that left the bits as they were leaves the boxes and places.
        if (outcome == Outcome::changed) {
            changed = true;
            if (filed_all_) {
                refile(i, bodies[i].pos);
            } else {
                place(i, bodies[i].pos);
                kind_[i] = kind_at(i);
            }
            refile(j, bodies[j].pos);
        }
        if (marking_) {
            if (kind_[j] == Kind::wild) {
                marking_ = false;
            } else {
                mark_near(j, i + 1);
            }
        }
        // The later bodies have not moved since the gathering; while body i
        // stays within the slack of where it was then, the candidates hold.
        // Beyond it (or at NaN, or out of tame range) they are gathered again.
        if (!gathered_all_ &&
            (kind_[i] == Kind::wild || !(std::fabs(box_[i].x - query_.x) <= slack_ &&
                                         std::fabs(box_[i].y - query_.y) <= slack_))) {
            gather(i);
            c = static_cast<std::size_t>(std::upper_bound(cand_.data(), cand_.data() + cands_, j) -
                                         cand_.data());
        }
    }
    return changed;
}

SeparationGrid::Outcome SeparationGrid::separate_wild(std::vector<Body>& bodies, std::size_t i,
                                                      std::size_t j) {
    constexpr std::uint32_t window = 256;
    if (++wild_pairs_ == window) {
        looking_up_ = 4 * found_ >= looked_up_;
        wild_pairs_ = 0;
        looked_up_ = 0;
        found_ = 0;
    }
    if (!looking_up_ && wild_pairs_ % 16 != 0) {
        return detail::separate_at(bodies, i, j) ? Outcome::changed : Outcome::apart;
    }
    ++looked_up_;
    const std::size_t kept = std::min(unmoved_kept_, unmoved_.size());
    for (std::size_t k = 0; k < kept; ++k) {
        if (same_bits(unmoved_[k].b, bodies[j]) && same_bits(unmoved_[k].a, bodies[i])) {
            ++found_;
            return Outcome::same;
        }
    }
    const Body a = bodies[i];
    const Body b = bodies[j];
    if (!detail::separate_at(bodies, i, j)) {
        return Outcome::apart;
    }
    if (!same_bits(a, bodies[i]) || !same_bits(b, bodies[j])) {
        return Outcome::changed;
    }
    unmoved_[unmoved_kept_ % unmoved_.size()] = Pair{a, b};
    ++unmoved_kept_;
    return Outcome::same;
}

void SeparationGrid::gather(std::size_t i) {
    const std::size_t n = box_.size();
    // cand_ has room for every body: each is found at most once.
    std::uint32_t* const out = cand_.data();
    std::size_t count = 0;
    query_ = box_[i];
    gathered_all_ = kind_[i] == Kind::wild;
    if (gathered_all_) {
        for (std::size_t j = i + 1; j < n; ++j) {
            out[count++] = static_cast<std::uint32_t>(j);
        }
        cands_ = count;
        return;
    }
    if (kind_[i] == Kind::big) {
        slack_ = slack_reaches * std::max(query_.hx, query_.hy);
        for (std::size_t j = i + 1; j < n; ++j) {
            out[count] = static_cast<std::uint32_t>(j);
            count +=
                static_cast<std::size_t>(kind_[j] == Kind::wild || meets(query_, box_[j], slack_));
        }
        cands_ = count;
        return;
    }
    slack_ = slack_reaches * levels_[level_[i]].reach;
    // Written always, kept by the test: no branch on it.
    for_each_filed_near(query_, slack_, i + 1, [&](std::size_t j, bool near) {
        out[count] = static_cast<std::uint32_t>(j);
        count += static_cast<std::size_t>(near);
    });
    for (const std::uint32_t j : big_.items) {
        if (j > i && kind_[j] == Kind::big && meets(query_, box_[j], slack_)) {
            out[count++] = j;
        }
    }
    for (const std::uint32_t j : wild_.items) {
        if (j > i && kind_[j] == Kind::wild) {
            out[count++] = j;
        }
    }
    cands_ = count;
    std::sort(out, out + count);
}

template <class F>
void SeparationGrid::for_each_filed_near(const Box q, double slack, std::size_t from, F f) const {
    // q by value: the compiler then keeps it in registers while f writes.
    for (const Level& level : levels_) {
        if (level.members.empty()) {
            continue;
        }
        const double wx = q.hx + level.reach + slack;
        const double wy = q.hy + level.reach + slack;
        const double x0 = q.x - wx;
        const double x1 = q.x + wx;
        const double y0 = q.y - wy;
        const double y1 = q.y + wy;
        const HashGrid& grid = level.grid;
        const double cells = (static_cast<double>(grid.cell_of(x1) - grid.cell_of(x0)) + 1.0) *
                             (static_cast<double>(grid.cell_of(y1) - grid.cell_of(y0)) + 1.0);
        if (cells > static_cast<double>(level.members.size())) {
            // A box far larger than the level's cells: its members one by one.
            for (const std::uint32_t j : level.members) {
                if (j >= from && kind_[j] == Kind::grid) {
                    f(j, meets(q, box_[j], slack));
                }
            }
            continue;
        }
        grid.for_each_near(x0, y0, x1, y1,
                           [&](std::size_t j) { f(j, j >= from && meets(q, box_[j], slack)); });
    }
}

void SeparationGrid::mark_near(std::size_t j, std::size_t from) {
    for_each_filed_near(box_[j], 0.0, from, [&](std::size_t k, bool near) {
        if (near && k < j) {
            marked_[k] = 1;
        }
    });
}

std::vector<Body> separate_objects(const std::vector<Body>& bodies) {
    std::vector<Body> out = bodies;
    SeparationGrid grid;
    grid.separate_objects(out);
    return out;
}

}  // namespace physics2d
