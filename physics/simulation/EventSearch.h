// The event search of one update step as a structure carried from one search
// to the next: the many searches of a step mostly see the same bodies again,
// or the same bodies moved along their straight paths, and the exact tests
// are pure functions of their inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "physics/Physics2D.h"
#include "physics/simulation/BodyPaths.h"
#include "physics/simulation/Event.h"
#include "physics/simulation/IndexedHeap.h"
#include "physics/simulation/PairFinder.h"
#include "physics/simulation/PairRecords.h"
#include "physics/simulation/StaticIndex.h"

namespace physics2d {

// The list of events_all_pairs (Events.h), found through an event search
// made for this call alone: nothing is kept between calls.
std::vector<Event> events(float span, const std::vector<StaticBody>& statics,
                          const std::vector<Body>& bodies);

// Gives exactly the events of events_all_pairs, in its order, and exactly its
// earliest event, for every call.
//
// Each body follows a straight path over a window of time, short for a fast
// body (BodyPaths); the pairs whose boxes can meet within their windows
// (PairFinder) have records (PairRecords) with the span-free part of their
// exact tests, carried while both bodies keep their bits, and a lower bound on
// the time of their next event (PathBounds), carried while both fly on. A
// search tests exactly the pairs whose bound has come (after another search
// at the same moment, only those of the bodies changed since and those known
// live), then the others in the order of their bounds, and stops at its limit
// or at the earliest event found; a body's window is renewed when a search
// must look past its end. So a search costs about the bodies that changed
// since the last one and their neighbours along a short stretch of path.
//
// The static bodies (and their index, if given) are bound at construction
// and must stay as they are while the search is in use.
class EventSearch {
   public:
    // Below this many bodies the all-pairs search is cheaper than any
    // bookkeeping.
    static constexpr std::size_t default_all_pairs_below = 16;

    // Lists of fewer than all_pairs_below bodies are searched pair by pair
    // (0: never). The first builds an index of the static bodies when it
    // needs one; the second uses the caller's, of the same static bodies.
    explicit EventSearch(const std::vector<StaticBody>& statics,
                         std::size_t all_pairs_below = default_all_pairs_below);
    EventSearch(const std::vector<StaticBody>& statics, const StaticIndex& index,
                std::size_t all_pairs_below = default_all_pairs_below);
    // The search keeps a reference to the static bodies: a temporary list
    // would be gone by the first search.
    explicit EventSearch(std::vector<StaticBody>&&, std::size_t = 0) = delete;
    EventSearch(std::vector<StaticBody>&&, const StaticIndex&, std::size_t = 0) = delete;
    // A search among no static bodies, to be bound to a step's.
    EventSearch();

    // The search of a new step among these static bodies and their index,
    // with nothing carried from the one before but its memory.
    void bind(const std::vector<StaticBody>& statics, const StaticIndex& index);

    const std::vector<StaticBody>& statics() const { return *statics_; }

    // The events of events(span, statics, bodies), in its order, written into
    // out (cleared first). Every body's bits are compared with what the
    // search expects of them.
    void events(float span, const std::vector<Body>& bodies, std::vector<Event>& out);

    // The same, for a caller that knows which bodies it has written since the
    // search before or the last advanced() (indices, repeats allowed, out of
    // range ignored): only those bodies can differ from what the search
    // expects, so only their bits are compared.
    void events(float span, const std::vector<Body>& bodies, std::vector<Event>& out,
                const std::vector<std::uint32_t>& written);

    // earliest(events(span, statics, bodies)), found without testing exactly
    // the pairs whose bound shows that they cannot be it. written as above,
    // or null to compare every body.
    std::optional<Event> earliest(float span, const std::vector<Body>& bodies,
                                  const std::vector<std::uint32_t>* written);

    // The caller has moved every body by t (move(t, body)), and time_left of
    // the step remains: the search expects that of every body not written
    // since. Optional: without it, moved bodies are merely found changed.
    void advanced(float t, float time_left);

    // How much work the searches did, for tests and benchmarks.
    struct Counts {
        std::uint64_t searches = 0;
        std::uint64_t rebuilds = 0;       // searches that started every body afresh
        std::uint64_t restarted = 0;      // bodies started afresh as they changed
        std::uint64_t turned = 0;         // changed bodies kept on their paths for a pass
        std::uint64_t renewed = 0;        // windows renewed
        std::uint64_t static_sweeps = 0;  // sweep of a body against a static body
        std::uint64_t pair_sweeps = 0;    // sweep_pair
        std::uint64_t tested = 0;         // pairs tested, known or not
    };
    const Counts& counts() const { return counts_; }

   private:
    using Record = PairRecords::Record;

    // An event found by a search, with its place in the order of events.
    struct Found {
        bool with_static;
        std::uint32_t i, other;
        Hit hit;
    };
    // A search in progress: its limit and what it has found.
    struct Pass;

    void find(float span, const std::vector<Body>& bodies,
              const std::vector<std::uint32_t>* written, std::vector<Event>& out);
    bool prepare(float span, const std::vector<Body>& bodies,
                 const std::vector<std::uint32_t>* written, bool looks_ahead);
    void run(Pass& pass, const std::vector<Body>& bodies);
    void test(std::uint32_t r, Pass& pass, const std::vector<Body>& bodies);
    bool fires(Record& rec, float span, const std::vector<Body>& bodies, std::uint32_t vi,
               std::uint32_t vj);

    void rebuild(const std::vector<Body>& bodies);
    BodyPaths::Start begin(std::uint32_t i, const Body& b, double until);
    void restart(std::uint32_t i, const BodyPaths::Start& s, bool holds);
    void renew(std::uint32_t i, double reach_to, const std::vector<Body>& bodies);
    double window_end(const Body& b, double from, double at_least) const;
    void file(std::uint32_t i, const BodyPaths::Start& s);
    void rebound(std::uint32_t r);
    void restarted(std::uint32_t i);
    void renewed(std::uint32_t i);
    static bool before(const Found& a, const Found& b);
    Event event_of(const Found& f) const;

    const std::vector<StaticBody>* statics_;
    const StaticIndex* index_;
    StaticIndex own_index_;
    std::size_t all_pairs_below_;
    Counts counts_;

    // The step's clock: the time advanced so far, the time left, and the end
    // of the time that the present search may look at.
    double now_ = 0;
    float time_left_ = 0;
    bool time_left_known_ = false;
    double horizon_end_ = 0;
    double typical_radius_ = 0;

    bool ready_ = false;
    bool compare_all_ = false;  // bodies may differ from what was told
    BodyPaths paths_;
    PairFinder finder_;
    PairRecords records_;
    struct ByUntil {
        const BodyPaths* paths;
        bool operator()(std::uint32_t a, std::uint32_t b) const {
            return paths->until(a) < paths->until(b);
        }
    };
    IndexedHeap<ByUntil> windows_;  // bodies by the end of their windows

    std::uint32_t search_ = 0;  // stamps the records a search tests
    std::vector<std::uint32_t> restart_;
    // The bodies turned since the last start, which the next search that is
    // no contact pass starts afresh.
    std::vector<std::uint32_t> turned_;
    std::vector<std::uint8_t> turned_flag_;
    std::vector<std::uint8_t> restarting_;
    std::vector<BodyPaths::Start> starts_;
    std::vector<std::uint8_t> holds_;
    std::vector<std::uint32_t> late_, taken_, stale_;
    // What lets a search test only some of the due records (see run()): the
    // records of the bodies changed since the last search, and the ones known
    // live then.
    bool fast_ok_ = false;
    float scanned_span_ = 0;
    std::vector<std::uint32_t> dirty_, live_, live_next_;
    std::vector<Found> fired_;
    std::vector<double> sample_;
};

}  // namespace physics2d
