// The clamp of material products, masses and shares, and the two velocity
// responses, with the worked numbers and the edges where the rules switch.
#include <vector>

#include "tests/simulation/SimFixtures.h"

using namespace simtest;
using testbits::inf;
// Feeds tables of inputs to the contact arithmetic and compares each result with a worked float.
// The parts build on one another: areas give masses, inverse masses give shares, and collide_pair
// spreads its velocity change by those shares, while bounce changes one body against a fixed one.
// Both responses multiply the two materials' bounce values and drop the rebound below rest_speed.
const float NaN = testbits::nan;

namespace {

// NaN ends at 0, so it does not pass through the cap. The -0.0 row needs a comparison that tells
// the zeros apart, since == takes them as equal.
TEST(CapBounce, ClampsToUnitIntervalKeepingNegativeZero) {
    const struct {
        float x;
        float want;
    } cases[] = {{1.5f, 1.0f},  {1.0f, 1.0f}, {0.25f, 0.25f}, {-0.0f, -0.0f},
                 {-0.5f, 0.0f}, {NaN, 0.0f},  {inf, 1.0f},    {-inf, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_SAME_FLOAT(cap_bounce(c.x), c.want) << "x = " << c.x;
    }
}

// The sign of a side is dropped, so a -2 by 3 box weighs 6. The floor of 1e-6 keeps the inverse
// finite for empty shapes and also catches a NaN size; there is no ceiling, so infinite mass gives
// inverse 0.
TEST(Mass, AreaWithAFloor) {
    const struct {
        const char* what;
        BodyShape shape;
        float mass;
        float inverse;
    } cases[] = {
        {"unit circle", Circle{1}, 3.1415927f, 0.318309873f},
        {"box", Box{2, 3}, 6.0f, 1.0f / 6.0f},
        {"negative side", Box{-2, 3}, 6.0f, 1.0f / 6.0f},
        {"circle of radius 0", Circle{0}, 1e-6f, 1000000.0f},
        {"flat box", Box{0, 5}, 1e-6f, 1000000.0f},
        {"NaN size", Circle{NaN}, 1e-6f, 1000000.0f},
        {"infinite box", Box{inf, 1}, inf, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_SAME_FLOAT(mass(c.shape), c.mass);
        EXPECT_SAME_FLOAT(inverse_mass(c.shape), c.inverse);
    }
}

// Masses 1 and 4 have inverses 1 and 0.25, so the lighter box gets 1 / 1.25 = 0.8. Two infinite
// masses have inverses 0 and 0, and 0 / 0 is NaN.
TEST(Mass, SharesFavourTheLighterBody) {
    const struct {
        const char* what;
        BodyShape a;
        BodyShape b;
        float sa;
        float sb;
    } cases[] = {
        {"1x1 box and 2x2 box", Box{1, 1}, Box{2, 2}, 0.8f, 0.2f},
        {"two zero areas", Circle{0}, Box{0, 0}, 0.5f, 0.5f},
        {"two infinite areas", Box{inf, 1}, Box{1, inf}, NaN, NaN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [sa, sb] = inverse_mass_shares(c.a, c.b);
        EXPECT_SAME_FLOAT(sa, c.sa);
        EXPECT_SAME_FLOAT(sb, c.sb);
    }
}

// With up at (0, -1), a positive y velocity runs into the floor. In the first row friction 0.5 * 1
// turns 3 into 1.5, and bounce 0.8 * 0.5 = 0.4 turns 10 into -4. The slow row loses its normal
// part but still pays friction.
TEST(Bounce, FloorWithFrictionAndRestSpeed) {
    const StaticBody floor{{0, 10}, Box{40, 2}, {0.5f, 0.8f}};
    const Vec up{0, -1};
    const struct {
        const char* what;
        Material m;
        Vec vel;
        Vec want;
    } cases[] = {
        {"fast impact bounces", {1.0f, 0.5f}, {3, 10}, {1.5f, -4.0f}},
        {"slow impact stops along the normal", {1.0f, 0.5f}, {3, 4}, {1.5f, 0.0f}},
        {"exactly rest_speed bounces", {1.0f, 0.5f}, {0, 5}, {0.0f, -2.0f}},
        {"just below rest_speed does not", {1.0f, 0.5f}, {0, 4.99f}, {0.0f, 0.0f}},
        {"moving away is untouched", {1.0f, 0.5f}, {3, -2}, {3, -2}},
        {"sliding along is untouched", {1.0f, 0.5f}, {3, 0}, {3, 0}},
        {"NaN normal speed is untouched", {1.0f, 0.5f}, {3, NaN}, {3, NaN}},
        {"friction product above 1 keeps the tangent", {2.0f, 0.5f}, {3, 10}, {3.0f, -4.0f}},
        {"negative friction removes the tangent", {-1.0f, 0.5f}, {3, 10}, {0.0f, -4.0f}},
        {"bounce product above 1 reflects fully", {1.0f, 2.0f}, {0, 10}, {0.0f, -10.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Body b = ball({1, 2}, c.vel, 0.5f, c.m);
        const Body at_own = bounce(floor, up, b);
        EXPECT_SAME_VEC(at_own.vel, c.want);
        EXPECT_SAME_VEC(at_own.pos, b.pos);
        // The given position is taken whether or not the velocity changes.
        const Body placed = bounce(floor, up, b, {7, 8.5f});
        EXPECT_SAME_VEC(placed.vel, c.want);
        // A ball of radius 0.5 rests at y = 8.5, as the floor's top is at 10 - 1 = 9.
        EXPECT_SAME_VEC(placed.pos, (Vec{7, 8.5f}));
        EXPECT_TRUE(testbits::same(placed.shape, b.shape));
        EXPECT_SAME_FLOAT(placed.material.friction, b.material.friction);
    }
}

// The normal points from b towards a. In the first row the closing speed 5 and bounce 0.5 give a
// change of 5 * 1.5 = 7.5: a takes 0.8 of it, from 4 to -2, and b takes 0.2, from -1 to 0.5. A NaN
// reaches y as well, because NaN * 0 is NaN.
TEST(CollidePair, MassWeightedResponse) {
    const struct {
        const char* what;
        Vec n;
        Body a;
        Body b;
        Vec want_a;
        Vec want_b;
    } cases[] = {
        {"light box bounces off a heavy one",
         {-1, 0},
         crate({0, 0}, {4, 0}, 1, 1, {1.0f, 1.0f}),
         crate({1.5f, 0}, {-1, 0}, 2, 2, {1.0f, 0.5f}),
         {-2.0f, 0.0f},
         {0.5f, 0.0f}},
        {"slow impact: equal circles end with equal velocity",
         {-1, 0},
         ball({0, 0}, {2, 0}, 1, {1.0f, 1.0f}),
         ball({2, 0}, {-1, 0}, 1, {1.0f, 0.5f}),
         {0.5f, 0.0f},
         {0.5f, 0.0f}},
        {"moving apart is untouched",
         {-1, 0},
         ball({0, 0}, {-2, 0}, 1),
         ball({2, 0}, {1, 0}, 1),
         {-2, 0},
         {1, 0}},
        {"at rest relative to each other",
         {-1, 0},
         ball({0, 0}, {3, 4}, 1),
         ball({2, 0}, {3, 4}, 1),
         {3, 4},
         {3, 4}},
        // Unlike bounce, a NaN normal speed runs the response.
        {"NaN normal speed spoils both",
         {-1, 0},
         ball({0, 0}, {NaN, 0}, 1),
         ball({2, 0}, {0, 0}, 1),
         {NaN, NaN},
         {NaN, NaN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [a2, b2] = collide_pair(c.n, c.a, c.b);
        // Copying the input and replacing only the velocity states that the response must leave
        // the rest of the body alone.
        Body want_a = c.a;
        want_a.vel = c.want_a;
        Body want_b = c.b;
        want_b.vel = c.want_b;
        EXPECT_SAME_BODY(a2, want_a);
        EXPECT_SAME_BODY(b2, want_b);
    }
}

}  // namespace
