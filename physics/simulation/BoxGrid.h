// Boxes of moving objects, filed so that the boxes meeting a given box are
// found without looking at most of the others: one hashed grid per size
// class (SizeClasses), each with cells fitted to its class, and a list for
// the few beyond every class. Objects are filed and unfiled one by one as
// their boxes change.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/simulation/HashGrid.h"
#include "physics/simulation/SizeClasses.h"

namespace physics2d {

class BoxGrid {
   public:
    // Empties the grid for objects 0 .. objects - 1 whose typical half
    // extent is `typical`. Keeps its memory.
    void reset(std::size_t objects, double typical);

    // Object k with the box of centre (x, y) and half extents (ex, ey), all
    // finite; k must not be filed already.
    void file(std::size_t k, double x, double y, double ex, double ey);
    void unfile(std::size_t k);
    bool filed(std::size_t k) const { return level_[k] != none; }

    // f(k) for every filed object k whose box meets the box of centre (x, y)
    // and half extents (ex, ey), each once, in no particular order.
    template <class F>
    void for_each_meeting(double x, double y, double ex, double ey, F f) const {
        const auto meets = [&](std::uint32_t k) {
            return std::fabs(x - x_[k]) <= ex + ex_[k] && std::fabs(y - y_[k]) <= ey + ey_[k];
        };
        for (std::size_t c = 0; c <= SizeClasses::count; ++c) {
            const std::vector<std::uint32_t>& members = members_[c];
            if (members.empty()) {
                continue;
            }
            if (c < SizeClasses::count) {
                const HashGrid& grid = grids_[c];
                const double reach = classes_.cap(c);
                const double x0 = x - (ex + reach);
                const double x1 = x + (ex + reach);
                const double y0 = y - (ey + reach);
                const double y1 = y + (ey + reach);
                // A walk over more cells than the level has members costs
                // more than testing them all (the product in double cannot
                // overflow).
                const double cells =
                    (static_cast<double>(grid.cell_of(x1) - grid.cell_of(x0)) + 1.0) *
                    (static_cast<double>(grid.cell_of(y1) - grid.cell_of(y0)) + 1.0);
                if (cells <= static_cast<double>(members.size())) {
                    grid.for_each_near(x0, y0, x1, y1, [&](std::size_t k) {
                        if (meets(static_cast<std::uint32_t>(k))) {
                            f(k);
                        }
                    });
                    continue;
                }
            }
            for (const std::uint32_t k : members) {
                if (meets(k)) {
                    f(static_cast<std::size_t>(k));
                }
            }
        }
    }

   private:
    static constexpr std::uint8_t none = 0xFF;

    SizeClasses classes_;
    HashGrid grids_[SizeClasses::count];
    bool grid_ready_[SizeClasses::count] = {};
    std::size_t objects_ = 0;
    // Members of each class, the last entry the list beyond every class, and
    // where each object sits among them.
    std::vector<std::uint32_t> members_[SizeClasses::count + 1];
    std::vector<std::uint32_t> member_at_;
    std::vector<std::uint8_t> level_;
    std::vector<double> x_, y_, ex_, ey_;
};

}  // namespace physics2d
