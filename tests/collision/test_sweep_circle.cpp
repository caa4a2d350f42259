/*
 * Checks sweep_circle, which moves a point s with velocity v against a circle and gives the first
 * contact, if there is one. Starts inside the circle hit at time 0 only when they approach the
 * centre. Tangents, rest and zero radius give no hit.
 */
#include <optional>

#include "physics/collision/Collision.h"
#include "tests/support/Bits.h"

using namespace physics2d;

namespace {

const float NaN = testbits::nan;

struct CircleCase {
    const char* what;
    Vec c;
    float r;
    Vec s, v;
    // Holds time, unit normal and contact point, in that order.
    std::optional<Hit> want;
};

// In the off centre row the path y = 0.5 meets the circle at x = -sqrt(1 - 0.25) = -0.8660254, so
// t is 3 - 0.8660254 = 2.1339746. With the centre at the origin and radius 1, normal and contact
// point are equal.
const CircleCase circle_cases[] = {
    {"head on", {0, 0}, 1, {-3, 0}, {1, 0}, Hit{2, {-1, 0}, {-1, 0}}},
    {"diagonal",
     {0, 0},
     1,
     {-3, -3},
     {1, 1},
     Hit{2.2928932f, {-0.7071068f, -0.7071068f}, {-0.7071068f, -0.7071068f}}},
    {"off centre",
     {0, 0},
     1,
     {-3, 0.5f},
     {1, 0},
     Hit{2.1339746f, {-0.86602545f, 0.5f}, {-0.86602545f, 0.5f}}},
    {"moved centre", {1, 2}, 0.5f, {-1, 2}, {0.5f, 0}, Hit{3, {-1, 0}, {0.5f, 2}}},
    // Inside and approaching the centre: now, pushed out onto the circle.
    {"inside approaching x", {0, 0}, 1, {0.5f, 0}, {-1, 0}, Hit{0, {1, 0}, {1, 0}}},
    {"inside approaching y", {0, 0}, 1, {0, 0.5f}, {0, -1}, Hit{0, {0, 1}, {0, 1}}},
    {"inside leaving", {0, 0}, 1, {0.5f, 0}, {1, 0}, std::nullopt},
    {"at the centre", {0, 0}, 1, {0, 0}, {1, 0}, std::nullopt},
    {"tangent", {0, 0}, 1, {-3, 1}, {1, 0}, std::nullopt},
    {"miss", {0, 0}, 1, {-3, 2}, {1, 0}, std::nullopt},
    {"moving away", {0, 0}, 1, {-3, 0}, {-1, 0}, std::nullopt},
    {"at rest outside", {0, 0}, 1, {-3, 0}, {0, 0}, std::nullopt},
    {"at rest inside", {0, 0}, 1, {0.5f, 0}, {-0.0f, 0}, std::nullopt},
    {"zero radius", {0, 0}, 0, {-3, 0}, {1, 0}, std::nullopt},
    // NaN is not screened: it passes every exit and lands at time 0.
    {"NaN velocity", {0, 0}, 1, {-3, 0}, {NaN, 0}, Hit{0, {NaN, NaN}, {NaN, NaN}}},
    {"NaN radius", {0, 0}, NaN, {-3, 0}, {1, 0}, Hit{0, {-1, 0}, {NaN, NaN}}},
};

TEST(SweepCircle, TableOfCases) {
    for (const CircleCase& c : circle_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_SAME_HIT(sweep_circle(c.c, c.r, c.s, c.v), c.want);
    }
}

}  // namespace
