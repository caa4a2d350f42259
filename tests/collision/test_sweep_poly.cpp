#include <optional>
#include <vector>

#include "physics/collision/Collision.h"
#include "tests/support/Bits.h"

using namespace physics2d;

namespace {

const float NaN = testbits::nan;

// The square with corners (+-1, +-1), edges in this order: bottom, right, top, left.
const Edge bottom{{-1, -1}, {0, -1}};
const Edge right{{1, -1}, {1, 0}};
const Edge top{{1, 1}, {0, 1}};
const Edge left{{-1, 1}, {-1, 0}};
const std::vector<Edge> square = {bottom, right, top, left};

const Edge nan_normal{{0, 0}, {NaN, 0}};  // approach rate NaN: a leaving edge
const Edge nan_point{{NaN, 0}, {-1, 0}};  // crossing time NaN when entered

struct PolySweepCase {
    const char* what;
    std::vector<Edge> edges;
    Vec p, v;
    std::optional<Hit> want;
};

TEST(SweepPoly, TableOfCases) {
    const PolySweepCase cases[] = {
        {"head on", square, {-3, 0}, {1, 0}, Hit{2, {-1, 0}, {-1, 0}}},
        {"parallel edges inside pass", square, {-3, 0.5f}, {2, 0}, Hit{1, {-1, 0}, {-1, 0.5f}}},
        {"equal crossing times keep the first",
         square,
         {-3, -3},
         {1, 1},
         Hit{2, {0, -1}, {-1, -1}}},
        // Running along the top edge's line ends the sweep before the left edge.
        {"parallel on an edge line", square, {-3, 1}, {1, 0}, std::nullopt},
        {"parallel outside an edge", square, {-3, 2}, {1, 0}, std::nullopt},
        {"start on edge moving in", square, {-1, 0}, {1, 0}, Hit{-0.0f, {-1, 0}, {-1, 0}}},
        {"start on edge moving out", square, {-1, 0}, {-1, 0}, std::nullopt},
        {"shallow start is put on the edge",
         square,
         {-0.9995f, 0},
         {1, 0},
         Hit{0, {-1, 0}, {-1, 0}}},
        {"deep start inward", square, {-0.5f, 0}, {1, 0}, Hit{0, {-1, 0}, {-0.5f, 0}}},
        {"deep start outward", square, {-0.5f, 0}, {-1, 0}, std::nullopt},
        // Entered through the left edge, but the nearest is the top, which the
        // motion runs along: no approach.
        {"deep start, push-out normal decides", square, {0.5f, 0.9f}, {1, 0}, std::nullopt},
        // The left edge is the held entering edge; the hit takes the top's normal.
        {"deep start, nearest edge's normal",
         square,
         {0.5f, 0.9f},
         {1, -0.01f},
         Hit{0, {0, 1}, {0.5f, 0.9f}}},
        {"misses the polygon", square, {-3, 5}, {1, -0.1f}, std::nullopt},
        {"moving away", square, {-3, 0}, {-1, 0}, std::nullopt},
        {"at rest outside", square, {-3, 0}, {0, 0}, std::nullopt},
        {"at rest inside", square, {0, 0}, {0, -0.0f}, std::nullopt},
        {"empty list", {}, {-3, 0}, {1, 0}, std::nullopt},
        // A NaN exit time is replaced by the next leaving edge...
        {"NaN exit replaced",
         {nan_normal, bottom, right, top, left},
         {-3, 5},
         {1, -0.1f},
         std::nullopt},
        // ...but held at the end it defeats both exit tests.
        {"NaN exit held",
         {bottom, right, top, left, nan_normal},
         {-3, 5},
         {1, -0.1f},
         Hit{40, {0, 1}, {37, 1}}},
        {"NaN entry replaced",
         {nan_point, bottom, right, top, left},
         {-3, 0},
         {1, 0},
         Hit{2, {-1, 0}, {-1, 0}}},
        {"NaN entry held",
         {bottom, right, top, left, nan_point},
         {-3, 0},
         {1, 0},
         Hit{0, {-1, 0}, {NaN, NaN}}},
    };
    for (const PolySweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_SAME_HIT(sweep_poly(c.edges, c.p, c.v), c.want);
    }
}

TEST(SweepPoly, RotatedSquareHitsTheSlantedEdge) {
    // A diamond |x| + |y| <= 1: the contact lies on the slanted edge's line.
    const float k = 0.70710677f;
    const std::vector<Edge> diamond = {
        {{1, 0}, {k, -k}}, {{1, 0}, {k, k}}, {{-1, 0}, {-k, k}}, {{-1, 0}, {-k, -k}}};
    const std::optional<Hit> hit = sweep_poly(diamond, {-3, 0.5f}, {1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_SAME_VEC(hit->normal, (Vec{-k, k}));
    EXPECT_NEAR(hit->t, 2.5f, 1e-6f);
    EXPECT_NEAR(hit->pos.x, -0.5f, 1e-6f);
    EXPECT_NEAR(hit->pos.y, 0.5f, 1e-6f);
}

}  // namespace
