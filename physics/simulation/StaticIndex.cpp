/*
 * Files the boxes of static bodies by size and position, so that a box query tests few of them. A
 * build splits the bodies into tame and wild, then puts the tame ones into grids or onto a plain
 * list, and finally ranks the rotated boxes by thickness limit. A query collects from the grids in
 * use, the list and the wild bodies, then sorts the result by index. The buffers and grids stay
 * allocated between builds, so a count tells which grids belong to the present one.
 */
#include "physics/simulation/StaticIndex.h"

#include <algorithm>

#include "physics/collision/Reach.h"
#include "physics/simulation/Boxes.h"
#include "physics/simulation/SizeClasses.h"

namespace physics2d {

namespace {

using namespace boxes;

// So few members of a size class that testing them box by box is cheaper
// than a grid.
constexpr std::size_t fewest_for_grid = 16;

}  // namespace

std::int64_t StaticIndex::cell_of(double v, double inv_cell) {
    // Monotonic in v; the floor by hand, as std::floor is a library call on
    // baseline x86-64.
    const double q = v * inv_cell;
    // The cast needs a quotient that fits 64 bits; the callers get here with coordinates that have
    // passed the tame test.
    const auto c = static_cast<std::int64_t>(q);
    // The cast rounds towards zero, which is one too high for negative fractions: -0.25 becomes 0,
    // and 0 > -0.25 gives cell -1.
    return static_cast<double>(c) > q ? c - 1 : c;
}

void StaticIndex::build(const std::vector<StaticBody>& statics) {
    const std::size_t m = statics.size();
    x_.resize(m);
    y_.resize(m);
    hx_.resize(m);
    hy_.resize(m);
    wild_flag_.resize(m);
    radius_.resize(m);
    listed_.clear();
    wild_.clear();
    tame_.clear();
    for (std::size_t s = 0; s < m; ++s) {
        const StaticBody& sb = statics[s];
        const Half h = static_box_half(sb);
        x_[s] = static_cast<double>(sb.pos.x);
        y_[s] = static_cast<double>(sb.pos.y);
        hx_[s] = h.x;
        hy_[s] = h.y;
        radius_[s] = static_bound_radius(sb.shape);
        const bool tamed =
            tame(x_[s]) && tame(y_[s]) && tame(h.x) && tame(h.y) && turn_finite(sb.shape);
        wild_flag_[s] = tamed ? 0 : 1;
        (tamed ? tame_ : wild_).push_back(static_cast<std::uint32_t>(s));
    }
    // One grid per size class with enough members; the rest on the list.
    const SizeClasses classes(SizeClasses::typical(
        tame_.size(), [&](std::size_t k) { return std::max(hx_[tame_[k]], hy_[tame_[k]]); },
        sample_));
    members_.resize(SizeClasses::count);
    for (auto& list : members_) {
        list.clear();
    }
    for (const std::uint32_t s : tame_) {
        // The larger half extent picks the class. With a typical size of 1 the caps are 4, 16, 64
        // and so on up to 65536, so size 5 goes to class 1 and size 70000 to the list.
        const std::size_t c = classes.of(std::max(hx_[s], hy_[s]));
        (c < SizeClasses::count ? members_[c] : listed_).push_back(s);
    }
    used_levels_ = 0;
    for (const auto& list : members_) {
        // Empty classes end here too, so build_level always has members and a reach to divide by.
        if (list.size() < fewest_for_grid) {
            listed_.insert(listed_.end(), list.begin(), list.end());
            continue;
        }
        if (levels_.size() == used_levels_) {
            levels_.emplace_back();
        }
        build_level(levels_[used_levels_], list);
        ++used_levels_;
    }
    // Comes last because it reads the positions and the tame list filled above.
    build_thin(statics);
}

// Cells are twice the reach wide: a reach of 2 gives cells of 4, so a centre at 9 falls in cell 2
// and one at -1 in cell -1.
void StaticIndex::build_level(Level& level, const std::vector<std::uint32_t>& members) {
    level.reach = 0.0;
    for (const std::uint32_t s : members) {
        level.reach = std::max(level.reach, std::max(hx_[s], hy_[s]));
    }
    // Every half extent is at least the absolute margin, so the cell is never
    // empty; a query widened by the reach finds every box that it meets.
    level.inv_cell = 1.0 / (2.0 * level.reach);
    filed_.clear();
    for (const std::uint32_t s : members) {
        filed_.push_back({cell_of(y_[s], level.inv_cell), cell_of(x_[s], level.inv_cell), s});
    }
    // Rows first, then columns, as the binary search in query_level expects; the index breaks
    // ties.
    std::sort(filed_.begin(), filed_.end(), [](const Filed& a, const Filed& b) {
        if (a.cy != b.cy) {
            return a.cy < b.cy;
        }
        if (a.cx != b.cx) {
            return a.cx < b.cx;
        }
        return a.s < b.s;
    });
    level.cells.clear();
    level.items.clear();
    for (std::size_t k = 0; k < filed_.size(); ++k) {
        const Filed& f = filed_[k];
        // A cell opens where the key changes: keys (0,0), (0,0), (0,3) give starts 0 and 2, and
        // the sentinel's start is 3.
        if (k == 0 || f.cy != filed_[k - 1].cy || f.cx != filed_[k - 1].cx) {
            level.cells.push_back({f.cy, f.cx, static_cast<std::uint32_t>(k)});
        }
        level.items.push_back(f.s);
    }
    // Lets the last real cell find its end through the next one's start. Its key is out of order,
    // so searches must stop before it.
    level.cells.push_back({0, 0, static_cast<std::uint32_t>(filed_.size())});
}

void StaticIndex::build_thin(const std::vector<StaticBody>& statics) {
    const std::size_t m = statics.size();
    limit_.assign(m, std::numeric_limits<double>::infinity());
    thin_.clear();
    for (const std::uint32_t s : tame_) {
        if (const auto* rb = std::get_if<RotatedBox>(&statics[s].shape)) {
            const double w = std::fabs(static_cast<double>(rb->width));
            const double h = std::fabs(static_cast<double>(rb->height));
            limit_[s] =
                boxes::thick_limit(std::min(w, h), w + h, std::fabs(x_[s]) + std::fabs(y_[s]));
            thin_.push_back(s);
        }
    }
    // Ascending limits are what the binary search in thin_count relies on; equal limits stay in
    // index order.
    std::stable_sort(thin_.begin(), thin_.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return limit_[a] < limit_[b]; });
    thin_limit_.clear();
    for (const std::uint32_t s : thin_) {
        thin_limit_.push_back(limit_[s]);
    }
}

std::size_t StaticIndex::thin_count(double size) const {
    // Counts the limits up to and including size: for limits 1, 2, 2, 5 and size 2 the answer is
    // 3.
    return static_cast<std::size_t>(std::upper_bound(thin_limit_.begin(), thin_limit_.end(), size) -
                                    thin_limit_.begin());
}

// Appends matches in cell order, not index order; query sorts them afterwards.
void StaticIndex::query_level(const Level& level, double x, double y, double hx, double hy,
                              std::vector<std::uint32_t>& out, std::size_t from,
                              double grow) const {
    const auto take = [&](std::uint32_t s) {
        if (s >= from && meets(s, x, y, hx, hy, grow)) {
            out.push_back(s);
        }
    };
    // Bodies are filed by centre alone, so the window grows by the largest half extent in the
    // grid. With x = 10, hx = 1, reach 2 and grow 1 it spans 7 to 13, which is columns 1 to 3.
    const double rx = hx + grow * level.reach;
    const double ry = hy + grow * level.reach;
    const std::int64_t cx0 = cell_of(x - rx, level.inv_cell);
    const std::int64_t cx1 = cell_of(x + rx, level.inv_cell);
    const std::int64_t cy0 = cell_of(y - ry, level.inv_cell);
    const std::int64_t cy1 = cell_of(y + ry, level.inv_cell);
    const std::size_t filled = level.cells.size() - 1;
    // A window of more cells than the grid fills is cheaper to test item by
    // item (the product in double cannot overflow).
    const double window =
        (static_cast<double>(cx1 - cx0) + 1.0) * (static_cast<double>(cy1 - cy0) + 1.0);
    if (window > static_cast<double>(filled)) {
        for (const std::uint32_t s : level.items) {
            take(s);
        }
        return;
    }
    const auto before = [](const Cell& c, std::pair<std::int64_t, std::int64_t> key) {
        return c.cy != key.first ? c.cy < key.first : c.cx < key.second;
    };
    const auto first = level.cells.begin();
    const auto last = first + static_cast<std::ptrdiff_t>(filled);
    for (std::int64_t cy = cy0; cy <= cy1; ++cy) {
        // Empty cells are not stored, so each row starts at its first filled cell from cx0 on and
        // stops when the row or the window ends.
        for (auto c = std::lower_bound(first, last, std::pair{cy, cx0}, before);
             c != last && c->cy == cy && c->cx <= cx1; ++c) {
            const std::uint32_t end = (c + 1)->start;
            for (std::uint32_t k = c->start; k < end; ++k) {
                take(level.items[k]);
            }
        }
    }
}

void StaticIndex::query(double x, double y, double hx, double hy, std::vector<std::uint32_t>& out,
                        std::size_t from, double grow) const {
    out.clear();
    const std::size_t m = x_.size();
    // Must come before the grids, whose cell numbers need tame values. The indices are already in
    // order here, so no sort follows.
    if (!(tame(x) && tame(y) && tame(hx) && tame(hy))) {
        for (std::size_t s = from; s < m; ++s) {
            out.push_back(static_cast<std::uint32_t>(s));
        }
        return;
    }
    for (std::size_t l = 0; l < used_levels_; ++l) {
        query_level(levels_[l], x, y, hx, hy, out, from, grow);
    }
    for (const std::uint32_t s : listed_) {
        if (s >= from && meets(s, x, y, hx, hy, grow)) {
            out.push_back(s);
        }
    }
    for (const std::uint32_t s : wild_) {
        if (s >= from) {
            out.push_back(s);
        }
    }
    // A body sits in one grid, on the list or among the wild, so joining the three gives no
    // duplicates and sorting is enough.
    std::sort(out.begin(), out.end());
}

}  // namespace physics2d
