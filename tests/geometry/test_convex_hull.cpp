/*
 * Tests hull building from the inner step outwards: add pushes one point after popping those that
 * no longer make a strict left turn, and convex_hull then runs on whole lists. For ordinary points
 * the expected lists start at the lowest x, then the lowest y, and go counter-clockwise (y up)
 * without repeating the first point. NaN coordinates and signed zeros appear where comparisons
 * decide which points merge, move or pop.
 */
#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "physics/geometry/ConvexHull.h"
#include "tests/geometry/GeometryChecks.h"
#include "tests/support/Bits.h"

using namespace physics2d;
using geometry_checks::expect_same_points;
const float NaN = testbits::nan;

namespace {

// Both the input and the expected hull of the permutation test, so its order matters:
// counter-clockwise from the point with the lowest x and y.
const std::vector<Vec> unit_square = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};

// The stack's top is its last element.
TEST(HullAdd, PopsUntilStrictLeftTurn) {
    struct Case {
        std::string what;
        std::vector<Vec> stack;
        Vec p;
        std::vector<Vec> out;
    };
    // A pop needs two points on the stack, so a lone point stays even when p repeats it. In "stops
    // at the first left turn", the vectors from (2, -1) to (3, 1) and to p give the cross product
    // 1 * 2 - 2 * 2 = -2, so (3, 1) goes; from (0, 0) the next one is 2 * 1 + 1 * 4 = 6, so (2,
    // -1) stays. A NaN product fails every ordered comparison and must not count as a reason to
    // pop.
    const Case cases[] = {
        {"empty", {}, {1.0f, 1.0f}, {{1.0f, 1.0f}}},
        {"one point never pops", {{5.0f, 5.0f}}, {5.0f, 5.0f}, {{5.0f, 5.0f}, {5.0f, 5.0f}}},
        {"left turn",
         {{0.0f, 0.0f}, {1.0f, 0.0f}},
         {1.0f, 1.0f},
         {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}}},
        {"straight pops", {{0.0f, 0.0f}, {1.0f, 1.0f}}, {2.0f, 2.0f}, {{0.0f, 0.0f}, {2.0f, 2.0f}}},
        {"right turn pops",
         {{0.0f, 0.0f}, {1.0f, 1.0f}},
         {2.0f, 0.0f},
         {{0.0f, 0.0f}, {2.0f, 0.0f}}},
        {"repeated top pops",
         {{0.0f, 0.0f}, {1.0f, 0.0f}},
         {1.0f, 0.0f},
         {{0.0f, 0.0f}, {1.0f, 0.0f}}},
        {"pops down to the bottom",
         {{0.0f, 0.0f}, {1.0f, 2.0f}, {2.0f, 3.0f}},
         {3.0f, 0.0f},
         {{0.0f, 0.0f}, {3.0f, 0.0f}}},
        {"stops at the first left turn",
         {{0.0f, 0.0f}, {2.0f, -1.0f}, {3.0f, 1.0f}},
         {4.0f, 1.0f},
         {{0.0f, 0.0f}, {2.0f, -1.0f}, {4.0f, 1.0f}}},
        {"NaN turn keeps",
         {{0.0f, 0.0f}, {NaN, 0.0f}},
         {1.0f, -1.0f},
         {{0.0f, 0.0f}, {NaN, 0.0f}, {1.0f, -1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_same_points(add(c.stack, c.p), c.out);
    }
}

TEST(ConvexHull, SmallAndDegenerateInputs) {
    struct Case {
        std::string what;
        std::vector<Vec> in;
        std::vector<Vec> out;
    };
    // The triangle is given clockwise. On the way to higher x, (0, 1) is popped because (1, 0)
    // lies to its right; the way back picks it up again.
    const Case cases[] = {
        {"empty", {}, {}},
        {"one point", {{1.0f, 2.0f}}, {{1.0f, 2.0f}}},
        {"duplicate", {{1.0f, 2.0f}, {1.0f, 2.0f}}, {{1.0f, 2.0f}}},
        {"two points sorted", {{1.0f, 0.0f}, {0.0f, 0.0f}}, {{0.0f, 0.0f}, {1.0f, 0.0f}}},
        {"same x sorts by y", {{0.0f, 3.0f}, {0.0f, -1.0f}}, {{0.0f, -1.0f}, {0.0f, 3.0f}}},
        // +0.0 equals -0.0: the first in input order stays.
        {"signed zeros", {{0.0f, 1.0f}, {-0.0f, 1.0f}}, {{0.0f, 1.0f}}},
        {"signed zeros reversed", {{-0.0f, 1.0f}, {0.0f, 1.0f}}, {{-0.0f, 1.0f}}},
        {"collinear", {{2.0f, 2.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}}, {{0.0f, 0.0f}, {2.0f, 2.0f}}},
        {"triangle either winding",
         {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}},
         {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}}},
        {"grid 3 by 3",
         {{1.0f, 1.0f},
          {2.0f, 0.0f},
          {0.0f, 1.0f},
          {2.0f, 2.0f},
          {1.0f, 0.0f},
          {0.0f, 0.0f},
          {1.0f, 2.0f},
          {2.0f, 1.0f},
          {0.0f, 2.0f}},
         {{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 2.0f}, {0.0f, 2.0f}}},
        // A NaN point sorts nowhere and can separate two equal points; the
        // later copy still goes.
        {"duplicate across a NaN point",
         {{1.0f, 1.0f}, {NaN, 0.0f}, {1.0f, 1.0f}},
         {{1.0f, 1.0f}, {NaN, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_same_points(convex_hull(c.in), c.out);
    }
}

TEST(ConvexHull, SquareInEveryInputOrder) {
    // next_permutation returns false when it wraps round to ascending order, so only a sorted
    // start visits all 24 orders.
    std::array<int, 4> order = {0, 1, 2, 3};
    do {
        std::vector<Vec> in;
        for (const int i : order) {
            in.push_back(unit_square[static_cast<std::size_t>(i)]);
        }
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2] << order[3]);
        expect_same_points(convex_hull(in), unit_square);
    } while (std::next_permutation(order.begin(), order.end()));
}

// All x NaN: nothing is equal, nothing moves, no turn pops. Sixteen is the
// size of a rotated box's corner sums.
TEST(ConvexHull, NaNPointsGiveBothUnpoppedChains) {
    std::vector<Vec> in;
    for (int i = 1; i <= 16; ++i) {
        in.push_back(Vec{NaN, static_cast<float>(i)});
    }
    const std::vector<Vec> hull = convex_hull(in);
    // Two chains of 16 share both end points: 16 + 16 - 2 = 30. Stopping here on any other size
    // also keeps the unsigned 31 - i below from wrapping.
    ASSERT_EQ(hull.size(), 30u);
    for (std::size_t i = 0; i < hull.size(); ++i) {
        // y climbs to 16 at i = 15, then falls from 15 at i = 16 to 2 at i = 29.
        const float y = i < 16 ? static_cast<float>(i + 1) : static_cast<float>(31 - i);
        EXPECT_SAME_VEC(hull[i], (Vec{NaN, y})) << "point " << i;
    }
}

// Long lists take a different sort; it must be as stable and as exact.
TEST(ConvexHull, LongListOfDuplicatedGridPoints) {
    std::vector<Vec> in;
    for (int rep = 0; rep < 2; ++rep) {
        for (int x = 0; x <= 14; ++x) {
            for (int y = 0; y <= 14; ++y) {
                in.push_back(Vec{static_cast<float>(x), static_cast<float>(y)});
            }
        }
    }
    // The seed is fixed, but std::shuffle may use it differently in each standard library, so the
    // expected hull must not depend on the order.
    std::mt19937 rng(7);
    std::shuffle(in.begin(), in.end(), rng);
    // Equal to (0, 0) and first in the input, so its signed zeros survive.
    in.insert(in.begin(), Vec{-0.0f, -0.0f});
    const std::vector<Vec> want = {{-0.0f, -0.0f}, {14.0f, 0.0f}, {14.0f, 14.0f}, {0.0f, 14.0f}};
    expect_same_points(convex_hull(in), want);
}

}  // namespace
