// Bounding radii and the broad-phase reach tests, at their boundaries.
#include "physics/collision/Collision.h"
#include "tests/support/Bits.h"

using namespace physics2d;
using testbits::inf;

namespace {

const float NaN = testbits::nan;
const Material mat{0.5f, 0.5f};

// The radius of a box is half its diagonal: sides 3 and 4 give 5 / 2 = 2.5. Signs of sizes are
// dropped, also for a circle of radius -0.0, which must give plain 0.
TEST(BoundRadius, CirclesAndBoxes) {
    EXPECT_SAME_FLOAT(bound_radius(Circle{-2}), 2.0f);
    EXPECT_SAME_FLOAT(bound_radius(Circle{-0.0f}), 0.0f);
    EXPECT_SAME_FLOAT(bound_radius(Box{3, 4}), 2.5f);
    EXPECT_SAME_FLOAT(bound_radius(Box{-3, 4}), 2.5f);
    // NaN is passed on here; the reach tests then answer false for it.
    EXPECT_SAME_FLOAT(bound_radius(Box{NaN, 4}), NaN);
    EXPECT_SAME_FLOAT(static_bound_radius(Circle{-0.0f}), 0.0f);
    EXPECT_SAME_FLOAT(static_bound_radius(Box{3, -4}), 2.5f);
    // Turning a box does not change its diagonal, so the angle has no effect, even when it is NaN.
    EXPECT_SAME_FLOAT(static_bound_radius(RotatedBox{3, 4, 30}), 2.5f);
    EXPECT_SAME_FLOAT(static_bound_radius(RotatedBox{3, 4, NaN}), 2.5f);
}

Body circle(float r, Vec pos, Vec vel) { return Body{pos, vel, Circle{r}, mat}; }

// t is the time available, and want tells whether the bounding circles can come within touch_eps
// of each other by then.
struct MeetCase {
    const char* what;
    float t;
    Body a;
    Body b;
    bool want;
};

// In the approaching rows the centres are 3 apart and the radii take 1, which leaves a gap of 2.
// Each body moves at 1, so time 1 covers it and time 0.9 covers only 1.8. Infinite time at zero
// speed multiplies to NaN, which compares false, so even touching bodies are rejected there.
const MeetCase meet_cases[] = {
    {"at rest, gap within touch_eps", 1, circle(1, {0, 0}, {0, 0}), circle(1, {2.0005f, 0}, {0, 0}),
     true},
    {"at rest, gap beyond touch_eps", 1e30f, circle(1, {0, 0}, {0, 0}),
     circle(1, {2.002f, 0}, {0, 0}), false},
    {"at rest, touching", 1, circle(1, {0, 0}, {0, 0}), circle(1, {2, 0}, {0, 0}), true},
    {"infinite time, zero speed", inf, circle(1, {0, 0}, {0, 0}), circle(1, {2, 0}, {0, 0}), false},
    {"NaN time", NaN, circle(1, {0, 0}, {0, 0}), circle(1, {2, 0}, {0, 0}), false},
    {"time 0, overlapping", 0, circle(1, {0, 0}, {5, 0}), circle(1, {1, 0}, {0, 0}), true},
    {"time 0, apart", 0, circle(1, {0, 0}, {5, 0}), circle(1, {3, 0}, {0, 0}), false},
    {"approaching, reached", 1, circle(0.5f, {0, 0}, {1, 0}), circle(0.5f, {3, 0}, {-1, 0}), true},
    {"approaching, short", 0.9f, circle(0.5f, {0, 0}, {1, 0}), circle(0.5f, {3, 0}, {-1, 0}),
     false},
    {"NaN radius", 1, circle(NaN, {0, 0}, {0, 0}), circle(1, {1, 0}, {0, 0}), false},
    // (1.801 - 1.1) - 0.7 rounds to within touch_eps, (1.801 - 0.7) - 1.1
    // does not: the first body's radius is subtracted first.
    {"first radius subtracted first", 1, circle(1.1f, {0, 0}, {0, 0}),
     circle(0.7f, {1.801f, 0}, {0, 0}), true},
    {"the same pair exchanged", 1, circle(0.7f, {1.801f, 0}, {0, 0}), circle(1.1f, {0, 0}, {0, 0}),
     false},
};

TEST(CanMeet, Boundaries) {
    for (const MeetCase& c : meet_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(can_meet(c.t, c.a, c.b), c.want);
    }
}

// Like MeetCase, but the second partner is static and adds no speed of its own.
struct ReachCase {
    const char* what;
    float t;
    Body b;
    StaticBody s;
    bool want;
};

// The reach is speed times t plus touch_eps. In the first rows the gap is 3 - 0.5 - 0.5 = 2: t =
// 1.998 reaches 1.999 and fails, while t = 1.9995 reaches 2.0005 and passes.
const ReachCase reach_cases[] = {
    {"reach 1.001 short of gap 2",
     1,
     circle(0.5f, {0, 0}, {1, 0}),
     {{3, 0}, Circle{0.5f}, mat},
     false},
    {"reach 2.001", 2, circle(0.5f, {0, 0}, {1, 0}), {{3, 0}, Circle{0.5f}, mat}, true},
    {"reach 1.999", 1.998f, circle(0.5f, {0, 0}, {1, 0}), {{3, 0}, Circle{0.5f}, mat}, false},
    {"reach 2.0005", 1.9995f, circle(0.5f, {0, 0}, {1, 0}), {{3, 0}, Circle{0.5f}, mat}, true},
    {"the static body does not move",
     1,
     circle(0.5f, {0, 0}, {0, 0}),
     {{3, 0}, Circle{0.5f}, mat},
     false},
    {"rotated box: its bounding circle",
     0,
     circle(1, {0, 0}, {0, 0}),
     {{3.5f, 0}, RotatedBox{3, 4, 45}, mat},
     true},
    {"body radius subtracted first",
     1,
     circle(1.1f, {0, 0}, {0, 0}),
     {{1.801f, 0}, Circle{0.7f}, mat},
     true},
    {"static radius subtracted second",
     1,
     circle(0.7f, {1.801f, 0}, {0, 0}),
     {{0, 0}, Circle{1.1f}, mat},
     false},
    {"NaN velocity", 1, circle(1, {0, 0}, {NaN, 0}), {{1, 0}, Circle{1}, mat}, false},
};

// The rows with radii 1.1 and 0.7 fix the order of subtraction, since the float result falls on
// either side of touch_eps depending on which radius goes first.
TEST(CanReach, Boundaries) {
    for (const ReachCase& c : reach_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(can_reach(c.t, c.b, c.s), c.want);
    }
}

}  // namespace
