/*
 * Keeps pair records in an array whose dropped slots are reused, threads each through the lists of
 * the bodies it joins, and moves it between the places where it can wait. A change of place goes
 * through take_out, which undoes the bookkeeping of the old one; only a queued record that stays
 * queued skips it. The fresh list is a mere log, which take_out leaves alone.
 */
#include "physics/simulation/PairRecords.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace physics2d {

void PairRecords::reset(std::size_t bodies) {
    recs_.clear();
    links_.clear();
    free_.clear();
    head_.assign(bodies, none);
    due_.clear();
    queue_.reset(0);
    parked_.assign(bodies, 0);
    fresh_.clear();
}

void PairRecords::link(std::uint32_t r, int side, std::uint32_t body) {
    Links& l = links_[r];
    // A link packs record and side: record 5, side 1 is 11, and 11 >> 1 and 11 & 1 give them back.
    const std::uint32_t me = r << 1 | static_cast<std::uint32_t>(side);
    const std::uint32_t first = head_[body];
    l.prev[side] = none;
    l.next[side] = first;
    if (first != none) {
        links_[first >> 1].prev[first & 1] = me;
    }
    head_[body] = me;
}

void PairRecords::unlink(std::uint32_t r, int side, std::uint32_t body) {
    const Links& l = links_[r];
    const std::uint32_t p = l.prev[side];
    const std::uint32_t n = l.next[side];
    if (p != none) {
        links_[p >> 1].next[p & 1] = n;
    } else {
        head_[body] = n;
    }
    if (n != none) {
        links_[n >> 1].prev[n & 1] = p;
    }
}

std::uint32_t PairRecords::add(std::uint32_t i, std::uint32_t other, bool with_static) {
    std::uint32_t r = 0;
    if (free_.empty()) {
        r = static_cast<std::uint32_t>(recs_.size());
        recs_.emplace_back();
        links_.emplace_back();
        // The heap looks items up by record number, so it needs room for the new one before that
        // can be queued.
        queue_.grow(recs_.size());
    } else {
        r = free_.back();
        free_.pop_back();
    }
    Record& rec = recs_[r];
    rec.i = i;
    rec.other = other;
    rec.with_static = with_static;
    rec.known = Known::no;
    rec.wait = Wait::out;
    rec.vi = 0;
    rec.vj = 0;
    rec.tested = 0;
    rec.due_at = none;
    rec.retry = 0;
    rec.backoff = 0;
    rec.stale = 0;
    rec.bound = std::numeric_limits<double>::infinity();
    rec.hit = Hit{0.0f, {0.0f, 0.0f}, {0.0f, 0.0f}};
    link(r, 0, i);
    if (!with_static) {
        link(r, 1, other);
    }
    return r;
}

void PairRecords::drop(std::uint32_t r) {
    // Must come first, while wait still names the place to leave; once marked dropped, take_out
    // returns at once.
    take_out(r);
    const Record& rec = recs_[r];
    unlink(r, 0, rec.i);
    if (!rec.with_static) {
        unlink(r, 1, rec.other);
    }
    recs_[r].wait = Wait::dropped;
    recs_[r].stale = 0;
    free_.push_back(r);
}

void PairRecords::count_parked(const Record& rec, int by) {
    // For by = -1 the cast gives 2^32 - 1 and unsigned addition wraps, so 3 becomes 2.
    parked_[rec.i] += static_cast<std::uint32_t>(by);
    if (!rec.with_static) {
        parked_[rec.other] += static_cast<std::uint32_t>(by);
    }
}

void PairRecords::take_out(std::uint32_t r) {
    Record& rec = recs_[r];
    switch (rec.wait) {
        case Wait::due: {
            const std::uint32_t last = due_.back();
            // The last record fills the gap and learns its new place; if r is itself the last,
            // due_at is still reset below.
            due_[rec.due_at] = last;
            recs_[last].due_at = rec.due_at;
            due_.pop_back();
            rec.due_at = none;
            break;
        }
        case Wait::queued:
            // Works even when r's bound has just changed: the heap finds r by its stored position
            // and then compares only the remaining records.
            queue_.remove(r, by_bound());
            break;
        case Wait::parked:
            count_parked(rec, -1);
            break;
        case Wait::out:
        case Wait::asleep:
            break;
        case Wait::dropped:
            return;
    }
    rec.wait = Wait::out;
}

void PairRecords::make_due(std::uint32_t r) {
    take_out(r);
    Record& rec = recs_[r];
    rec.due_at = static_cast<std::uint32_t>(due_.size());
    due_.push_back(r);
    rec.wait = Wait::due;
    fresh_.push_back(r);
}

void PairRecords::wait(std::uint32_t r, double now) {
    Record& rec = recs_[r];
    if (rec.bound <= now || rec.stale != 0) {  // a stale bound decides nothing
        make_due(r);
    } else if (rec.bound == std::numeric_limits<double>::infinity()) {
        take_out(r);
        rec.wait = Wait::asleep;
    } else {
        if (rec.wait != Wait::queued) {
            take_out(r);
        }
        queue_.put(r, by_bound());  // in place again, if it was queued
        rec.wait = Wait::queued;
    }
}

void PairRecords::park(std::uint32_t r) {
    take_out(r);
    recs_[r].wait = Wait::parked;
    count_parked(recs_[r], 1);
}

}  // namespace physics2d
