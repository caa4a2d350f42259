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
#include "physics/simulation/Event.h"
#include "physics/simulation/HashGrid.h"

namespace physics2d {

// Gives exactly the events of events_all_pairs, in its order, and exactly its
// earliest event, for every call.
//
// What is carried, for every pair of a body and a static body and every pair
// of bodies that can meet at all before the step ends:
// - the span-free part of its exact tests (the sweep and the approach test),
//   while both bodies keep the bits of their position, velocity and shape;
// - a lower bound on the time of its next possible event, in the step's own
//   time, while both bodies fly on the straight paths they had when it was
//   found (moved only by advanced(), velocity unchanged). A pair whose bound
//   lies beyond a search's span, or beyond the earliest event already found,
//   is not tested exactly.
// Which pairs can meet at all comes from boxes that hold each body's whole
// path up to the end of the step; they stay valid while the body flies on.
//
// The statics list is bound at construction and must stay as it is while the
// search is in use (an update step never changes it).
class EventSearch {
   public:
    // Below this many bodies the all-pairs search is cheaper than any
    // bookkeeping.
    static constexpr std::size_t default_all_pairs_below = 16;

    // Lists of fewer than all_pairs_below bodies are searched pair by pair
    // (0: never).
    explicit EventSearch(const std::vector<StaticBody>& statics,
                         std::size_t all_pairs_below = default_all_pairs_below);

    const std::vector<StaticBody>& statics() const { return statics_; }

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
    // the step remains. Optional: without it, moved bodies are merely found
    // changed.
    void advanced(float t, float time_left);

    // How much work the searches did, for tests and benchmarks.
    struct Counts {
        std::uint64_t searches = 0;
        std::uint64_t rebuilds = 0;       // searches that started every body afresh
        std::uint64_t restarted = 0;      // bodies started afresh, summed over searches
        std::uint64_t static_sweeps = 0;  // sweep of a body against a static body
        std::uint64_t pair_sweeps = 0;    // sweep_pair
        std::uint64_t scans = 0;          // searches that looked at every pair
        std::uint64_t looked = 0;         // pairs looked at, summed over searches
    };
    const Counts& counts() const { return counts_; }

   private:
    enum class Kind : std::uint8_t { grid, big, wild };

    // A pair that may give events, in the order of the events. Its exact
    // part is known while the versions match its bodies'.
    enum class Known : std::uint8_t { no, dead, live };
    struct StaticRec {
        std::uint32_t i;
        std::uint32_t s;
        double bound;      // no event before this time of the step
        std::uint32_t ei;  // the body's epoch when the bound was found
        std::uint32_t vi;
        Known known;
        Hit hit;
    };
    struct PairRec {
        std::uint32_t i;
        std::uint32_t j;
        double bound;
        std::uint32_t ei;
        std::uint32_t ej;
        std::uint32_t vi;
        std::uint32_t vj;
        Known known;
        float t;
        Vec normal;
    };

    void search(float span, const std::vector<Body>& bodies,
                const std::vector<std::uint32_t>* written, std::vector<Event>& out);
    bool update(float span, const std::vector<Body>& bodies,
                const std::vector<std::uint32_t>* written);
    void check(std::size_t i, const Body& b, double until);
    void bind_statics();
    void rebuild(const std::vector<Body>& bodies);
    // A box about the path of a body's centre over the horizon, the half
    // extent of its reach, and whether all of it is tame.
    struct PathBox {
        double px, py, hx, hy, reach;
        bool tame;
    };
    void start(std::size_t i, const Body& b);
    PathBox path_box(std::size_t i, const Body& b, bool skin) const;
    bool holds(std::size_t i, const PathBox& box) const;
    void set_box(std::size_t i, const PathBox& box);
    void keep(std::size_t i, Kind kind);
    // Body i's pairs with the static bodies, and with the other bodies too.
    void pair_up(std::size_t i, const std::vector<Body>& bodies, bool with_bodies);
    void add_pair(std::uint32_t lo, std::uint32_t hi);
    void pair_all(std::size_t n);
    double static_bound(std::size_t i, std::size_t s) const;
    bool always_static(std::size_t i, std::size_t s) const;
    void add_thin(std::size_t i);
    double pair_bound(std::size_t i, std::size_t j) const;
    bool may_hit(std::size_t i, std::size_t s) const;
    bool boxes_meet(std::size_t i, std::size_t j) const;
    void merge_records();
    void index_records();
    void refresh(StaticRec& r) const;
    void refresh(PairRec& r) const;
    bool static_event(StaticRec& r, float span, const std::vector<Body>& bodies);
    bool pair_event(PairRec& r, float span, const std::vector<Body>& bodies);

    const std::vector<StaticBody>& statics_;
    std::size_t all_pairs_below_;
    Counts counts_;

    // The static bodies: centre and half extents of their boxes with margins,
    // the grid of the tame ones that are not much larger than the typical
    // one, and the lists of the others.
    bool statics_bound_ = false;
    std::vector<double> sx_, sy_, shx_, shy_;
    std::vector<float> sradius_;  // static_bound_radius
    std::vector<Kind> skind_;
    std::vector<std::uint32_t> grid_statics_, big_statics_, wild_statics_;
    double static_reach_ = 0;  // largest half extent of a grid static
    // Per static body the largest box body (width plus height) against which
    // a rotated box is thick enough for the boxes to hold; the rotated boxes
    // by that limit.
    std::vector<double> thick_;
    std::vector<std::uint32_t> thin_;
    HashGrid static_grid_;

    // The step's clock: the time advanced so far, and the time left.
    double now_ = 0;
    float time_left_ = 0;
    bool time_left_known_ = false;
    double horizon_ = 0;        // of the bodies started by the present search
    double min_until_ = 0;      // the earliest end of a body's horizon
    bool compare_all_ = false;  // bodies may differ from what was told

    // Per body: what the search expects of it (its bits when it was started,
    // moved by every advance since), a version that changes with those bits,
    // and what holds from its start to the end of its horizon: its box, the
    // path of its centre, the moves it may make.
    bool ready_ = false;
    std::vector<Body> expect_;
    std::vector<std::uint32_t> version_;
    std::vector<std::uint32_t> epoch_;  // changes with every start
    std::vector<double> until_;         // the horizon's end
    std::vector<std::uint32_t> moves_;
    std::vector<double> drift_;                // how far float moves may stray from the path
    std::vector<double> px_, py_, phx_, phy_;  // the centre's path, its box
    std::vector<double> ox_, oy_;              // own half extents
    std::vector<double> radius_;               // bounding radius
    std::vector<float> fradius_;               // the same, as the reach test has it
    std::vector<double> reach_;                // box half extent for pairs
    std::vector<Kind> kind_;
    std::vector<std::uint32_t> big_, wild_;
    std::vector<std::uint8_t> listed_big_, listed_wild_;
    double big_above_ = 0;
    double body_reach_ = 0;  // at least the largest half extent of a grid box
    HashGrid grid_;

    std::vector<StaticRec> static_recs_, static_new_, static_merged_;
    std::vector<PairRec> pair_recs_, pair_new_, pair_merged_;

    std::vector<std::uint32_t> restart_;
    std::vector<std::uint8_t> restarting_;
    std::vector<std::uint32_t> light_;
    std::vector<std::uint8_t> relight_;
    std::vector<std::uint32_t> cand_, order_;
    std::vector<double> sample_;
    std::vector<std::uint32_t> pending_;
    std::vector<Kind> kinds_;

    // What lets a search look at a few pairs only: a search that tested
    // every pair whose bound lies within done_limit_, with nothing moved or
    // paired anew since; the live pairs then; and where each body's pairs are.
    bool fast_ok_ = false;
    bool merged_ = false;
    double done_limit_ = 0;
    std::vector<std::uint32_t> live_static_, live_pair_;
    bool index_valid_ = false;
    std::vector<std::uint32_t> static_first_, pair_first_, pair_j_first_, pair_j_pos_;
    std::vector<std::uint32_t> seen_static_, seen_pair_;
    std::uint32_t stamp_ = 0;
    std::vector<std::uint32_t> look_static_, look_pair_, fired_static_, fired_pair_;
};

}  // namespace physics2d
