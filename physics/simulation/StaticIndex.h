// An index of the static bodies by their boxes, built once per update step
// (the static bodies never change within one) and shared by every search
// that needs the static bodies near a box: depenetration at a body's
// position, the event search along a body's path.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "physics/Physics2D.h"

namespace physics2d {

// Each static body has a conservative box in double precision
// (boxes::static_box_half about its position). Those of a size class with
// many members are filed by their centres in a uniform grid for that class,
// stored as sorted cells; the members of thin classes are kept on a list
// tested box by box, and those whose box is non-finite or huge ("wild": NaN
// or infinite coordinates, sizes or angles) on a list that every query
// gives.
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
    // static_bound_radius of its shape, as the reach test has it.
    float radius(std::size_t s) const { return radius_[s]; }
    // Whether a NaN in its position or that radius fails every reach test
    // with it.
    bool reachless(std::size_t s) const {
        return std::isnan(x_[s]) || std::isnan(y_[s]) || std::isnan(radius_[s]);
    }

    // Into out (cleared first), in increasing order and each once, the indices
    // s >= from of the static bodies whose box, its half extents multiplied by
    // grow (at least 1), meets the box of centre (x, y) and half extents
    // (hx, hy), and of every wild static body. A query box that is not finite
    // and tame (boxes::tame) meets every static body. Allocates nothing once
    // out has grown to its largest size.
    void query(double x, double y, double hx, double hy, std::vector<std::uint32_t>& out,
               std::size_t from = 0, double grow = 1.0) const;

    // The rotated boxes that are thin against their coordinates: a box body
    // whose width plus height is not below a rotated box's boxes::thick_limit
    // must test it wherever the body is (see Depenetrate.cpp). thin_count(size)
    // of them, thin(0) .. thin(count - 1), have a limit of at most size.
    std::size_t thin_count(double size) const;
    std::uint32_t thin(std::size_t k) const { return thin_[k]; }
    // The limit of static body s: infinite for all but the tame rotated boxes.
    double thick_limit(std::size_t s) const { return limit_[s]; }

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
    bool meets(std::uint32_t s, double x, double y, double hx, double hy, double grow) const {
        return std::fabs(x - x_[s]) <= hx + grow * hx_[s] &&
               std::fabs(y - y_[s]) <= hy + grow * hy_[s];
    }
    void build_level(Level& level, const std::vector<std::uint32_t>& members);
    void build_thin(const std::vector<StaticBody>& statics);
    void query_level(const Level& level, double x, double y, double hx, double hy,
                     std::vector<std::uint32_t>& out, std::size_t from, double grow) const;

    std::vector<double> x_, y_, hx_, hy_;
    std::vector<std::uint8_t> wild_flag_;
    std::vector<float> radius_;
    std::vector<Level> levels_;
    std::size_t used_levels_ = 0;
    std::vector<std::uint32_t> listed_, wild_;
    std::vector<double> limit_;
    std::vector<std::uint32_t> thin_;
    std::vector<double> thin_limit_;  // limit_ of thin_, in order
    // Build scratch.
    std::vector<std::uint32_t> tame_;
    std::vector<std::size_t> class_of_;
    std::vector<std::vector<std::uint32_t>> members_;
    std::vector<double> sample_;
    std::vector<Filed> filed_;
};

}  // namespace physics2d
