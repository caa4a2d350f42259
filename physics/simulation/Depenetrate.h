// Pushing a moving body out of the static bodies it overlaps.
#pragma once

#include <cstdint>
#include <vector>

#include "physics/Physics2D.h"
#include "physics/simulation/StaticIndex.h"

namespace physics2d {

// b moved to the surface of s where it overlaps s by more than touch_eps, and
// bounced off s there (a body already moving out keeps its velocity);
// otherwise b unchanged.
Body depenetrate(const StaticBody& s, const Body& b);

// b depenetrated from each static body in list order, each push starting where
// the one before left it. One pass: a later push may move b back into an
// earlier static body.
Body depenetrate_all(const std::vector<StaticBody>& statics, const Body& b);

// depenetrate_all through a static index: bit for bit the same result, but
// only the static bodies that can push the body where it is are tested, still
// in list order, and after each push the later ones are found again from the
// new position. Built once per update step over the step's static bodies (and
// an index of them), which must outlive it; the candidate buffers are reused,
// so one object serves one thread.
class IndexedDepenetration {
   public:
    IndexedDepenetration(const std::vector<StaticBody>& statics, const StaticIndex& index);
    IndexedDepenetration(std::vector<StaticBody>&&, const StaticIndex&) = delete;

    Body all(const Body& b);

   private:
    // Into cand_, the static bodies s >= from that may push b where it is.
    void gather(const Body& b, std::size_t from);
    bool may_push(std::size_t s, const Body& b) const;

    const std::vector<StaticBody>& statics_;
    const StaticIndex& index_;
    std::vector<std::uint32_t> cand_;
};

// d.all(b).
Body depenetrate_all(IndexedDepenetration& d, const Body& b);

}  // namespace physics2d
