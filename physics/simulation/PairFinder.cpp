/*
 * Decides which pairs have a record, in two ways: pair_all builds the records of every body at
 * once with a sorted sweep, and pair_up revises those of one body by marking what it has and what
 * it should have. For pair_up, other bodies are found in the grid or, if wild, in a separate list;
 * file keeps both, so a body must be filed by its present box before others can find it there.
 * Static bodies come from static_candidates either way.
 */
#include "physics/simulation/PairFinder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/simulation/PathBounds.h"

namespace physics2d {

namespace {

constexpr std::uint32_t none = PairRecords::none;

}  // namespace

void PairFinder::reset(std::size_t bodies, std::size_t statics, double typical) {
    grid_.reset(bodies, typical);
    wild_.clear();
    wild_at_.assign(bodies, none);
    stamp_ = 0;
    seen_body_.assign(bodies, 0);
    seen_static_.assign(statics, 0);
}

void PairFinder::file(std::uint32_t i, const BodyPaths& tracks) {
    if (grid_.filed(i)) {
        grid_.unfile(i);
    }
    const bool everyone = tracks.wild(i) && !tracks.reachless(i);
    if (everyone && wild_at_[i] == none) {
        wild_at_[i] = static_cast<std::uint32_t>(wild_.size());
        wild_.push_back(i);
    } else if (!everyone && wild_at_[i] != none) {
        // The last entry fills the gap. If i is itself the last, both assignments change nothing
        // and the final none still takes it out.
        const std::uint32_t last = wild_.back();
        wild_[wild_at_[i]] = last;
        wild_at_[last] = wild_at_[i];
        wild_.pop_back();
        wild_at_[i] = none;
    }
    // A wild body stays out of the grid: pair_up meets it through wild_, or nowhere if it is
    // reachless.
    if (!tracks.wild(i)) {
        const paths::PathBox& box = tracks.box(i);
        const boxes::Half& ext = tracks.ext(i);
        grid_.file(i, box.cx, box.cy, ext.x, ext.y);
    }
}

bool PairFinder::always(std::uint32_t i, std::uint32_t s, const BodyPaths& tracks,
                        const StaticIndex& index) {
    if (tracks.wild(i) || index.wild(s)) {
        return true;
    }
    if (!tracks.is_box(i)) {
        return false;
    }
    const boxes::Half& own = tracks.own(i);
    // This sum must stay the one that static_candidates gives to thin_count; half extents 1 and
    // 0.5 make it 3.
    return index.thick_limit(s) <= 2.0 * (own.x + own.y);
}

void PairFinder::static_candidates(std::uint32_t i, const BodyPaths& tracks,
                                   const StaticIndex& index) {
    cand_.clear();
    if (tracks.reachless(i)) {
        return;
    }
    if (tracks.wild(i)) {
        for (std::size_t s = 0; s < index.size(); ++s) {
            if (!index.reachless(s)) {
                cand_.push_back(static_cast<std::uint32_t>(s));
            }
        }
        return;
    }
    const paths::PathBox& box = tracks.box(i);
    const boxes::Half& own = tracks.own(i);
    const paths::StaticQuery q = paths::static_query(box, own);
    index.query(box.cx, box.cy, q.hx, q.hy, order_, 0, q.grow);
    // The query only proposes static bodies: may_hit settles each one, except a wild one, which is
    // taken unless reachless.
    for (const std::uint32_t s : order_) {
        if (index.wild(s) ? !index.reachless(s)
                          : paths::may_hit(box, own, index.x(s), index.y(s), index.half_x(s),
                                           index.half_y(s))) {
            cand_.push_back(s);
        }
    }
    if (tracks.is_box(i)) {
        // Rotated boxes thin against their coordinates, wherever they are
        // (tame, so never reachless).
        const std::size_t thin = index.thin_count(2.0 * (own.x + own.y));
        // These may repeat bodies taken above; pair_up absorbs repeats by its marks, pair_all by
        // sorting and erasing them.
        for (std::size_t k = 0; k < thin; ++k) {
            cand_.push_back(index.thin(k));
        }
    }
}

void PairFinder::pair_up(std::uint32_t i, const BodyPaths& tracks, const StaticIndex& index,
                         PairRecords& records) {
    // Stamps tell the pairs that body i has (`had`), and those that its box
    // gives (`keep`); the first no longer given go, the others come.
    if (stamp_ > std::numeric_limits<std::uint32_t>::max() - 2) {
        // Each call takes two stamps, so the count restarts while both still fit. The marks must
        // be cleared with it, or an old mark could equal a new stamp; 0 is never handed out, so it
        // means unmarked.
        std::fill(seen_static_.begin(), seen_static_.end(), 0);
        std::fill(seen_body_.begin(), seen_body_.end(), 0);
        stamp_ = 0;
    }
    const std::uint32_t had = ++stamp_;
    const std::uint32_t keep = ++stamp_;
    const auto seen = [&](const PairRecords::Record& rec) -> std::uint32_t& {
        if (rec.with_static) {
            return seen_static_[rec.other];
        }
        return seen_body_[rec.i == i ? rec.other : rec.i];
    };
    records.for_each_of(i, [&](std::uint32_t r) { seen(records[r]) = had; });

    static_candidates(i, tracks, index);
    for (const std::uint32_t s : cand_) {
        std::uint32_t& mark = seen_static_[s];
        // With had = 5 and keep = 6, a mark of 5 is a pair already recorded, 6 a repeat within
        // this call, and anything else a new pair. The check is needed because add does not look
        // for an existing record.
        if (mark != had && mark != keep) {
            records.add(i, s, true);
        }
        mark = keep;
    }
    const auto offer = [&](std::uint32_t j) {
        if (j == i || tracks.reachless(j)) {
            return;
        }
        std::uint32_t& mark = seen_body_[j];
        if (mark != had && mark != keep) {
            // The lower index goes first, so a pair has one form whichever of its bodies is being
            // revised.
            records.add(std::min(i, j), std::max(i, j), false);
        }
        mark = keep;
    };
    if (tracks.reachless(i)) {
        // Paired with nothing: every record goes.
    } else if (tracks.wild(i)) {
        for (std::uint32_t j = 0; j < tracks.size(); ++j) {
            offer(j);
        }
    } else {
        const paths::PathBox& box = tracks.box(i);
        const boxes::Half& ext = tracks.ext(i);
        grid_.for_each_meeting(box.cx, box.cy, ext.x, ext.y,
                               [&](std::size_t j) { offer(static_cast<std::uint32_t>(j)); });
        for (const std::uint32_t j : wild_) {
            offer(j);
        }
    }
    // Records added above are marked keep and so survive. Dropping inside the walk works because
    // for_each_of reads the next link before it calls.
    records.for_each_of(i, [&](std::uint32_t r) {
        if (seen(records[r]) != keep) {
            records.drop(r);
        }
    });
}

void PairFinder::pair_all(const BodyPaths& tracks, const StaticIndex& index, PairRecords& records) {
    const auto n = static_cast<std::uint32_t>(tracks.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        static_candidates(i, tracks, index);
        std::sort(cand_.begin(), cand_.end());
        cand_.erase(std::unique(cand_.begin(), cand_.end()), cand_.end());
        for (const std::uint32_t s : cand_) {
            records.add(i, s, true);
        }
    }
    // The pairs of bodies whose boxes meet, by sorting the boxes by their low
    // edges on the axis along which they spread most, and holding each
    // against those that start before its high edge ends (with room for the
    // rounding of the edges, so that pairs_may_meet alone decides). A wild
    // body pairs with every body.
    order_.clear();
    double lo_x = paths::never;
    double hi_x = -paths::never;
    double lo_y = paths::never;
    double hi_y = -paths::never;
    for (std::uint32_t i = 0; i < n; ++i) {
        if (tracks.reachless(i)) {
            continue;
        }
        if (tracks.wild(i)) {
            for (std::uint32_t j = 0; j < n; ++j) {
                // A pair of two wild bodies is added at the lower index only: for 2 and 5, at i =
                // 2. A tame j is added here whatever its index, since the sweep below holds no
                // wild bodies.
                if (j != i && !tracks.reachless(j) && (!tracks.wild(j) || j > i)) {
                    records.add(std::min(i, j), std::max(i, j), false);
                }
            }
            continue;
        }
        order_.push_back(i);
        const paths::PathBox& box = tracks.box(i);
        lo_x = std::min(lo_x, box.cx);
        hi_x = std::max(hi_x, box.cx);
        lo_y = std::min(lo_y, box.cy);
        hi_y = std::max(hi_y, box.cy);
    }
    const bool along_x = hi_x - lo_x >= hi_y - lo_y;
    const auto centre = [&](std::uint32_t a) {
        return along_x ? tracks.box(a).cx : tracks.box(a).cy;
    };
    const auto extent = [&](std::uint32_t a) {
        return along_x ? tracks.ext(a).x : tracks.ext(a).y;
    };
    const auto low = [&](std::uint32_t a) { return centre(a) - extent(a); };
    std::sort(order_.begin(), order_.end(),
              [&](std::uint32_t a, std::uint32_t b) { return low(a) < low(b); });
    for (std::size_t p = 0; p < order_.size(); ++p) {
        const std::uint32_t a = order_[p];
        const double high = centre(a) + extent(a);
        // With centre 9 and extent 1 the high edge is 10 and the room 1e-9 * (10 + 9 + 1) = 2e-8.
        const double end = high + 1e-9 * (std::fabs(high) + std::fabs(centre(a)) + 1.0);
        for (std::size_t q = p + 1; q < order_.size(); ++q) {
            const std::uint32_t b = order_[q];
            // The order is by low edge, so every later box starts at least as far on and the rest
            // can be skipped.
            if (low(b) > end) {
                break;
            }
            if (paths::pairs_may_meet(tracks.box(a), tracks.ext(a), tracks.box(b), tracks.ext(b))) {
                records.add(std::min(a, b), std::max(a, b), false);
            }
        }
    }
}

}  // namespace physics2d
