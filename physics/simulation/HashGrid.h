// A uniform grid of square cells over the plane, hashed so that only the
// occupied cells cost memory: each cell holds a doubly linked list of the
// objects filed there, so an object moves from cell to cell in constant time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace physics2d {

class HashGrid {
   public:
    // Empties the grid for objects 0 .. objects - 1, with cells of the given
    // side. The table keeps its memory from one reset to the next.
    void reset(std::size_t objects, double cell);

    // Object k filed in the cell of (x, y); it must not be filed already.
    void file(std::size_t k, double x, double y);
    void unfile(std::size_t k);
    bool filed(std::size_t k) const { return slot_of_[k] >= 0; }
    // Whether filed object k is in the cell of (x, y).
    bool in_cell(std::size_t k, double x, double y) const;

    // The cell index of a coordinate: monotonic in v, so a range of
    // coordinates maps onto a range of cells.
    std::int64_t cell_of(double v) const {
        // The floor by hand: std::floor is a library call on baseline x86-64.
        const double q = v * inv_cell_;
        const auto c = static_cast<std::int64_t>(q);
        return static_cast<double>(c) > q ? c - 1 : c;
    }

    // f(k) for every object filed in a cell that meets [x0, x1] x [y0, y1],
    // each once, in no particular order. The corners must be finite and span
    // few cells: the walk visits every cell between them.
    template <class F>
    void for_each_near(double x0, double y0, double x1, double y1, F f) const {
        const std::int64_t cx0 = cell_of(x0);
        const std::int64_t cx1 = cell_of(x1);
        const std::int64_t cy0 = cell_of(y0);
        const std::int64_t cy1 = cell_of(y1);
        for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
            for (std::int64_t cx = cx0; cx <= cx1; ++cx) {
                const std::int32_t s = find_slot(cx, cy);
                if (s < 0) {
                    continue;
                }
                for (std::int32_t k = slots_[static_cast<std::size_t>(s)].head; k >= 0;
                     k = next_[static_cast<std::size_t>(k)]) {
                    f(static_cast<std::size_t>(k));
                }
            }
        }
    }

   private:
    // A table slot is valid only with the present stamp, so that a reset
    // costs nothing per slot.
    struct Slot {
        std::int64_t cx = 0;
        std::int64_t cy = 0;
        std::uint32_t stamp = 0;
        std::int32_t head = -1;
    };

    std::size_t home(std::int64_t cx, std::int64_t cy) const;
    std::int32_t find_slot(std::int64_t cx, std::int64_t cy) const;
    std::int32_t make_slot(std::int64_t cx, std::int64_t cy);
    void link(std::size_t k, std::int32_t s);
    void regrow();

    std::vector<Slot> slots_;
    std::uint32_t stamp_ = 0;
    std::size_t used_ = 0;
    double inv_cell_ = 1;
    std::vector<std::int32_t> next_, prev_, slot_of_;
};

}  // namespace physics2d
