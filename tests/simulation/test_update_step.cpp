// Whole update steps: free flight, bouncing, resting contact, pair impacts, a
// stack, the counts that bound the event loop and the contact passes, and
// steps through the grids against the all-pairs step on random scenes.
#include <cmath>
#include <iterator>
#include <vector>

#include "tests/simulation/RandomScenes.h"
#include "tests/simulation/SimFixtures.h"

using namespace simtest;
const float NaN = testbits::nan;

namespace {

const float dt60 = 1.0f / 60.0f;
const float g = 9.81f;
// The vertical speed one step of gravity gives: g * dt60.
const float one_step_fall = 0.163500011f;

// Walls whose inner faces are the lines x = 9 and x = -9.
const std::vector<StaticBody> walls = {{{10, 0}, Box{2, 40}, {1.0f, 1.0f}},
                                       {{-10, 0}, Box{2, 40}, {1.0f, 1.0f}}};

TEST(UpdateList, FreeFlightThenGravity) {
    // Far from the floor: each body moves by dt60 * vel, then its vertical
    // speed gains one_step_fall (-2.3 + 0.1635, 0.3 + 0.1635).
    const std::vector<Body> bodies = {ball({1.25f, -3}, {0.7f, -2.3f}),
                                      crate({-4, 2}, {-1.1f, 0.3f}, 1, 2)};
    EXPECT_SAME_BODIES(
        update_list(dt60, g, {floor_box()}, bodies),
        (std::vector<Body>{ball({1.26166666f, -3.03833342f}, {0.7f, -2.13649988f}),
                           crate({-4.01833344f, 2.00500011f}, {-1.1f, 0.463500023f}, 1, 2)}));
    EXPECT_TRUE(update_list(dt60, g, {floor_box()}, {}).empty());
}

TEST(UpdateList, BallBouncesOnTheFloor) {
    // Falling from y = 8 at 16 or 4, the ball touches the floor (radius 0.5,
    // floor top 9) after 1/32 or 1/8. The combined bounce is 0.5: the fast
    // impact comes back at 8 and flies on for the rest of the step, the slow
    // one (below rest_speed) stops on the floor. Gravity is added last.
    const struct {
        const char* what;
        float dt;
        Vec vel;
        Body want;
    } cases[] = {
        {"above rest_speed", 0.125f, {0, 16}, ball({0, 7.75f}, {0, -7})},
        {"below rest_speed", 0.25f, {0, 4}, ball({0, 8.5f}, {0, 2})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Body> out = update_list(c.dt, 8.0f, {floor_box()}, {ball({0, 8}, c.vel)});
        ASSERT_EQ(out.size(), 1u);
        EXPECT_SAME_BODY(out[0], c.want);
    }
}

TEST(UpdateList, RestingBodyNeitherSinksNorDrifts) {
    const std::vector<Body> resting[] = {{ball({3, 8.5f}, {0, 0})},
                                         {crate({-2, 8.0f}, {0, 0}, 3, 2)}};
    for (const auto& start : resting) {
        std::vector<Body> bodies = start;
        for (int step = 0; step < 200; ++step) {
            bodies = update_list(dt60, g, {floor_box()}, bodies);
            ASSERT_EQ(bodies.size(), 1u);
            // Each step's gravity is taken back by the contact of the next.
            Body want = start[0];
            want.vel = {0, one_step_fall};
            ASSERT_PRED_FORMAT2(::testbits::Same<Body>, bodies[0], want) << "step " << step;
        }
    }
}

TEST(UpdateList, HeadOnBallsExchangeVelocities) {
    // Gap 4 closing at 16: they meet at 0.25, reflect fully (bounce 1) and fly
    // apart for the other 0.25.
    const Material elastic{1.0f, 1.0f};
    const std::vector<Body> out = update_list(
        0.5f, 0.0f, {}, {ball({-3, 0}, {8, 0}, 1, elastic), ball({3, 0}, {-8, 0}, 1, elastic)});
    EXPECT_SAME_BODIES(out, (std::vector<Body>{ball({-3, 0}, {-8, 0}, 1, elastic),
                                               ball({3, 0}, {8, 0}, 1, elastic)}));
}

TEST(UpdateList, StackOfBoxesHolds) {
    const Material m{0.5f, 0.2f};
    const std::vector<Body> start = {crate({0, 8.5f}, {0, 0}, 1, 1, m),
                                     crate({0, 7.5f}, {0, 0}, 1, 1, m),
                                     crate({0, 6.5f}, {0, 0}, 1, 1, m)};
    std::vector<Body> bodies = update_list(dt60, g, {floor_box()}, start);
    std::vector<Body> want = start;
    for (Body& b : want) {
        b.vel = {0, one_step_fall};
    }
    EXPECT_SAME_BODIES(bodies, want);

    // Second step: the floor stops the bottom box, then the contact passes
    // hand the stop up the stack, halving the pair's closing speed each time,
    // until every remaining approach is slower than min_approach; the bodies
    // then fly with what is left.
    bodies = update_list(dt60, g, {floor_box()}, bodies);
    want[0].pos.y = 8.50076675f;
    want[1].pos.y = 7.50076628f;
    want[2].pos.y = 6.50153303f;
    want[0].vel.y = 0.209484398f;
    want[1].vel.y = 0.209484398f;
    want[2].vel.y = 0.255468786f;
    EXPECT_SAME_BODIES(bodies, want);

    // Over many steps the stack stays upright and in order: no sideways
    // motion at all, overlaps within a few touch_eps, no speed building up.
    for (int step = 0; step < 300; ++step) {
        bodies = update_list(dt60, g, {floor_box()}, bodies);
        ASSERT_EQ(bodies.size(), 3u);
        for (const Body& b : bodies) {
            ASSERT_EQ(testbits::bits(b.pos.x), 0u) << "step " << step;
            ASSERT_EQ(testbits::bits(b.vel.x), 0u) << "step " << step;
            ASSERT_LT(std::fabs(b.vel.y), 0.5f) << "step " << step;
        }
        ASSERT_LT(bodies[0].pos.y - 8.5f, 0.005f) << "step " << step;
        ASSERT_LT(bodies[1].pos.y - bodies[0].pos.y + 1.0f, 0.005f) << "step " << step;
        ASSERT_LT(bodies[2].pos.y - bodies[1].pos.y + 1.0f, 0.005f) << "step " << step;
    }
}

TEST(UpdateList, PreparationAndGravityRunForAnyTimeStep) {
    // One ball sunk into the floor and two overlapping balls in the air: the
    // preparation pushes them out, whatever the time step.
    const std::vector<Body> bodies = {ball({0, 8.8f}, {2, 0}), ball({0, 0}, {0, 0}, 1),
                                      ball({1.5f, 0}, {0, 0}, 1)};
    const struct {
        const char* what;
        float dt;
        std::vector<Body> want;
    } cases[] = {
        {"dt 0",
         0.0f,
         {ball({0, 8.5f}, {2, 0}), ball({-0.25f, 0}, {0, 0}, 1), ball({1.75f, 0}, {0, 0}, 1)}},
        {"negative dt: gravity acts upward",
         -0.5f,
         {ball({0, 8.5f}, {2, -4}), ball({-0.25f, 0}, {0, -4}, 1), ball({1.75f, 0}, {0, -4}, 1)}},
        {"NaN dt: free flight by NaN",
         NaN,
         {ball({NaN, NaN}, {2, NaN}), ball({NaN, NaN}, {0, NaN}, 1),
          ball({NaN, NaN}, {0, NaN}, 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_SAME_BODIES(update_list(c.dt, 8.0f, {floor_box()}, bodies), c.want);
    }
}

TEST(Simulate, BudgetAndRemainingTimeEndTheLoop) {
    // A ball at 16 between the walls meets the right wall after 0.53125 and,
    // reflected, the left one 1.0625 later.
    const Body b = ball({0, 0}, {16, 0}, 0.5f, {1.0f, 1.0f});
    const struct {
        const char* what;
        std::int64_t budget;
        float remaining;
        Body want;
    } cases[] = {
        {"no budget: free flight through the wall", 0, 2.0f, ball({32, 0}, {16, 0})},
        {"one event, then through the other wall", 1, 2.0f, ball({-15, 0}, {-16, 0})},
        {"two events", 2, 2.0f, ball({-2, 0}, {16, 0})},
        {"budget to spare", 8, 2.0f, ball({-2, 0}, {16, 0})},
        {"event at the very end: no free flight after it", 8, 0.53125f, ball({8.5f, 0}, {-16, 0})},
        {"no time", 8, 0.0f, b},
        {"negative time", 8, -1.0f, b},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Body> out = simulate(c.budget, c.remaining, walls, {b});
        ASSERT_EQ(out.size(), 1u);
        EXPECT_SAME_VEC(out[0].pos, c.want.pos);
        EXPECT_SAME_VEC(out[0].vel, c.want.vel);
    }
}

TEST(SolveContacts, PassesResolveEverythingFoundThenLookAgain) {
    // Two balls on the floor, the upper one sinking faster. A pass resolves
    // the floor contact and then the pair contact found with it, on the bodies
    // the first resolution left; the next pass looks again. The closing speed
    // halves every two passes until it drops below min_approach.
    const std::vector<Body> bodies = {ball({0, 8.5f}, {0, 1}), ball({0, 7.5f}, {0, 2})};
    const struct {
        std::int64_t passes;
        float lower;
        float upper;
    } cases[] = {{0, 1, 2},
                 {1, 1, 1},
                 {2, 0, 1},
                 {10, 0, 0.0625f},
                 {11, 0.03125f, 0.03125f},
                 {30, 0.03125f, 0.03125f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passes);
        const std::vector<Body> out = solve_contacts(c.passes, {floor_box()}, bodies);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_SAME_VEC(out[0].pos, bodies[0].pos);
        EXPECT_SAME_VEC(out[1].pos, bodies[1].pos);
        EXPECT_SAME_VEC(out[0].vel, (Vec{0, c.lower}));
        EXPECT_SAME_VEC(out[1].vel, (Vec{0, c.upper}));
    }
}

TEST(UpdateList, MatchesAllPairs) {
    // Two steps each, on scenes of 16 to 45 bodies, at the usual time step and
    // now and then at one of these.
    const float spans[] = {dt60, same_time, 0.0f, -0.5f, 3.0f, 1e6f, NaN, testbits::inf};
    expect_steps_match_all_pairs(4242u, 400, 30, 2, {std::begin(spans), std::end(spans)});
}

TEST(UpdateList, StruckPilesMatchAllPairs) {
    // Every body thrown about at huge speeds, every step out of its budget.
    expect_steps_match_all_pairs(1984u, 24, 20, 2, {dt60}, {.kinds = struck_kinds});
}

}  // namespace
