// An index of the static bodies by their boxes, built once per update step
// (the static bodies never change within one), for every search that needs
// only the static bodies near a box: depenetration at a body's position, the
// event search along a body's path.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/Physics2D.h"

namespace physics2d {

// Each static body has a conservative box in double precision
// (bounds::static_box_half about its position). Those of typical size are
// filed by their centres in uniform grids stored as sorted cells (one grid
// per size class, so that a few huge ones do not make every cell huge); the
// rest of the largest are kept on a list tested box by box, and those whose
// box is non-finite or huge ("wild": NaN or infinite coordinates, sizes or
// angles) on a list that every query gives.
class StaticIndex {
   public:
    StaticIndex() = default;
    explicit StaticIndex(const std::vector<StaticBody>& statics) { build(statics); }

    // Replaces the index by one of statics (buffers are kept).
    void build(const std::vector<StaticBody>& statics);

    std::size_t size() const { return x_.size(); }

    // The box of static body s: centre and half extents.
    double x(std::size_t s) const { return x_[s]; }
    double y(std::size_t s) const { return y_[s]; }
    double half_x(std::size_t s) const { return hx_[s]; }
    double half_y(std::size_t s) const { return hy_[s]; }
    bool wild(std::size_t s) const { return wild_flag_[s] != 0; }

    // Into out (cleared first), in increasing order and each once, the indices
    // s >= from of the static bodies whose box meets the box of centre (x, y)
    // and half extents (hx, hy), and of every wild static body. A query box
    // that is not finite and tame (bounds::tame) meets every static body.
    // Allocates nothing once out has grown to its largest size.
    void query(double x, double y, double hx, double hy, std::vector<std::uint32_t>& out,
               std::size_t from = 0) const;

   private:
    struct Cell {
        std::int64_t cy;
        std::int64_t cx;
        std::uint32_t start;  // its first entry in items
    };

    // One uniform grid: cells sorted by (cy, cx), followed by a sentinel
    // whose start is the number of items; within a cell, increasing index.
    struct Level {
        double inv_cell = 1.0;
        double reach = 0.0;  // largest half extent of its static bodies
        std::vector<Cell> cells;
        std::vector<std::uint32_t> items;
    };

    struct Filed {
        std::int64_t cy;
        std::int64_t cx;
        std::uint32_t s;
    };

    static std::int64_t cell_of(double v, double inv_cell);
    bool meets(std::uint32_t s, double x, double y, double hx, double hy) const {
        return std::fabs(x - x_[s]) <= hx + hx_[s] && std::fabs(y - y_[s]) <= hy + hy_[s];
    }
    void build_level(Level& level, const std::vector<std::uint32_t>& members);
    void query_level(const Level& level, double x, double y, double hx, double hy,
                     std::vector<std::uint32_t>& out, std::size_t from) const;

    std::vector<double> x_, y_, hx_, hy_;
    std::vector<std::uint8_t> wild_flag_;
    std::vector<Level> levels_;
    std::size_t used_levels_ = 0;
    std::vector<std::uint32_t> big_, wild_;
    // Build scratch.
    std::vector<std::uint32_t> rest_, members_, next_rest_;
    std::vector<double> sample_;
    std::vector<Filed> filed_;
};

}  // namespace physics2d
