// Finding the pairs of objects that can touch at all, so that the exact tests
// of the event search and of the separation pass run on those pairs alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/Physics2D.h"
#include "physics/simulation/Event.h"

namespace physics2d {

// A hashed uniform grid over the present positions, rebuilt by every search,
// and the buffers of its candidate lists. Only the buffers outlive a search,
// so that the many searches of one update step allocate once. The results are
// exactly those of the all-pairs search: the grid only skips pairs that a
// conservative box test (double precision, generous margins) shows cannot pass
// the exact test. Objects with a non-finite or huge coordinate, speed or size
// are tested against everything; objects much larger than the typical one
// (a floor, a fast body) are kept out of the grid and tested against every
// object by their box.
class BroadPhase {
public:
    // Below this many bodies the all-pairs search is faster than building a
    // grid.
    static constexpr std::size_t default_all_pairs_below = 16;

    // Lists of fewer than all_pairs_below bodies are searched pair by pair (0
    // always builds the grid).
    explicit BroadPhase(std::size_t all_pairs_below = default_all_pairs_below)
        : all_pairs_below_(all_pairs_below) {}

    // The events of events(span, statics, bodies), in its order, written into
    // out (cleared first).
    void events(float span, const std::vector<StaticBody>& statics,
                const std::vector<Body>& bodies, std::vector<Event>& out);

    // One separation pass of separate_objects over bodies, in place: the pairs
    // that can overlap are separated in lexicographic order, each on the
    // positions that the pairs before it left.
    void separate_objects(std::vector<Body>& bodies);

private:
    enum class Kind : std::uint8_t { grid, big, wild };

    struct Slot {
        std::int64_t cx = 0;
        std::int64_t cy = 0;
        std::uint32_t stamp = 0;
        std::int32_t head = -1;
    };

    void classify(std::size_t objects);
    bool may_hit(std::size_t i, std::size_t k) const;
    double static_window(double path, double half) const;
    bool boxes_meet(std::size_t a, double ax, double ay, std::size_t b, double bx, double by,
                    double slack) const;

    // The separation pass's candidates j >= from for body i where it is now.
    void gather(std::size_t i, std::size_t from, const std::vector<Body>& bodies);
    void refile(std::size_t k, const std::vector<Body>& bodies);

    // The grid: cells keyed by integer coordinates in an open-addressed table
    // whose slots are valid only with the present stamp, so that a reset costs
    // nothing per slot; each cell holds a doubly linked list of objects.
    void grid_reset(std::size_t objects, double cell);
    std::int64_t cell_of(double v) const;
    std::size_t home(std::int64_t cx, std::int64_t cy) const;
    std::int32_t find_slot(std::int64_t cx, std::int64_t cy) const;
    std::int32_t make_slot(std::int64_t cx, std::int64_t cy);
    void file(std::size_t k, double x, double y);
    void unfile(std::size_t k);
    void regrow();
    template <class F>
    void for_each_near(double x0, double y0, double x1, double y1, F f) const;

    std::size_t all_pairs_below_;

    // Per object (bodies first, then static bodies): centre, half extents of
    // its box with margins, and where it is kept.
    std::vector<double> x_, y_, hx_, hy_;
    std::vector<Kind> kind_;
    // Per body in the event search: the box its shape sweeps through.
    std::vector<double> path_x_, path_y_, path_hx_, path_hy_;
    std::vector<Kind> size_kind_;  // the kind that its size alone gives
    std::vector<std::uint32_t> big_, wild_, grid_statics_;
    // Whether an object is on big_ or wild_: a move can change its kind, and
    // each list is scanned by kind, so an object joins a list once.
    std::vector<std::uint8_t> listed_big_, listed_wild_;
    std::vector<double> sample_;
    double big_above_ = 0;
    double grid_reach_ = 0;  // largest half extent of a grid object

    std::vector<Slot> slots_;
    std::uint32_t stamp_ = 0;
    std::size_t used_ = 0;
    double inv_cell_ = 1;
    std::vector<std::int32_t> next_, prev_, slot_of_;

    std::vector<std::uint32_t> cand_, cand_static_;
    std::vector<Event> pair_events_;

    // The separation pass: where the present row's body was when its
    // candidates were gathered, how far it may move before they are gathered
    // again, and whether they are all the later bodies anyway.
    double qx_ = 0, qy_ = 0, slack_ = 0;
    bool gathered_all_ = false;
};

}  // namespace physics2d
