#include "physics/simulation/EventSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/collision/Reach.h"
#include "physics/collision/Sweep.h"
#include "physics/collision/SweepPair.h"
#include "physics/geometry/Vec.h"
#include "physics/simulation/Events.h"
#include "physics/simulation/SizeClasses.h"

namespace physics2d {

namespace {

using namespace boxes;
using namespace paths;
using Known = PairRecords::Known;
using Wait = PairRecords::Wait;

// An event needs -min_approach > u . n for the pair's velocity u and the
// hit's normal n, which is a unit vector but where normalize() meets squares
// below the smallest normal float, and then shorter than sqrt(2) (one square
// rounds to its smallest step, the other to 0): a velocity of less than this
// in |x| + |y| cannot approach along any normal that a sweep gives, so the
// pair is dead without its sweep (NaN is not less).
constexpr float too_slow = 0.6f * min_approach;
bool slow(Vec u) { return std::fabs(u.x) + std::fabs(u.y) < too_slow; }

// A window's path spans this many bounding radii of its body (or of the
// typical body, if larger): long enough that a body renews its window
// seldom, short enough that a fast body's box holds few neighbours. Nothing
// but speed depends on it.
constexpr double window_radii = 4.0;

// The share of a box's size added around it at its start: room for the small
// turns of a resting body, whose contacts change its velocity pass after
// pass, so that it keeps its pairs. Nothing but speed depends on it.
constexpr double room_share = 0.02;

// The time that a search may look at: the time left in the step (or the
// span, if longer) and one moment more, widened for the rounding of the
// float time left, which loses up to half a unit in the last place per
// event.
constexpr double horizon_slack = 1e-3;

// How far a contact pass looks: same_time and its limit's rounding.
constexpr double turn_reach = static_cast<double>(same_time) * (1.0 + horizon_slack);

}  // namespace

std::vector<Event> events(float span, const std::vector<StaticBody>& statics,
                          const std::vector<Body>& bodies) {
    std::vector<Event> out;
    EventSearch search(statics);
    search.events(span, bodies, out);
    return out;
}

// A search in progress: its span, the limit beyond which no event is looked
// for (for the earliest event, down to the best found so far), and what it
// found.
struct EventSearch::Pass {
    float span;
    double limit;
    bool earliest_only;
    bool found = false;
    Found best{};
};

EventSearch::EventSearch(const std::vector<StaticBody>& statics, std::size_t all_pairs_below)
    : statics_(&statics), index_(nullptr), all_pairs_below_(all_pairs_below) {}

EventSearch::EventSearch(const std::vector<StaticBody>& statics, const StaticIndex& index,
                         std::size_t all_pairs_below)
    : statics_(&statics), index_(&index), all_pairs_below_(all_pairs_below) {}

namespace {
const std::vector<StaticBody> no_statics;
const StaticIndex no_index;
}  // namespace

EventSearch::EventSearch() : EventSearch(no_statics, no_index) {}

void EventSearch::bind(const std::vector<StaticBody>& statics, const StaticIndex& index) {
    statics_ = &statics;
    index_ = &index;
    counts_ = Counts{};
    now_ = 0;
    time_left_ = 0;
    time_left_known_ = false;
    horizon_end_ = 0;
    ready_ = false;
    compare_all_ = false;
    fast_ok_ = false;
}

// ---------------------------------------------------------------------------
// Before a search: what changed since the last one.

bool EventSearch::prepare(float span, const std::vector<Body>& bodies,
                          const std::vector<std::uint32_t>* written, bool looks_ahead) {
    const std::size_t n = bodies.size();
    if (n < all_pairs_below_ || n == 0 || std::isnan(span) ||
        !(static_cast<double>(span) <= tame_limit)) {
        // What was written before this search is not looked at now, so the
        // next search compares every body.
        compare_all_ = true;
        return false;
    }
    if (index_ == nullptr) {
        own_index_.build(*statics_);
        index_ = &own_index_;
    }
    if (++search_ == 0) {  // wrapped: old stamps might look new
        ready_ = false;
        search_ = 1;
    }
    const double s = std::max(static_cast<double>(span), 0.0);
    const double left = time_left_known_ ? static_cast<double>(time_left_) : s;
    horizon_end_ =
        now_ + (std::max(left, s) + static_cast<double>(same_time)) * (1.0 + horizon_slack);
    if (!(horizon_end_ - now_ <= tame_limit)) {
        horizon_end_ = now_ + s + static_cast<double>(same_time);
    }
    // A window renewed for this search reaches its limit, which on a clock
    // run far is set by the rounding of the clock, not by the span.
    horizon_end_ = std::max(horizon_end_, limit_at(now_, s));
    if (!ready_ || n != paths_.size()) {
        rebuild(bodies);
        compare_all_ = false;
        return true;
    }
    restart_.clear();
    const auto check = [&](std::size_t i) {
        if (restarting_[i] == 0 && (!paths_.same(i, bodies[i]) || paths_.worn(i))) {
            restarting_[i] = 1;
            restart_.push_back(static_cast<std::uint32_t>(i));
        }
    };
    if (written == nullptr || compare_all_) {
        for (std::size_t i = 0; i < n; ++i) {
            check(i);
        }
    } else {
        for (const std::uint32_t i : *written) {
            if (i < n) {
                check(i);
            }
        }
    }
    compare_all_ = false;
    // A search that tests only some of the due records (see run()) finds the
    // others as the last one left them, and nothing has flown since. If it
    // is a contact pass, it looks no further than same_time from now, and no
    // body flies before the next search that looks ahead: a changed body
    // whose path stays inside its box for that long only turns (its pairs
    // stay, their bounds are found again by that search, which starts it
    // afresh). Any other search starts the turned bodies afresh first.
    const bool fast = fast_ok_ && !(span > scanned_span_);
    const bool turning =
        fast && !looks_ahead && !(static_cast<double>(span) > static_cast<double>(same_time));
    if (!turning) {
        for (const std::uint32_t i : turned_) {
            if (restarting_[i] == 0 && turned_flag_[i] != 0) {
                restarting_[i] = 1;
                restart_.push_back(i);
            }
            turned_flag_[i] = 0;
        }
        turned_.clear();
    }
    std::size_t kept = 0;
    for (const std::uint32_t i : restart_) {
        restarting_[i] = 0;
        if (turning && paths_.turn(i, bodies[i], now_, now_ + turn_reach)) {
            ++counts_.turned;
            if (turned_flag_[i] == 0) {
                turned_flag_[i] = 1;
                turned_.push_back(i);
            }
            restarted(i);
            continue;
        }
        turned_flag_[i] = 0;
        restart_[kept++] = i;
    }
    restart_.resize(kept);
    // A body whose new path stays inside its box keeps its box and its pairs,
    // which only get new bounds; when most must be paired afresh, all are.
    std::size_t paired_afresh = 0;
    starts_.resize(kept);
    holds_.resize(kept);
    for (std::size_t k = 0; k < kept; ++k) {
        const std::uint32_t i = restart_[k];
        const double until = paths_.until(i);
        starts_[k] = begin(i, bodies[i], window_end(bodies[i], now_, 0.0));
        if (paths_.until(i) != until) {
            // One key changed at a time: a heap mends one at a time only.
            windows_.put(i, ByUntil{&paths_});
        }
        holds_[k] = paths_.holds(i, starts_[k]) ? 1 : 0;
        paired_afresh += holds_[k] == 0 ? 1u : 0u;
    }
    if (2 * paired_afresh > n) {
        rebuild(bodies);
        return true;
    }
    counts_.restarted += kept;
    for (std::size_t k = 0; k < kept; ++k) {
        restart(restart_[k], starts_[k], holds_[k] != 0);
    }
    // The bounds look forward from now: windows that have ended are renewed
    // before anything is tested, and the records whose bound has come join
    // the due ones.
    while (!windows_.empty() && paths_.until(windows_.top()) < now_) {
        renew(windows_.top(), now_, bodies);
    }
    if (looks_ahead || !fast) {
        for (const std::uint32_t r : stale_) {
            if (records_[r].stale != 0) {
                rebound(r);
            }
        }
        stale_.clear();
    }
    while (!records_.queue_empty() && records_.top_bound() <= now_) {
        records_.wait(records_.queue_top(), now_);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Starting bodies, their windows and their pairs.

BodyPaths::Start EventSearch::begin(std::uint32_t i, const Body& b, double until) {
    const BodyPaths::Start s = paths_.start(i, b, now_, until, horizon_end_ - now_);
    if (!s.tame) {
        paths_.endless(i);  // its pairs are always tested, or it has none
    }
    return s;
}

double EventSearch::window_end(const Body& b, double from, double at_least) const {
    const double speed =
        std::fabs(static_cast<double>(b.vel.x)) + std::fabs(static_cast<double>(b.vel.y));
    const double size = std::max(static_cast<double>(bound_radius(b.shape)), typical_radius_);
    double end = from + std::max(window_radii * size / speed, at_least);
    if (!(end > from)) {
        end = from + at_least;  // below the clock's resolution: as far as asked
    }
    // At rest, NaN or infinite: the time that a search may look at.
    return end <= horizon_end_ ? end : horizon_end_;
}

void EventSearch::file(std::uint32_t i, const BodyPaths::Start& s) {
    paths_.keep(i, s, now_, room_share);
    finder_.file(i, paths_);
}

void EventSearch::restart(std::uint32_t i, const BodyPaths::Start& s, bool holds) {
    if (!holds) {
        file(i, s);
        finder_.pair_up(i, paths_, *index_, records_);
    }
    restarted(i);
}

void EventSearch::renew(std::uint32_t i, double reach_to, const std::vector<Body>& bodies) {
    ++counts_.renewed;
    turned_flag_[i] = 0;
    const Body& b = bodies[i];
    // A quarter of the way to where the search must see at the least, so
    // that a few renewals reach it, and boxes stay short where the search
    // then finds an event soon.
    const double from = std::max(paths_.until(i), now_);
    double until = window_end(b, from, (reach_to - now_) * 0.25);
    if (!(until > paths_.until(i))) {
        until = std::min(std::max(reach_to, from), horizon_end_);
    }
    const BodyPaths::Start s = begin(i, b, until);
    file(i, s);
    finder_.pair_up(i, paths_, *index_, records_);
    renewed(i);
    windows_.put(i, ByUntil{&paths_});
}

void EventSearch::rebuild(const std::vector<Body>& bodies) {
    ++counts_.rebuilds;
    ready_ = true;
    const auto n = static_cast<std::uint32_t>(bodies.size());
    paths_.reset(n);
    records_.reset(n);
    windows_.reset(n);
    stale_.clear();
    turned_.clear();
    turned_flag_.assign(n, 0);
    dirty_.clear();
    live_.clear();
    fast_ok_ = false;
    restarting_.assign(n, 0);
    typical_radius_ = SizeClasses::typical(
        n, [&](std::size_t k) { return static_cast<double>(bound_radius(bodies[k].shape)); },
        sample_);
    starts_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        starts_[i] = begin(i, bodies[i], window_end(bodies[i], now_, 0.0));
    }
    finder_.reset(n, statics_->size(),
                  SizeClasses::typical(
                      n,
                      [&](std::size_t k) {
                          const Half& e = starts_[k].ext;
                          return starts_[k].tame ? std::max(e.x, e.y) : never;
                      },
                      sample_));
    for (std::uint32_t i = 0; i < n; ++i) {
        file(i, starts_[i]);
        windows_.put(i, ByUntil{&paths_});
    }
    finder_.pair_all(paths_, *index_, records_);
    for (std::uint32_t i = 0; i < n; ++i) {
        records_.for_each_of(i, [&](std::uint32_t r) {
            if (records_[r].i == i) {  // once per record
                rebound(r);
            }
        });
    }
}

// ---------------------------------------------------------------------------
// Bounds.

void EventSearch::rebound(std::uint32_t r) {
    Record& rec = records_[r];
    if (turned_flag_[rec.i] != 0 || (!rec.with_static && turned_flag_[rec.other] != 0)) {
        // A turned body's path is still the one before its turn: no bound
        // follows from it. Due and stale, until the search that starts the
        // body afresh finds its bound again.
        if (rec.stale == 0) {
            rec.stale = 1;
            stale_.push_back(r);
        }
        if (rec.wait != Wait::due) {
            records_.make_due(r);
        }
        if (rec.tested != search_) {
            late_.push_back(r);
        }
        return;
    }
    rec.stale = 0;
    double bound = always;
    if (rec.with_static) {
        if (!PairFinder::always(rec.i, rec.other, paths_, *index_)) {
            bound = static_bound(now_, paths_.path(rec.i, now_), index_->x(rec.other),
                                 index_->y(rec.other), index_->half_x(rec.other),
                                 index_->half_y(rec.other));
        }
    } else if (!paths_.wild(rec.i) && !paths_.wild(rec.other)) {
        bound = pair_bound(now_, paths_.path(rec.i, now_), paths_.path(rec.other, now_));
    }
    rec.bound = bound;
    if (rec.wait == Wait::due && bound <= now_) {
        return;  // stays where it is
    }
    rec.retry = 0;
    rec.backoff = 0;
    records_.wait(r, now_);
    if (rec.wait == Wait::due && rec.tested != search_) {
        late_.push_back(r);
    }
}

void EventSearch::restarted(std::uint32_t i) {
    // The bounds of body i's pairs no longer hold, nor what was known of
    // them. Every such pair is tested exactly by the next search, and then
    // keeps what it was found while its bits stay, until a search that looks
    // ahead in time, or follows a flight, finds its bound again (once,
    // however often the body changes before); the exact test of a contact
    // pass costs about as much as the bound.
    records_.for_each_of(i, [&](std::uint32_t r) {
        Record& rec = records_[r];
        rec.retry = 0;
        rec.backoff = 0;
        dirty_.push_back(r);
        if (rec.wait == Wait::parked) {
            records_.make_due(r);
        }
        if (rec.bound != always && rec.stale == 0) {
            rec.stale = 1;
            stale_.push_back(r);
        }
    });
}

void EventSearch::renewed(std::uint32_t i) {
    // The bits stay, so what is known and parked stays; the bounds change
    // with the window.
    records_.for_each_of(i, [&](std::uint32_t r) {
        const Wait w = records_[r].wait;
        if (w != Wait::parked && w != Wait::due) {
            rebound(r);
        }
    });
}

// ---------------------------------------------------------------------------
// The exact tests of one pair: the span decides the reach test and the time
// limit; the sweep and the approach test are carried while the bits stay.

bool EventSearch::fires(Record& rec, float span, const std::vector<Body>& bodies, std::uint32_t vi,
                        std::uint32_t vj) {
    if (rec.with_static) {
        const bool known = rec.known != Known::no && rec.vi == vi;
        if (known && rec.known == Known::dead) {
            return false;
        }
        const Body& b = bodies[rec.i];
        const StaticBody& s = (*statics_)[rec.other];
        if (!known && slow(b.vel)) {
            rec.vi = vi;
            rec.known = Known::dead;
            return false;
        }
        // can_reach, on the radii kept of both shapes.
        if (!reaches(len(b.vel), span, len(b.pos - s.pos), paths_.radius(rec.i),
                     index_->radius(rec.other))) {
            return false;
        }
        if (!known) {
            ++counts_.static_sweeps;
            const std::optional<Hit> hit = sweep(s, b);
            rec.vi = vi;
            if (hit && detail::approaches(b.vel, hit->normal)) {
                rec.known = Known::live;
                rec.hit = *hit;
            } else {
                rec.known = Known::dead;
            }
        }
        return rec.known == Known::live && span >= rec.hit.t;
    }
    const bool known = rec.known != Known::no && rec.vi == vi && rec.vj == vj;
    if (known && rec.known == Known::dead) {
        return false;
    }
    const Body& a = bodies[rec.i];
    const Body& b = bodies[rec.other];
    const Vec u = a.vel - b.vel;
    if (!known && slow(u)) {
        rec.vi = vi;
        rec.vj = vj;
        rec.known = Known::dead;
        return false;
    }
    // can_meet, on the radii kept of both shapes.
    if (!reaches(len(u), span, len(a.pos - b.pos), paths_.radius(rec.i),
                 paths_.radius(rec.other))) {
        return false;
    }
    if (!known) {
        ++counts_.pair_sweeps;
        const std::optional<PairHit> hit = sweep_pair(a, b);
        rec.vi = vi;
        rec.vj = vj;
        if (hit && detail::approaches(u, hit->normal)) {
            rec.known = Known::live;
            rec.hit = Hit{hit->t, hit->normal, {0.0f, 0.0f}};
        } else {
            rec.known = Known::dead;
        }
    }
    return rec.known == Known::live && span >= rec.hit.t;
}

void EventSearch::test(std::uint32_t r, Pass& pass, const std::vector<Body>& bodies) {
    Record& rec = records_[r];
    if (rec.tested == search_) {
        return;
    }
    rec.tested = search_;
    ++counts_.tested;
    const std::uint32_t vi = paths_.version(rec.i);
    const std::uint32_t vj = rec.with_static ? 0 : paths_.version(rec.other);
    const bool fired = fires(rec, pass.span, bodies, vi, vj);
    if (rec.known == Known::live) {
        live_next_.push_back(r);  // known on the present bits
    }
    if (fired) {
        const Found f{rec.with_static, rec.i, rec.other, rec.hit};
        if (!pass.earliest_only) {
            fired_.push_back(f);
        } else if (!pass.found || pass.best.hit.t > f.hit.t ||
                   (!(f.hit.t > pass.best.hit.t) && before(f, pass.best))) {
            pass.found = true;
            pass.best = f;
            // Beyond the best time, a pair can neither be earlier nor tie.
            pass.limit = std::min(pass.limit, limit_at(now_, static_cast<double>(f.hit.t)));
        }
        return;
    }
    if (rec.wait != Wait::due) {
        return;
    }
    const bool current =
        rec.known == Known::dead && rec.vi == vi && (rec.with_static || rec.vj == vj);
    if (current) {
        // Dead between bodies that stay where they are: nothing to test until
        // one of them changes.
        if (paths_.still(rec.i) && (rec.with_static || paths_.still(rec.other))) {
            records_.park(r);
        }
    } else if (pass.earliest_only && rec.stale == 0 && rec.bound != always && rec.bound < now_ &&
               search_ >= rec.retry) {
        // Its bound from here may lie ahead; for a pair in contact it does not,
        // and it is looked for again later each time.
        rebound(r);
        if (rec.wait == Wait::due) {
            rec.backoff = static_cast<std::uint8_t>(std::min(rec.backoff + 1, 12));
            rec.retry = search_ + (1u << rec.backoff);
        }
    }
}

// The order of the events: the static events by body, then by the static
// body's place in its list; then the pair events by first and second index.
bool EventSearch::before(const Found& a, const Found& b) {
    if (a.with_static != b.with_static) {
        return a.with_static;
    }
    if (a.i != b.i) {
        return a.i < b.i;
    }
    return a.other < b.other;
}

Event EventSearch::event_of(const Found& f) const {
    if (f.with_static) {
        return StaticEvent{static_cast<std::int64_t>(f.i), f.hit, (*statics_)[f.other]};
    }
    return PairEvent{static_cast<std::int64_t>(f.i), static_cast<std::int64_t>(f.other), f.hit.t,
                     f.hit.normal};
}

// ---------------------------------------------------------------------------
// The searches.

void EventSearch::run(Pass& pass, const std::vector<Body>& bodies) {
    late_.clear();
    live_next_.clear();
    // With nothing flown since a search that tested every due record at a
    // span at least this one's, the due records are what that search found
    // them, but for those of the bodies changed since, those put among them
    // since and the live ones: a dead pair stays dead while its bits stay, and
    // a reach test that failed fails at any shorter span.
    const bool fast = fast_ok_ && !(pass.span > scanned_span_);
    if (fast) {
        const std::vector<std::uint32_t>* lists[] = {&live_, &dirty_, &records_.fresh()};
        for (const auto* list : lists) {
            for (std::size_t k = 0; k < list->size(); ++k) {
                // A changed body's pairs may wait in the queue or asleep with
                // their stale bounds: they are tested all the same.
                const std::uint32_t r = (*list)[k];
                if (records_[r].wait != Wait::dropped) {
                    test(r, pass, bodies);
                }
            }
        }
        scanned_span_ = std::min(scanned_span_, pass.span);
    } else {
        // From the end, as a record taken out of the list moves the last one
        // into its place.
        for (std::size_t k = records_.due().size(); k-- > 0;) {
            if (k < records_.due().size()) {
                test(records_.due()[k], pass, bodies);
            }
        }
        scanned_span_ = pass.span;
    }
    dirty_.clear();
    records_.clear_fresh();
    // Then by bound, renewing the windows that end before the limit.
    taken_.clear();
    for (;;) {
        const double next_bound = records_.queue_empty() ? never : records_.top_bound();
        const double next_end = windows_.empty() ? never : paths_.until(windows_.top());
        if (next_end < pass.limit && next_end <= next_bound) {
            late_.clear();
            renew(windows_.top(), pass.limit, bodies);
            for (std::size_t k = 0; k < late_.size(); ++k) {
                test(late_[k], pass, bodies);
            }
            continue;
        }
        if (!(next_bound <= pass.limit)) {
            break;
        }
        const std::uint32_t r = records_.queue_top();
        records_.take_out(r);
        taken_.push_back(r);
        test(r, pass, bodies);
    }
    for (const std::uint32_t r : taken_) {
        if (records_[r].wait == Wait::out) {
            records_.wait(r, now_);
        }
    }
    // What the records changed by this search added to the lists is tested
    // already.
    dirty_.clear();
    records_.clear_fresh();
    live_.swap(live_next_);
    fast_ok_ = true;
}

void EventSearch::events(float span, const std::vector<Body>& bodies, std::vector<Event>& out) {
    find(span, bodies, nullptr, out);
}

void EventSearch::events(float span, const std::vector<Body>& bodies, std::vector<Event>& out,
                         const std::vector<std::uint32_t>& written) {
    find(span, bodies, &written, out);
}

void EventSearch::find(float span, const std::vector<Body>& bodies,
                       const std::vector<std::uint32_t>* written, std::vector<Event>& out) {
    ++counts_.searches;
    out.clear();
    if (!prepare(span, bodies, written, false)) {
        if (!std::isnan(span)) {  // NaN: speed * span + touch_eps fails every reach test
            in_place::events_all_pairs(span, *statics_, bodies, out);
        }
        return;
    }
    Pass pass{span, limit_at(now_, std::max(static_cast<double>(span), 0.0)), false};
    fired_.clear();
    run(pass, bodies);
    // A pair may be tested twice in one search: a renewal can drop a record
    // whose event lies beyond the new window, and a later one add it again.
    std::sort(fired_.begin(), fired_.end(), before);
    fired_.erase(std::unique(fired_.begin(), fired_.end(),
                             [](const Found& a, const Found& b) {
                                 return a.with_static == b.with_static && a.i == b.i &&
                                        a.other == b.other;
                             }),
                 fired_.end());
    for (const Found& f : fired_) {
        out.push_back(event_of(f));
    }
}

std::optional<Event> EventSearch::earliest(float span, const std::vector<Body>& bodies,
                                           const std::vector<std::uint32_t>* written) {
    ++counts_.searches;
    if (!prepare(span, bodies, written, true)) {
        if (std::isnan(span)) {
            return std::nullopt;
        }
        std::vector<Event> all;
        in_place::events_all_pairs(span, *statics_, bodies, all);
        return physics2d::earliest(all);
    }
    Pass pass{span, limit_at(now_, std::max(static_cast<double>(span), 0.0)), true};
    run(pass, bodies);
    if (!pass.found) {
        return std::nullopt;
    }
    return event_of(pass.best);
}

void EventSearch::advanced(float t, float time_left) {
    if (!(t >= 0.0f) || !std::isfinite(t)) {
        ready_ = false;  // the paths hold forward in finite time only
        return;
    }
    now_ += static_cast<double>(t);
    time_left_ = time_left;
    time_left_known_ = true;
    if (!ready_) {
        return;
    }
    // Held pairs are dead on the bits before the flight; parked ones are
    // between bodies that no flight moves.
    paths_.fly(t);
    fast_ok_ = false;
}

}  // namespace physics2d
