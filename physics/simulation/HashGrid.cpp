#include "physics/simulation/HashGrid.h"

#include <algorithm>
#include <utility>

namespace physics2d {

void HashGrid::reset(std::size_t objects, double cell) {
    inv_cell_ = 1.0 / cell;
    std::size_t want = 16;
    while (want < 4 * objects) {
        want *= 2;
    }
    if (slots_.size() < want) {
        slots_.assign(want, Slot{});
        stamp_ = 0;
    }
    if (++stamp_ == 0) {  // wrapped: old slots might look valid
        std::fill(slots_.begin(), slots_.end(), Slot{});
        stamp_ = 1;
    }
    used_ = 0;
    next_.resize(objects);
    prev_.resize(objects);
    slot_of_.assign(objects, -1);
}

std::size_t HashGrid::home(std::int64_t cx, std::int64_t cy) const {
    // Multiplicative hashing: the two odd constants (the golden ratio and a
    // 64-bit mixing prime, times 2^64) spread neighbouring cells over the
    // table, and the shift folds the high bits, which the multiplications mix
    // best, into the low bits that the mask keeps.
    std::uint64_t h = static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 31;
    return static_cast<std::size_t>(h) & (slots_.size() - 1);
}

std::int32_t HashGrid::find_slot(std::int64_t cx, std::int64_t cy) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = home(cx, cy);; s = (s + 1) & mask) {
        const Slot& slot = slots_[s];
        if (slot.stamp != stamp_) {
            return -1;
        }
        if (slot.cx == cx && slot.cy == cy) {
            return static_cast<std::int32_t>(s);
        }
    }
}

std::int32_t HashGrid::make_slot(std::int64_t cx, std::int64_t cy) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t s = home(cx, cy);; s = (s + 1) & mask) {
        Slot& slot = slots_[s];
        if (slot.stamp != stamp_) {
            slot = Slot{cx, cy, stamp_, -1};
            ++used_;
            return static_cast<std::int32_t>(s);
        }
        if (slot.cx == cx && slot.cy == cy) {
            return static_cast<std::int32_t>(s);
        }
    }
}

void HashGrid::link(std::size_t k, std::int32_t s) {
    Slot& slot = slots_[static_cast<std::size_t>(s)];
    const auto ki = static_cast<std::int32_t>(k);
    prev_[k] = -1;
    next_[k] = slot.head;
    if (slot.head >= 0) {
        prev_[static_cast<std::size_t>(slot.head)] = ki;
    }
    slot.head = ki;
    slot_of_[k] = s;
}

void HashGrid::file(std::size_t k, double x, double y) {
    // At most half full, so that probes stay short; cells emptied by moves
    // keep their slots until the table is rebuilt.
    if (2 * (used_ + 1) > slots_.size()) {
        regrow();
    }
    link(k, make_slot(cell_of(x), cell_of(y)));
}

void HashGrid::unfile(std::size_t k) {
    const std::int32_t p = prev_[k];
    const std::int32_t nx = next_[k];
    if (p >= 0) {
        next_[static_cast<std::size_t>(p)] = nx;
    } else {
        slots_[static_cast<std::size_t>(slot_of_[k])].head = nx;
    }
    if (nx >= 0) {
        prev_[static_cast<std::size_t>(nx)] = p;
    }
    slot_of_[k] = -1;
}

bool HashGrid::in_cell(std::size_t k, double x, double y) const {
    const Slot& s = slots_[static_cast<std::size_t>(slot_of_[k])];
    return s.cx == cell_of(x) && s.cy == cell_of(y);
}

void HashGrid::regrow() {
    std::vector<std::pair<std::int64_t, std::int64_t>> keys(slot_of_.size());
    for (std::size_t k = 0; k < slot_of_.size(); ++k) {
        if (slot_of_[k] >= 0) {
            const Slot& s = slots_[static_cast<std::size_t>(slot_of_[k])];
            keys[k] = {s.cx, s.cy};
        }
    }
    const std::vector<std::int32_t> filed_at = slot_of_;
    // Only the live cells are filed again: the table is at most a quarter
    // full afterwards.
    std::size_t live = 0;
    for (const std::int32_t s : filed_at) {
        live += s >= 0 ? 1 : 0;
    }
    std::size_t want = slots_.size();
    while (want < 4 * (live + 1)) {
        want *= 2;
    }
    slots_.assign(want, Slot{});
    stamp_ = 1;
    used_ = 0;
    for (std::size_t k = 0; k < filed_at.size(); ++k) {
        if (filed_at[k] >= 0) {
            link(k, make_slot(keys[k].first, keys[k].second));
        }
    }
}

}  // namespace physics2d
