// The separation pass of the update step through grids: only the pairs of
// bodies that can overlap get the exact test, and a pass skips the pairs that
// the pass before it found apart where neither body has moved since (whole
// rows of them, where few bodies moved).
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/Physics2D.h"
#include "physics/simulation/HashGrid.h"
#include "physics/simulation/SizeClasses.h"

namespace physics2d {

// A pass gives exactly what the all-pairs pass gives: the grids only skip
// pairs that a conservative box test (double precision, generous margins)
// shows cannot overlap, and the carried results only pairs whose exact test
// is a pure function of bits that did not change. Bodies of typical sizes
// are filed by size class, one grid per class; bodies larger than every class
// are tested against every body by their box, and bodies with a non-finite or
// huge coordinate or size against every body exactly.
//
// One object carries what a pass found to the next pass over a list of as
// many bodies of the same shapes (the rounds of one update step); any other
// list starts afresh. Buffers are kept from pass to pass, so one object
// serves one thread.
class SeparationGrid {
   public:
    // Below this many bodies the all-pairs pass is faster than building a
    // grid.
    static constexpr std::size_t default_all_pairs_below = 16;

    // Lists of fewer than all_pairs_below bodies are separated pair by pair
    // (0 always builds the grid).
    explicit SeparationGrid(std::size_t all_pairs_below = default_all_pairs_below)
        : all_pairs_below_(all_pairs_below) {}

    // One separation pass of separate_objects over bodies, in place: the pairs
    // that can overlap are separated in lexicographic order, each on the
    // positions that the pairs before it left. False only if no body's bits
    // changed (a push by NaN can leave them as they were), so that the pass
    // after would find the same.
    bool separate_objects(std::vector<Body>& bodies);

   private:
    enum class Kind : std::uint8_t { grid, big, wild };

    // A moment of the passes: pass p's pair (i, j) is at p * span_ + i * n +
    // j, and what happens between passes p and p + 1 at p * span_ + n * n.
    using Clock = std::int64_t;

    // A body's box in double precision: its position, and the half extents
    // of its shape with margins.
    struct Box {
        double x = 0, y = 0, hx = 0, hy = 0;
    };

    // One grid per size class, for the bodies of that class.
    struct Level {
        HashGrid grid;
        double reach = 0;  // largest half extent of its bodies
        std::vector<std::uint32_t> members;
    };

    // Both axes always: a walk tests many boxes, and a branch per axis costs
    // more than the second test.
    static bool meets(const Box& a, const Box& b, double slack) {
        const bool x = std::fabs(a.x - b.x) <= a.hx + b.hx + slack;
        const bool y = std::fabs(a.y - b.y) <= a.hy + b.hy + slack;
        return x & y;
    }

    bool carries_to(const std::vector<Body>& bodies) const;
    void size_up(const std::vector<Body>& bodies);
    void begin_pass(const std::vector<Body>& bodies);
    bool separate_row(std::vector<Body>& bodies, std::size_t i);

    Kind kind_at(std::size_t k) const;
    void place(std::size_t k, Vec p);
    void file(std::size_t k);
    void unfile(std::size_t k);
    void refile(std::size_t k, Vec p);
    // Into cand_, in increasing order, the bodies j > i that can overlap body
    // i while it stays within slack_ of where it is now.
    void gather(std::size_t i);
    // f(j, near) for filed bodies j (all those from `from` on) around q, with
    // near whether j's box meets q grown by slack; every such j is among them.
    template <class F>
    void for_each_filed_near(Box q, double slack, std::size_t from, F f) const;
    void choose_marking();
    // The rows of the filed bodies before j (from `from` on) whose boxes meet
    // j's, marked.
    void mark_near(std::size_t j, std::size_t from);

    std::size_t all_pairs_below_;

    // Per body, fixed while the shapes are: its shape, and its level
    // (levels_.size() for a body above every class, wild_size for one of no
    // tame size). Its box, whose half extents are fixed too.
    std::vector<BodyShape> shape_;
    std::vector<std::uint8_t> level_;
    static constexpr std::uint8_t wild_size = 0xff;
    std::vector<Box> box_;
    std::vector<Level> levels_;
    std::vector<double> sample_;

    // The bodies that have been of one kind since the lists were filled: a
    // move can change a body's kind and each list is scanned by kind, so a
    // body joins a list once.
    struct KindList {
        std::vector<std::uint32_t> items;
        std::vector<std::uint8_t> listed;
        void clear(std::size_t n) {
            items.clear();
            listed.assign(n, 0);
        }
        void add(std::size_t k) {
            if (listed[k] == 0) {
                items.push_back(static_cast<std::uint32_t>(k));
                listed[k] = 1;
            }
        }
    };

    // Per body, where it is kept now.
    std::vector<Kind> kind_;
    KindList big_, wild_;

    // What one pass tells the next: whether there is a pass to carry from,
    // the passes counted since the shapes were taken, the position bits that
    // each body had at the end of the last pass and the last moment at which
    // it moved or was found overlapping.
    bool carries_ = false;
    Clock pass_ = 0;
    Clock span_ = 0;
    std::vector<std::uint64_t> last_pos_;
    std::vector<Clock> touched_;

    // Whether this pass skips the quiet rows that no recent body marked, and
    // whether it keeps every body filed (else each is unfiled at its row).
    bool marking_ = false;
    bool filed_all_ = false;
    std::vector<std::uint8_t> marked_;
    std::vector<std::uint32_t> recent_;

    // What the separation of a pair did: nothing, a push that left the bits
    // of both bodies as they were, or one that changed them.
    enum class Outcome : std::uint8_t { apart, same, changed };

    // The last pairs with a wild body whose push left both bodies' bits as
    // they were: in a crowd turned NaN most such pairs are the same two
    // bodies bit for bit, and separate_at is a pure function of the two, so
    // they are pushed to the same bits again.
    struct Pair {
        Body a, b;
    };
    std::array<Pair, 2> unmoved_{};
    std::size_t unmoved_kept_ = 0;
    // Elsewhere (wild bodies of mixed shapes) the lookups and copies are
    // waste: they are made while at least one in four finds its pair, and
    // for one wild pair in sixteen otherwise, to notice a crowd of copies.
    bool looking_up_ = true;
    std::uint32_t wild_pairs_ = 0;
    std::uint32_t looked_up_ = 0;
    std::uint32_t found_ = 0;
    Outcome separate_wild(std::vector<Body>& bodies, std::size_t i, std::size_t j);

    // The present row's candidates: the first cands_ of cand_.
    std::vector<std::uint32_t> cand_;
    std::size_t cands_ = 0;
    // The present row's body as it was when its candidates were gathered, how
    // far it may move before they are gathered again, and whether they are
    // all the later bodies anyway.
    Box query_;
    double slack_ = 0;
    bool gathered_all_ = false;
};

// One pass of separate_pair over every pair (i, j), i < j, in lexicographic
// order, each on the result of the one before (overlaps that later pairs
// create are left to the next pass), through a separation grid: bit for bit
// separate_objects_all_pairs.
std::vector<Body> separate_objects(const std::vector<Body>& bodies);

}  // namespace physics2d
