// Which pairs the event search keeps records of: every pair of a body and a
// static body, or of two bodies, whose boxes can meet within their windows
// (paths::may_hit, paths::pairs_may_meet), and every pair that is always
// tested whatever its bound; none of a body that can meet nothing. Found
// through the static index and a grid of the bodies' boxes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/simulation/BodyPaths.h"
#include "physics/simulation/BoxGrid.h"
#include "physics/simulation/PairRecords.h"
#include "physics/simulation/StaticIndex.h"

namespace physics2d {

class PairFinder {
   public:
    // Nothing filed, for bodies 0 .. bodies - 1 and static bodies 0 ..
    // statics - 1, the bodies' pairing boxes of about the typical half
    // extent. Keeps its memory.
    void reset(std::size_t bodies, std::size_t statics, double typical);

    // Files body i by the box that tracks keeps for it now.
    void file(std::uint32_t i, const BodyPaths& tracks);

    // Records for exactly the pairs that body i's box gives now: those
    // missing are added (unknown, waiting nowhere), those no longer given
    // dropped.
    void pair_up(std::uint32_t i, const BodyPaths& tracks, const StaticIndex& index,
                 PairRecords& records);

    // Records for the pairs of every body, with none there yet.
    void pair_all(const BodyPaths& tracks, const StaticIndex& index, PairRecords& records);

    // Whether the pair of body i and static body s is tested whatever its
    // bound: a wild body or static body, or a box body against a rotated box
    // too thin for it (see Depenetrate.cpp).
    static bool always(std::uint32_t i, std::uint32_t s, const BodyPaths& tracks,
                       const StaticIndex& index);

   private:
    // Into cand_, the static bodies that body i may hit, repeats allowed.
    void static_candidates(std::uint32_t i, const BodyPaths& tracks, const StaticIndex& index);

    BoxGrid grid_;
    // The bodies paired with every body (wild, not reachless), and where each
    // sits among them.
    std::vector<std::uint32_t> wild_;
    std::vector<std::uint32_t> wild_at_;
    // Stamps that pair_up marks candidates with.
    std::uint32_t stamp_ = 0;
    std::vector<std::uint32_t> seen_static_, seen_body_;
    std::vector<std::uint32_t> cand_, order_;
};

}  // namespace physics2d
