/*
 * Checks sweep_rrect, which moves a point against a box with half sizes hw and hh grown by a
 * radius r. The table keeps the centre at the origin and goes from faces to corners, starts
 * inside, misses and bad input. Hits that enter beyond both half sizes are decided by a corner
 * circle, and deep starts by the nearest face. The last test repeats a few sweeps with the centre
 * moved.
 */
#include <optional>

#include "physics/collision/Collision.h"
#include "tests/support/Bits.h"

using namespace physics2d;
using testbits::inf;

namespace {

const float NaN = testbits::nan;

// For the slanted row, x lies within the box from time 3 to 7 and y from -4 to 4. The later entry,
// 3, comes before the earlier exit, 4, so the point hits the x face at (-2, 0.75).
struct RRectSweepCase {
    const char* what;
    // A corner needs r above 0. In the row beside the face, y = 1.25 is past hh = 1, so the grown
    // face at time 3.5 does not count. The circle round (-1, 1) is met at x = -1 - sqrt(0.25 -
    // 0.0625) = -1.4330127, at time 3.5669873.
    float hw, hh, r;
    Vec s, v;
    // Holds time, normal and contact point. A start no deeper than touch_eps has its contact point
    // on the face, as 0.9995 becomes 1, while a deeper start in the face region keeps its own
    // position.
    std::optional<Hit> want;
};

// Centre (0, 0) throughout; the centre offset is covered separately.
const RRectSweepCase sweep_cases[] = {
    // Faces.
    {"x face", 1, 1, 0, {-5, 0}, {2, 0}, Hit{2, {-1, 0}, {-1, 0}}},
    {"x face, still y inside", 1, 1, 0, {-5, -0.5f}, {2, 0}, Hit{2, {-1, 0}, {-1, -0.5f}}},
    {"y face from below", 1, 1, 0, {0, 5}, {0, -2}, Hit{2, {0, 1}, {0, 1}}},
    {"slanted onto wide box", 2, 1, 0, {-5, 0}, {1, 0.25f}, Hit{3, {-1, 0}, {-2, 0.75f}}},
    {"grown face", 1, 1, 0.5f, {-5, 0}, {2, 0}, Hit{1.75f, {-1, 0}, {-1.5f, 0}}},
    {"equal entries tie to y", 1, 1, 0, {-3, -3}, {1, 1}, Hit{2, {0, -1}, {-1, -1}}},
    {"zero inner box, face", 0, 0, 2, {-5, 0}, {2, 0}, Hit{1.5f, {-1, 0}, {-2, 0}}},
    {"negative radius uses no circle",
     1,
     1,
     -0.5f,
     {-5, 0},
     {1, 0},
     Hit{4.5f, {-1, 0}, {-0.5f, 0}}},
    // Corners: the circle decides for the whole motion.
    {"corner diagonal",
     1,
     1,
     0.5f,
     {-5, -5},
     {1, 1},
     Hit{3.6464467f, {-0.7071068f, -0.7071068f}, {-1.3535534f, -1.3535534f}}},
    {"corner beside the face",
     1,
     1,
     0.5f,
     {-5, 1.25f},
     {1, 0},
     Hit{3.5669873f, {-0.86602545f, 0.5f}, {-1.4330127f, 1.25f}}},
    {"zero inner box, corner",
     0,
     0,
     2,
     {-5, 1},
     {2, 0},
     Hit{1.6339746f, {-0.86602545f, 0.5f}, {-1.7320509f, 1}}},
    {"start in corner circle, inward",
     1,
     1,
     0.5f,
     {1.2f, 1.2f},
     {-1, -1},
     Hit{0, {0.70710677f, 0.70710677f}, {1.3535534f, 1.3535534f}}},
    {"start in corner circle, outward", 1, 1, 0.5f, {1.2f, 1.2f}, {1, 1}, std::nullopt},
    {"start in corner square, circle later",
     1,
     1,
     0.5f,
     {1.4f, 1.4f},
     {-1, 0},
     Hit{0.099999934f, {0.60000014f, 0.79999995f}, {1.3000001f, 1.4f}}},
    // Starts inside: deep ones take the push-out's normal and stay put.
    {"deep start, inward", 0, 0, 2, {-1.5f, 0}, {2, 0}, Hit{0, {-1, 0}, {-1.5f, 0}}},
    {"deep start, outward", 0, 0, 2, {-1.5f, 0}, {-2, 0}, std::nullopt},
    {"deep start, nearest face x", 1, 1, 0, {0.5f, 0}, {-1, 0}, Hit{0, {1, 0}, {0.5f, 0}}},
    {"deep start, nearest face away", 1, 1, 0, {0.5f, 0}, {1, 0}, std::nullopt},
    {"deep start along y", 1, 1, 0, {0.5f, 0.9f}, {0, -1}, Hit{0, {0, 1}, {0.5f, 0.9f}}},
    // Entered along y, but the nearest face is x = 1 and -0.0 is no approach.
    {"deep start, push-out normal decides", 1, 1, 0, {0.5f, 0.25f}, {-0.0f, -1}, std::nullopt},
    {"shallow start touches the face now", 1, 1, 0, {0.9995f, 0}, {-1, 0}, Hit{0, {1, 0}, {1, 0}}},
    {"start on face moving in", 1, 1, 0, {-1, 0}, {1, 0}, Hit{0, {-1, 0}, {-1, 0}}},
    {"start on far face moving out", 1, 1, 0, {1, 0}, {1, 0}, std::nullopt},
    // Misses.
    {"beside the box", 1, 1, 0, {-5, 2}, {1, 0}, std::nullopt},
    {"along a face line", 1, 1, 0, {-5, 1}, {1, 0}, std::nullopt},
    {"moving away", 1, 1, 0, {5, 0}, {1, 0}, std::nullopt},
    {"at rest outside", 1, 1, 0.5f, {-5, 0}, {0, 0}, std::nullopt},
    {"at rest inside", 1, 1, 0.5f, {0, 0}, {-0.0f, 0}, std::nullopt},
    // Bad input never hits.
    {"NaN start", 1, 1, 0.5f, {NaN, 0}, {1, 0}, std::nullopt},
    {"NaN velocity", 1, 1, 0.5f, {-5, 0}, {1, NaN}, std::nullopt},
    {"NaN half-width", NaN, 1, 0.5f, {-5, 0}, {1, 0}, std::nullopt},
    {"NaN half-height", 1, NaN, 0.5f, {-5, 0}, {1, 0}, std::nullopt},
    {"NaN radius", 1, 1, NaN, {-5, 0}, {1, 0}, std::nullopt},
    {"NaN radius from inside", 1, 1, NaN, {0, 0}, {1, 0}, std::nullopt},
    {"infinitely far start", 1, 1, 0.5f, {-inf, 0}, {1, 0}, std::nullopt},
    {"infinite speed", 1, 1, 0.5f, {-5, 0}, {inf, 0}, std::nullopt},
};

TEST(SweepRRect, TableOfCases) {
    for (const RRectSweepCase& c : sweep_cases) {
        SCOPED_TRACE(c.what);
        // The comparison is by bits, so the sign of a zero in the time, normal or position counts
        // too.
        EXPECT_SAME_HIT(sweep_rrect({0, 0}, c.hw, c.hh, c.r, c.s, c.v), c.want);
    }
}

TEST(SweepRRect, CentreShiftsTheWholeShape) {
    const Vec c{10, -4};
    // The grown left face is at 10 - 1.5 = 8.5, which is 3.5 from the start and takes 1.75 at
    // speed 2.
    EXPECT_SAME_HIT(sweep_rrect(c, 1, 1, 0.5f, {5, -4}, {2, 0}), (Hit{1.75f, {-1, 0}, {8.5f, -4}}));
    // The grown top face is at -4 + 1.5 = -2.5, which is 3.5 below the start.
    EXPECT_SAME_HIT(sweep_rrect(c, 1, 1, 0.5f, {10, 1}, {0, -1}), (Hit{3.5f, {0, 1}, {10, -2.5f}}));
    // Corner regions are judged relative to the centre as well.
    const std::optional<Hit> corner = sweep_rrect(c, 1, 1, 0.5f, {5, -9}, {1, 1});
    // The corner circle has its centre at (9, -5), so contact is at x = 9 - 0.5 * 0.7071068 =
    // 8.6464466. Tolerances are used because working away from the origin may round differently.
    ASSERT_TRUE(corner.has_value());
    EXPECT_NEAR(corner->normal.x, -0.7071068f, 1e-6f);
    EXPECT_NEAR(corner->normal.y, -0.7071068f, 1e-6f);
    EXPECT_NEAR(corner->pos.x, 8.6464466f, 1e-5f);
    EXPECT_SAME_HIT(sweep_rrect({NaN, 0}, 1, 1, 0.5f, {-5, 0}, {1, 0}), std::nullopt);
}

}  // namespace
