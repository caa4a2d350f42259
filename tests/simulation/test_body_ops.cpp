// Free flight, gravity and the index-addressed list operations, including the
// signed zeros and NaNs that the arithmetic lets through.
#include <optional>
#include <vector>

#include "tests/simulation/SimFixtures.h"

using namespace simtest;
using testbits::inf;
const float NaN = testbits::nan;

namespace {

// There is no expected velocity here because the test compares the moved body's velocity with the
// input one.
struct MoveCase {
    const char* what;
    float t;
    Vec pos;
    Vec vel;
    Vec want_pos;
};

// Each coordinate is pos + t * vel, so the plain case gives 1 + 0.5 * 4 = 3 and 2 + 0.5 * -2 = 1.
// At t = +0 the product takes the sign of the velocity: -0 + +0 is +0, while -0 + -0 stays -0.
// Zero times infinity is NaN, which then spreads through the sum.
TEST(Move, PositionAdvancesByRoundedProductThenSum) {
    const MoveCase cases[] = {
        {"plain", 0.5f, {1, 2}, {4, -2}, {3, 1}},
        // A fused multiply-add would give 2.61666656 here.
        {"product rounded first", 1.0f / 60.0f, {2.5f, 2.5f}, {7, 7}, {2.61666679f, 2.61666679f}},
        {"t = +0 turns -0 into +0 for a non-negative velocity",
         0.0f,
         {-0.0f, -0.0f},
         {1, 0},
         {0.0f, 0.0f}},
        {"t = +0 keeps -0 for a negative velocity",
         0.0f,
         {-0.0f, -0.0f},
         {-1, -0.0f},
         {-0.0f, -0.0f}},
        {"t = 0 with an infinite velocity", 0.0f, {1, 1}, {inf, 0}, {NaN, 1}},
        {"NaN time", NaN, {1, 1}, {0, 0}, {NaN, NaN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Body b = ball(c.pos, c.vel);
        const Body moved = move(c.t, b);
        // Plain == would not do here, as it takes -0 and +0 as equal and NaN as unequal to itself.
        EXPECT_SAME_VEC(moved.pos, c.want_pos);
        EXPECT_SAME_VEC(moved.vel, c.vel);
    }
}

// The vertical velocity becomes vel.y + a * b, as in -1 + 0.5 * 8 = 3. Nothing may be added to the
// horizontal one, not even +0, or its -0 would be lost.
TEST(Grav, AddsGravityTimesStepToVerticalVelocityOnly) {
    struct Case {
        const char* what;
        float a;
        float b;
        Vec vel;
        Vec want;
    } const cases[] = {
        {"a step of gravity", 0.5f, 8.0f, {3, -1}, {3, 3}},
        {"zero gravity turns -0 into +0", 0.25f, 0.0f, {-0.0f, -0.0f}, {-0.0f, 0.0f}},
        {"infinite step with zero gravity", inf, 0.0f, {1, 2}, {1, NaN}},
        {"negative step pulls the other way", -0.5f, 8.0f, {0, 0}, {0, -4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Body b = ball({7, 9}, c.vel);
        const Body g = grav(c.a, c.b, b);
        EXPECT_SAME_VEC(g.vel, c.want);
        EXPECT_SAME_VEC(g.pos, b.pos);
    }
}

TEST(SetPos, ReplacesOnlyThePosition) {
    const Body b = crate({1, 2}, {3, 4}, 2, 3, {0.25f, 0.75f});
    // Starting from a copy makes the comparison cover velocity, shape and material as well.
    Body want = b;
    want.pos = {-5, 6};
    EXPECT_SAME_BODY(set_pos({-5, 6}, b), want);
}

TEST(ListOps, IndexOutsideTheListChangesNothing) {
    const std::vector<int> xs = {10, 20, 30};
    int calls = 0;
    const auto twice = [&calls](int x) {
        ++calls;
        return 2 * x;
    };
    EXPECT_EQ(update_at(-1, twice, xs), xs);
    EXPECT_EQ(update_at(3, twice, xs), xs);
    EXPECT_EQ(update_at(0, twice, std::vector<int>{}), std::vector<int>{});
    // This check must come before the in-range updates below, which call the function and raise
    // the count.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(update_at(0, twice, xs), (std::vector<int>{20, 20, 30}));
    EXPECT_EQ(update_at(2, twice, xs), (std::vector<int>{10, 20, 60}));

    EXPECT_EQ(find_at(-1, xs), std::nullopt);
    EXPECT_EQ(find_at(3, xs), std::nullopt);
    EXPECT_EQ(find_at(0, std::vector<int>{}), std::nullopt);
    EXPECT_EQ(find_at(0, xs), 10);
    EXPECT_EQ(find_at(2, xs), 30);
}

// -0.0 counts as non-negative because it compares equal to zero, and for the same reason it ties
// with +0.0, so the order in the list decides which sign comes back.
TEST(MinPos, LeastNonNegativeFirstOfEqualsWins) {
    struct Case {
        const char* what;
        std::vector<float> xs;
        std::optional<float> want;
    } const cases[] = {
        {"empty", {}, std::nullopt},
        {"only negative and NaN", {-1.0f, NaN}, std::nullopt},
        {"one negative", {-0.5f}, std::nullopt},
        {"least of several", {3.0f, 0.5f, 2.0f}, 0.5f},
        {"NaN dropped", {NaN, 2.0f, 1.0f}, 1.0f},
        {"infinity kept", {inf}, inf},
        {"-0.0 first", {-0.0f, 0.0f}, -0.0f},
        {"+0.0 first", {0.0f, -0.0f}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<float> got = min_pos(c.xs);
        // A mismatch ends the test here, so the dereference of the expected value below is reached
        // only when both hold one.
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_SAME_FLOAT(*got, *c.want);
        }
    }
}

}  // namespace
