#include "physics/simulation/BoxGrid.h"

#include <algorithm>

namespace physics2d {

void BoxGrid::reset(std::size_t objects, double typical) {
    // A floor keeps the cell index of a tame coordinate within 64 bits.
    classes_ = SizeClasses(std::max(typical, 1e-6));
    objects_ = objects;
    for (bool& ready : grid_ready_) {
        ready = false;
    }
    for (auto& members : members_) {
        members.clear();
    }
    member_at_.resize(objects);
    level_.assign(objects, none);
    x_.resize(objects);
    y_.resize(objects);
    ex_.resize(objects);
    ey_.resize(objects);
}

void BoxGrid::file(std::size_t k, double x, double y, double ex, double ey) {
    const std::size_t c = classes_.of(std::max(ex, ey));
    x_[k] = x;
    y_[k] = y;
    ex_[k] = ex;
    ey_[k] = ey;
    level_[k] = static_cast<std::uint8_t>(c);
    member_at_[k] = static_cast<std::uint32_t>(members_[c].size());
    members_[c].push_back(static_cast<std::uint32_t>(k));
    if (c < SizeClasses::count) {
        // Cells of twice the class's largest half extent: a query of a box
        // of the class spans two or three cells a side.
        if (!grid_ready_[c]) {
            grids_[c].reset(objects_, 2.0 * classes_.cap(c));
            grid_ready_[c] = true;
        }
        grids_[c].file(k, x, y);
    }
}

void BoxGrid::unfile(std::size_t k) {
    const std::size_t c = level_[k];
    std::vector<std::uint32_t>& members = members_[c];
    const std::uint32_t last = members.back();
    members[member_at_[k]] = last;
    member_at_[last] = member_at_[k];
    members.pop_back();
    if (c < SizeClasses::count) {
        grids_[c].unfile(k);
    }
    level_[k] = none;
}

}  // namespace physics2d
