// Bit-pattern comparisons of point lists, edge lists and contact shapes.
#pragma once

#include <cstddef>
#include <variant>
#include <vector>

#include "physics/Physics2D.h"
#include "tests/support/Bits.h"

namespace geometry_checks {

using physics2d::Edge;
using physics2d::Vec;

// A failed ASSERT returns from this function only, so the caller goes on. Checking the sizes first
// keeps the loop from reading past the end of got.
inline void expect_same_points(const std::vector<Vec>& got, const std::vector<Vec>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_SAME_VEC(got[i], want[i]) << "point " << i;
    }
}

// Edges are compared by position, so the same polygon started at another vertex counts as
// different.
inline void expect_same_edges(const std::vector<Edge>& got, const std::vector<Edge>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_SAME_VEC(got[i].point, want[i].point) << "edge " << i;
        EXPECT_SAME_VEC(got[i].normal, want[i].normal) << "edge " << i;
    }
}

inline void expect_same_contact(const physics2d::Contact& got, const physics2d::Contact& want) {
    using namespace physics2d;
    // Equal indices make the std::get calls below valid; without this check a wrong alternative
    // would throw instead of being reported.
    ASSERT_EQ(got.index(), want.index());
    if (const auto* w = std::get_if<RoundedRect>(&want)) {
        const auto& g = std::get<RoundedRect>(got);
        EXPECT_SAME_VEC(g.centre, w->centre);
        EXPECT_SAME_FLOAT(g.hw, w->hw);
        EXPECT_SAME_FLOAT(g.hh, w->hh);
        EXPECT_SAME_FLOAT(g.r, w->r);
    } else if (const auto* wr = std::get_if<Rotated>(&want)) {
        const auto& g = std::get<Rotated>(got);
        EXPECT_SAME_FLOAT(g.angle, wr->angle);
        EXPECT_SAME_VEC(g.centre, wr->centre);
        EXPECT_SAME_FLOAT(g.hw, wr->hw);
        EXPECT_SAME_FLOAT(g.hh, wr->hh);
        EXPECT_SAME_FLOAT(g.r, wr->r);
    } else {
        // Reached when want is neither RoundedRect nor Rotated. A new alternative in Contact needs
        // its own branch above, since std::get would throw here.
        expect_same_edges(std::get<Polygon>(got).edges, std::get<Polygon>(want).edges);
    }
}

}  // namespace geometry_checks
