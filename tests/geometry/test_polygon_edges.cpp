#include <string>
#include <vector>

#include "physics/geometry/PolygonEdges.h"
#include "tests/geometry/GeometryChecks.h"
#include "tests/support/Bits.h"

using namespace physics2d;
using geometry_checks::expect_same_edges;
using testbits::from_bits;
using testbits::inf;
const float NaN = testbits::nan;

namespace {

TEST(PolygonEdges, OutwardNormalsInVertexOrder) {
    struct Case {
        std::string what;
        std::vector<Vec> in;
        std::vector<Edge> out;
    };
    const Case cases[] = {
        {"empty", {}, {}},
        {"one point", {{3.0f, 4.0f}}, {{{3.0f, 4.0f}, {0.0f, -1.0f}}}},
        // inf - inf is NaN: the length is NaN, not zero, so no default.
        {"one infinite point", {{inf, 0.0f}}, {{{inf, 0.0f}, {NaN, NaN}}}},
        // -dx is a sign flip: the x-parallel edges keep a -0.0.
        {"square, hull order",
         {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}},
         {{{0.0f, 0.0f}, {0.0f, -1.0f}},
          {{1.0f, 0.0f}, {1.0f, -0.0f}},
          {{1.0f, 1.0f}, {0.0f, 1.0f}},
          {{0.0f, 1.0f}, {-1.0f, -0.0f}}}},
        {"square, other winding flips all",
         {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}},
         {{{0.0f, 0.0f}, {-1.0f, 0.0f}},
          {{0.0f, 1.0f}, {-0.0f, 1.0f}},
          {{1.0f, 1.0f}, {1.0f, 0.0f}},
          {{1.0f, 0.0f}, {-0.0f, -1.0f}}}},
        {"segment",
         {{0.0f, 0.0f}, {2.0f, 0.0f}},
         {{{0.0f, 0.0f}, {0.0f, -1.0f}}, {{2.0f, 0.0f}, {0.0f, 1.0f}}}},
        // An edge whose squared length underflows takes the default normal.
        {"underflowing edge",
         {{0.0f, 0.0f}, {1e-30f, 0.0f}, {0.0f, 1.0f}},
         {{{0.0f, 0.0f}, {0.0f, -1.0f}},
          {{1e-30f, 0.0f}, {1.0f, 1e-30f}},
          {{0.0f, 1.0f}, {-1.0f, -0.0f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_same_edges(polygon_edges(c.in), c.out);
    }
}

// A flipped zero-length edge gets (0, 1) with a positive zero, where a real
// edge flipped to the same direction gets (-0, 1).
TEST(PolygonEdges, ZeroLengthEdgeFlipsToPositiveZero) {
    struct Case {
        std::string what;
        std::vector<Vec> in;
        Vec first_normal;
    };
    const Case cases[] = {
        {"above the average",
         {{0.0f, 0.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, 2.0f}},
         {0.0f, -1.0f}},
        {"below the average",
         {{0.0f, 2.0f}, {0.0f, 2.0f}, {2.0f, 0.0f}, {0.0f, 0.0f}},
         {0.0f, 1.0f}},
        // k * 0.33 with k = 1 / 3 rounded is exactly 0.11 (no flip); 0.33 / 3
        // would fall just below it and flip.
        {"on the average", {{0.0f, 0.11f}, {0.0f, 0.11f}, {1.0f, 0.11f}}, {0.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        const std::vector<Edge> edges = polygon_edges(c.in);
        ASSERT_EQ(edges.size(), c.in.size()) << c.what;
        EXPECT_SAME_VEC(edges[0].normal, c.first_normal) << c.what;
    }
}

// A NaN vertex makes the average NaN: no flip test passes, so every
// candidate stands, including an inward one.
TEST(PolygonEdges, NaNVertexDisablesFlipping) {
    const float q = from_bits(0x3F3504F3u);  // 1 / sqrt(2) in float
    const std::vector<Edge> want = {
        {{0.0f, 0.0f}, {NaN, NaN}},
        {{NaN, 0.0f}, {NaN, NaN}},
        {{1.0f, 1.0f}, {-q, q}},
    };
    expect_same_edges(polygon_edges({{0.0f, 0.0f}, {NaN, 0.0f}, {1.0f, 1.0f}}), want);
}

}  // namespace
