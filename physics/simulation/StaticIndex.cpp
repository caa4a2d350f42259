#include "physics/simulation/StaticIndex.h"

#include <algorithm>

#include "physics/simulation/Bounds.h"

namespace physics2d {

namespace {

using namespace bounds;

// A static body more than this many times larger than the typical one of its
// grid goes to the next grid, so that a floor does not make the cells huge.
constexpr double big_factor = 4.0;
constexpr std::size_t size_samples = 64;
// So few of the largest are left that testing them box by box is cheaper than
// another grid; and no more grids than this (sizes spread over more than
// 4^8 go to the list).
constexpr std::size_t fewest_for_grid = 16;
constexpr std::size_t most_levels = 8;

}  // namespace

std::int64_t StaticIndex::cell_of(double v, double inv_cell) {
    // Monotonic in v; the floor by hand, as std::floor is a library call on
    // baseline x86-64.
    const double q = v * inv_cell;
    const auto c = static_cast<std::int64_t>(q);
    return static_cast<double>(c) > q ? c - 1 : c;
}

void StaticIndex::build(const std::vector<StaticBody>& statics) {
    const std::size_t m = statics.size();
    x_.resize(m);
    y_.resize(m);
    hx_.resize(m);
    hy_.resize(m);
    wild_flag_.resize(m);
    big_.clear();
    wild_.clear();
    rest_.clear();
    for (std::size_t s = 0; s < m; ++s) {
        const StaticBody& sb = statics[s];
        const Half h = static_box_half(sb);
        x_[s] = static_cast<double>(sb.pos.x);
        y_[s] = static_cast<double>(sb.pos.y);
        hx_[s] = h.x;
        hy_[s] = h.y;
        const bool tamed =
            tame(x_[s]) && tame(y_[s]) && tame(h.x) && tame(h.y) && turn_finite(sb.shape);
        wild_flag_[s] = tamed ? 0 : 1;
        if (tamed) {
            rest_.push_back(static_cast<std::uint32_t>(s));
        } else {
            wild_.push_back(static_cast<std::uint32_t>(s));
        }
    }
    // Grids from the typical size down the list, each taking what is at most
    // big_factor times the median of a strided sample of what is left (the
    // median itself, at least); the median picks the cell size only, and
    // correctness does not depend on it.
    used_levels_ = 0;
    while (!rest_.empty()) {
        if (rest_.size() < fewest_for_grid || used_levels_ == most_levels) {
            big_.assign(rest_.begin(), rest_.end());
            break;
        }
        sample_.clear();
        const std::size_t stride = std::max<std::size_t>(1, rest_.size() / size_samples);
        for (std::size_t k = 0; k < rest_.size(); k += stride) {
            const std::uint32_t s = rest_[k];
            sample_.push_back(std::max(hx_[s], hy_[s]));
        }
        const double limit = big_factor * bounds::median(sample_);
        members_.clear();
        next_rest_.clear();
        for (const std::uint32_t s : rest_) {
            (std::max(hx_[s], hy_[s]) <= limit ? members_ : next_rest_).push_back(s);
        }
        if (levels_.size() == used_levels_) {
            levels_.emplace_back();
        }
        build_level(levels_[used_levels_], members_);
        ++used_levels_;
        rest_.swap(next_rest_);
    }
}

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
        if (k == 0 || f.cy != filed_[k - 1].cy || f.cx != filed_[k - 1].cx) {
            level.cells.push_back({f.cy, f.cx, static_cast<std::uint32_t>(k)});
        }
        level.items.push_back(f.s);
    }
    level.cells.push_back({0, 0, static_cast<std::uint32_t>(filed_.size())});
}

void StaticIndex::query_level(const Level& level, double x, double y, double hx, double hy,
                              std::vector<std::uint32_t>& out, std::size_t from) const {
    const auto take = [&](std::uint32_t s) {
        if (s >= from && meets(s, x, y, hx, hy)) {
            out.push_back(s);
        }
    };
    const double rx = hx + level.reach;
    const double ry = hy + level.reach;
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
                        std::size_t from) const {
    out.clear();
    const std::size_t m = x_.size();
    if (!(tame(x) && tame(y) && tame(hx) && tame(hy))) {
        for (std::size_t s = from; s < m; ++s) {
            out.push_back(static_cast<std::uint32_t>(s));
        }
        return;
    }
    for (std::size_t l = 0; l < used_levels_; ++l) {
        query_level(levels_[l], x, y, hx, hy, out, from);
    }
    for (const std::uint32_t s : big_) {
        if (s >= from && meets(s, x, y, hx, hy)) {
            out.push_back(s);
        }
    }
    for (const std::uint32_t s : wild_) {
        if (s >= from) {
            out.push_back(s);
        }
    }
    std::sort(out.begin(), out.end());
}

}  // namespace physics2d
