// The event search of one update step as a structure carried from one search
// to the next: the many searches of a step mostly see the same bodies again,
// and the exact tests are pure functions of their inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/Physics2D.h"
#include "physics/simulation/Event.h"
#include "physics/simulation/HashGrid.h"

namespace physics2d {

// Gives exactly the events of events_all_pairs, in its order, for every call.
//
// What is carried: for every pair of a body and a static body, and every pair
// of bodies, the part of its exact tests that does not depend on the span
// (the sweep and the approach test), together with the fact that the reach
// test fails at the largest span searched so far. A pair whose bodies keep
// the bits of their position, velocity and shape gets that part from the
// search before; only the pairs of a body whose bits changed are tested
// again. What depends on the span (the reach test and the time limit) is
// tested on every search, for the pairs that can give an event at all.
//
// The statics list is bound at construction and must stay as it is while
// the search is in use (an update step never changes it).
class EventSearch {
public:
    // Below this many bodies the all-pairs search is faster than any grid.
    static constexpr std::size_t default_all_pairs_below = 16;

    // Lists of fewer than all_pairs_below bodies are searched pair by pair
    // (0: never).
    explicit EventSearch(const std::vector<StaticBody>& statics,
                         std::size_t all_pairs_below = default_all_pairs_below);

    // The events of events(span, statics, bodies), in its order, written into
    // out (cleared first). Every body's bits are compared with those of the
    // search before.
    void events(float span, const std::vector<Body>& bodies, std::vector<Event>& out);

    // The same, for a caller that knows which bodies it has written since the
    // search before (indices, repeats allowed, out of range ignored): the
    // bits of those alone are compared, as no other body can have changed.
    void events(float span, const std::vector<Body>& bodies, std::vector<Event>& out,
                const std::vector<std::uint32_t>& written);

    const std::vector<StaticBody>& statics() const { return statics_; }

    // How much exact work the searches did, for tests and benchmarks.
    struct Counts {
        std::uint64_t searches = 0;
        std::uint64_t rebuilds = 0;       // searches that tested every pair afresh
        std::uint64_t changed = 0;        // bodies tested again, summed over searches
        std::uint64_t static_sweeps = 0;  // sweep of a body against a static body
        std::uint64_t pair_sweeps = 0;    // sweep_pair
    };
    const Counts& counts() const { return counts_; }

private:
    enum class Kind : std::uint8_t { grid, big, wild };

    // The bits that the exact tests read of a body.
    struct Snap {
        std::uint32_t px, py, vx, vy, shape, a, b;
        bool operator==(const Snap&) const = default;
    };

    // A pair that gives an event for every span at which its reach test
    // passes and that is not below its time.
    struct StaticLive {
        std::uint32_t i;
        std::uint32_t s;
        Hit hit;
    };
    struct PairLive {
        std::uint32_t i;
        std::uint32_t j;
        float t;
        Vec normal;
    };

    void bind_statics();
    void rebuild(float widest, const std::vector<Body>& bodies);
    static Snap snap_of(const Body& b);
    // Body i's snapshot, centre, reach and path; the kind they give it.
    Kind measure(std::size_t i, const Body& b);
    // Body i filed in the grid or listed as its kind says.
    void keep(std::size_t i, Kind kind);
    void retest(std::size_t i, const std::vector<Body>& bodies);
    void test_static(std::size_t i, std::size_t s, const Body& b);
    void test_pair(std::size_t i, std::size_t j, const std::vector<Body>& bodies);
    bool may_hit(std::size_t i, std::size_t s) const;
    bool boxes_meet(std::size_t i, std::size_t j) const;
    void search(float span, const std::vector<Body>& bodies, std::vector<Event>& out,
                const std::vector<std::uint32_t>* written);
    void note_if_changed(std::size_t i, const Body& b);
    void merge_live();
    void emit(float span, const std::vector<Body>& bodies, std::vector<Event>& out) const;

    const std::vector<StaticBody>& statics_;
    std::size_t all_pairs_below_;
    Counts counts_;

    // The static bodies: centre and half extents of their boxes with margins,
    // the grid of the tame ones that are not much larger than the typical
    // one, and the lists of the others.
    bool statics_bound_ = false;
    std::vector<double> sx_, sy_, shx_, shy_;
    std::vector<Kind> skind_;
    std::vector<std::uint32_t> grid_statics_, big_statics_, wild_statics_;
    double static_reach_ = 0;  // largest half extent of a grid static
    HashGrid static_grid_;

    // The bodies as last searched: their bits, centres, reaches within the
    // widest span (half extents of a square), the boxes their shapes sweep
    // through within it, and where they are kept.
    bool ready_ = false;
    float widest_ = 0;  // every span searched since the rebuild is at most this
    bool compare_all_ = false;  // a search skipped the bodies' bits
    std::vector<Snap> snap_;
    std::vector<double> x_, y_, reach_, path_x_, path_y_, path_hx_, path_hy_;
    std::vector<Kind> kind_;
    std::vector<std::uint32_t> big_, wild_;
    std::vector<std::uint8_t> listed_big_, listed_wild_;
    double big_above_ = 0;
    double body_reach_ = 0;  // at least the largest reach of a grid body
    HashGrid grid_;

    // The pairs that can give events, each list in the order of the events.
    std::vector<StaticLive> static_live_, static_new_, static_merged_;
    std::vector<PairLive> pair_live_, pair_new_, pair_merged_;

    std::vector<std::uint32_t> changed_;
    std::vector<std::uint8_t> is_changed_;
    std::vector<std::uint32_t> cand_;
    std::vector<double> sample_;
};

}  // namespace physics2d
