// Finding the pairs of bodies that can overlap at all, so that the exact tests
// of the separation pass run on those pairs alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/Physics2D.h"
#include "physics/simulation/HashGrid.h"

namespace physics2d {

// The separation pass through a hashed grid over the present positions,
// rebuilt by every pass, and the buffers of its candidate lists. Only the
// buffers outlive a pass, so that the passes of one update step allocate once.
// The results are exactly those of the all-pairs pass: the grid only skips
// pairs that a conservative box test (double precision, generous margins)
// shows cannot overlap. Bodies with a non-finite or huge coordinate or size
// are tested against everything; bodies much larger than the typical one are
// kept out of the grid and tested against every body by their box.
class BroadPhase {
   public:
    // Below this many bodies the all-pairs pass is faster than building a
    // grid.
    static constexpr std::size_t default_all_pairs_below = 16;

    // Lists of fewer than all_pairs_below bodies are separated pair by pair
    // (0 always builds the grid).
    explicit BroadPhase(std::size_t all_pairs_below = default_all_pairs_below)
        : all_pairs_below_(all_pairs_below) {}

    // One separation pass of separate_objects over bodies, in place: the pairs
    // that can overlap are separated in lexicographic order, each on the
    // positions that the pairs before it left. Whether any pair moved.
    bool separate_objects(std::vector<Body>& bodies);

   private:
    enum class Kind : std::uint8_t { grid, big, wild };

    void classify(std::size_t objects);
    bool boxes_meet(std::size_t a, double ax, double ay, std::size_t b, double bx, double by,
                    double slack) const;

    // The candidates j >= from for body i where it is now.
    void gather(std::size_t i, std::size_t from, const std::vector<Body>& bodies);
    void refile(std::size_t k, const std::vector<Body>& bodies);

    std::size_t all_pairs_below_;

    // Per body: centre, half extents of its box with margins, and where it is
    // kept.
    std::vector<double> x_, y_, hx_, hy_;
    std::vector<Kind> kind_;
    std::vector<Kind> size_kind_;  // the kind that its size alone gives
    std::vector<std::uint32_t> big_, wild_;
    // Whether a body is on big_ or wild_: a move can change its kind, and
    // each list is scanned by kind, so a body joins a list once.
    std::vector<std::uint8_t> listed_big_, listed_wild_;
    std::vector<double> sample_;
    double big_above_ = 0;
    double grid_reach_ = 0;  // largest half extent of a grid body
    HashGrid grid_;

    std::vector<std::uint32_t> cand_;

    // Where the present row's body was when its candidates were gathered,
    // how far it may move before they are gathered again, and whether they
    // are all the later bodies anyway.
    double qx_ = 0, qy_ = 0, slack_ = 0;
    bool gathered_all_ = false;
};

}  // namespace physics2d
