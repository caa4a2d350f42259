// The pairs that the event search keeps: one record per pair of a body and a
// static body, or of two bodies, that may give an event. A record carries
// the span-free part of its exact tests (known while both bodies keep the
// versions it was found for), a lower bound on the time of its next event,
// and where it waits until that time: due (the bound has passed: tested by
// the searches), queued by bound, parked (dead between bodies that do not
// move: nothing to test until one of them changes) or asleep (no event
// within the bodies' windows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/Physics2D.h"
#include "physics/simulation/IndexedHeap.h"

namespace physics2d {

class PairRecords {
   public:
    static constexpr std::uint32_t none = 0xFFFFFFFFu;

    enum class Known : std::uint8_t { no, dead, live };
    enum class Wait : std::uint8_t { out, due, queued, parked, asleep, dropped };

    // What a test reads first, then the rest; one cache line in all (the
    // links of the lists of a body's records are kept apart).
    struct alignas(64) Record {
        std::uint32_t tested;  // the search that tested it last
        std::uint32_t i;       // the body, or the first of two
        std::uint32_t other;   // the static body, or the second body (> i)
        std::uint32_t vi, vj;  // the bodies' versions that `known` is for
        bool with_static;
        Known known;
        Wait wait;
        std::uint8_t stale;  // the bound is from before a body's change
        Hit hit;             // a pair's event has only a time and a normal
        std::uint8_t backoff;
        // A due record's bound is found again from the search `retry` on,
        // later each time it stays due.
        std::uint32_t retry;
        std::uint32_t due_at;  // its place in the due list
        double bound;
    };

    // No records, for bodies 0 .. bodies - 1. Keeps its memory.
    void reset(std::size_t bodies);

    // A new record, out (waiting nowhere), unknown.
    std::uint32_t add(std::uint32_t i, std::uint32_t other, bool with_static);
    void drop(std::uint32_t r);

    Record& operator[](std::uint32_t r) { return recs_[r]; }
    const Record& operator[](std::uint32_t r) const { return recs_[r]; }

    // f(r) for every record of body b; f may drop r.
    template <class F>
    void for_each_of(std::uint32_t b, F f) {
        for (std::uint32_t link = head_[b]; link != none;) {
            const std::uint32_t r = link >> 1;
            link = links_[r].next[link & 1];
            f(r);
        }
    }

    // Puts r to wait by its bound as of now: due once the bound is not after
    // now (or is stale), asleep for never, queued otherwise.
    void wait(std::uint32_t r, double now);
    // Takes r from where it waits; it waits nowhere until wait() or park().
    void take_out(std::uint32_t r);
    // Puts r among the due records whatever its bound.
    void make_due(std::uint32_t r);
    // A due record parked.
    void park(std::uint32_t r);
    // How many records of body b are parked.
    std::uint32_t parked(std::uint32_t b) const { return parked_[b]; }

    // The due records, in no order. Taking one out moves the last into its
    // place, so a walk that takes records out goes from the end.
    const std::vector<std::uint32_t>& due() const { return due_; }
    // The records put among the due ones since clear_fresh(), repeats
    // allowed; some may have left since.
    const std::vector<std::uint32_t>& fresh() const { return fresh_; }
    void clear_fresh() { fresh_.clear(); }

    bool queue_empty() const { return queue_.empty(); }
    std::uint32_t queue_top() const { return queue_.top(); }
    double top_bound() const { return recs_[queue_.top()].bound; }

   private:
    struct ByBound {
        const std::vector<Record>* recs;
        bool operator()(std::uint32_t a, std::uint32_t b) const {
            return (*recs)[a].bound < (*recs)[b].bound;
        }
    };
    ByBound by_bound() const { return ByBound{&recs_}; }

    void link(std::uint32_t r, int side, std::uint32_t body);
    void unlink(std::uint32_t r, int side, std::uint32_t body);
    void count_parked(const Record& rec, int by);

    // Links in the lists of a record's bodies: side 0 in body i's, side 1 in
    // the second body's.
    struct Links {
        std::uint32_t next[2], prev[2];
    };

    std::vector<Record> recs_;
    std::vector<Links> links_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> head_;
    std::vector<std::uint32_t> due_;
    IndexedHeap<ByBound> queue_;
    std::vector<std::uint32_t> parked_;
    std::vector<std::uint32_t> fresh_;
};

}  // namespace physics2d
