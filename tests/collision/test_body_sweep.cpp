// Sweeps and push-outs of a body against a static body: each contact
// alternative, the rotated frame's rounding, and that materials (and, for the
// push-out, velocity) are never read.
#include <optional>

#include "physics/collision/Collision.h"
#include "tests/support/Bits.h"

using namespace physics2d;

namespace {

const float NaN = testbits::nan;
// Filler for the tables; the tests that replace the materials show that its values do not affect
// the results.
const Material mat{0.5f, 0.5f};

// The label in what is shown with a failure through SCOPED_TRACE. An empty want means that no hit
// is expected.
struct SweepCase {
    const char* what;
    StaticBody s;
    Body b;
    std::optional<Hit> want;
};

// Hit holds the time in units of the velocity, the normal facing the body, and the body's centre
// at contact. In the first case the box's near face is at y = 4 and the circle's radius is 1, so
// the centre stops at y = 3, reached at 3 / 2 = 1.5. For the box against the 45 degree box the
// reach is 1.4142 + 0.5, which gives x = 3.0858 and time 1.5429. Times above 1 count as hits too.
const SweepCase sweep_cases[] = {
    {"circle body, static box: rounded rectangle at the box's centre",
     {{0, 5}, Box{4, 2}, mat},
     {{0, 0}, {0, 2}, Circle{1}, mat},
     Hit{1.5f, {0, -1}, {0, 3}}},
    {"circle body, rotated box: through the rotated frame",
     {{5, 0}, RotatedBox{2, 2, 90}, mat},
     {{0, 0}, {2, 0}, Circle{1}, mat},
     Hit{1.5f, {-1.0f, -4.371139e-08f}, {3.0f, 1.4210855e-14f}}},
    // The start point itself comes back, but mapped out of the frame.
    {"start inside a rotated contact",
     {{5, 0}, RotatedBox{2, 2, 30}, mat},
     {{4.315898f, 0.05741121f}, {1, 0}, Circle{1}, mat},
     Hit{0, {-0.8660254f, -0.5f}, {4.315898f, 0.057411224f}}},
    {"box body, rotated box: a polygon",
     {{5, 0}, RotatedBox{2, 2, 45}, mat},
     {{0, 0}, {2, 0}, Box{1, 1}, mat},
     Hit{1.5428932f, {-1, -0.0f}, {3.0857863f, 0}}},
    // Angle 0 is not short-cut to the axis-aligned test: (0.1 - 0.7) + 0.7
    // rounds to 0.100000024, where the plain box keeps 0.1.
    {"rotated box of angle 0",
     {{5.3f, 0.7f}, RotatedBox{2, 2, 0}, mat},
     {{0.1f, 0.1f}, {1, 0}, Circle{1}, mat},
     Hit{3.2000003f, {-1, 0}, {3.3000002f, 0.100000024f}}},
    {"plain box at the same place",
     {{5.3f, 0.7f}, Box{2, 2}, mat},
     {{0.1f, 0.1f}, {1, 0}, Circle{1}, mat},
     Hit{3.2000003f, {-1, 0}, {3.3000002f, 0.1f}}},
    {"moving away from a rotated box",
     {{5, 0}, RotatedBox{2, 2, 90}, mat},
     {{0, 0}, {-2, 0}, Circle{1}, mat},
     std::nullopt},
    {"passing a rotated box by",
     {{5, 0}, RotatedBox{2, 2, 30}, mat},
     {{0, 3}, {2, 0}, Circle{1}, mat},
     std::nullopt},
    {"passing a polygon by",
     {{5, 0}, RotatedBox{2, 2, 45}, mat},
     {{0, 3}, {2, 0}, Box{1, 1}, mat},
     std::nullopt},
    {"at rest inside a rotated contact",
     {{5, 0}, RotatedBox{2, 2, 30}, mat},
     {{5, 0}, {0, 0}, Circle{1}, mat},
     std::nullopt},
    {"NaN angle",
     {{5, 0}, RotatedBox{2, 2, NaN}, mat},
     {{0, 0}, {2, 0}, Circle{1}, mat},
     std::nullopt},
};

TEST(Sweep, EachContactAlternative) {
    for (const SweepCase& c : sweep_cases) {
        SCOPED_TRACE(c.what);
        // The comparison is exact, so the expected values include rounding residue such as
        // -4.371139e-08, the float cosine of 90 degrees. Reordering the arithmetic in the sweep
        // can fail a case without being wrong geometrically.
        EXPECT_SAME_HIT(sweep(c.s, c.b), c.want);
    }
}

TEST(Sweep, MaterialsAreNotRead) {
    for (const SweepCase& c : sweep_cases) {
        SCOPED_TRACE(c.what);
        // Copies, because the table is const and shared with the test above.
        StaticBody s = c.s;
        Body b = c.b;
        // Arithmetic on a NaN gives a NaN, so a material that entered the computation would tend
        // to show in the result. Friction and bounce are each NaN on one of the two bodies.
        s.material = {NaN, -3};
        b.material = {7, NaN};
        EXPECT_SAME_HIT(sweep(s, b), c.want);
    }
}

struct PushCase {
    const char* what;
    StaticBody s;
    Body b;
    std::optional<PushOut> want;
};

// In the first case the face is at y = 1 and the radius is 1, so a centre at 1.5 is moved out to y
// = 2 along the normal. A centre at 1.9995 overlaps by only 0.0005 and is left alone, which is why
// that case expects nothing although the shapes intersect.
const PushCase push_cases[] = {
    {"circle body, rotated box: through the rotated frame",
     {{5, 0}, RotatedBox{2, 2, 90}, mat},
     {{5, 1.5f}, {0, 0}, Circle{1}, mat},
     PushOut{{5, 2}, {-4.371139e-08f, 1}}},
    {"circle body, static box",
     {{5, 0}, Box{2, 2}, mat},
     {{5, 1.5f}, {0, 0}, Circle{1}, mat},
     PushOut{{5, 2}, {0, 1}}},
    {"box body, rotated box: a polygon",
     {{5, 0}, RotatedBox{2, 2, 45}, mat},
     {{4, 0}, {0, 0}, Box{1, 1}, mat},
     PushOut{{3.0857863f, 0}, {-1, -0.0f}}},
    // As for the sweep: relative to the centre and back, with its rounding.
    {"rotated box of angle 0",
     {{5.3f, 0.7f}, RotatedBox{2, 2, 0}, mat},
     {{3.5f, 0.1f}, {0, 0}, Circle{1}, mat},
     PushOut{{3.3000002f, 0.100000024f}, {-1, 0}}},
    {"plain box at the same place",
     {{5.3f, 0.7f}, Box{2, 2}, mat},
     {{3.5f, 0.1f}, {0, 0}, Circle{1}, mat},
     PushOut{{3.3000002f, 0.1f}, {-1, 0}}},
    {"outside a rotated box",
     {{5, 0}, RotatedBox{2, 2, 90}, mat},
     {{5, 2.5f}, {0, 0}, Circle{1}, mat},
     std::nullopt},
    {"within the tolerance of a rotated box",
     {{5, 0}, RotatedBox{2, 2, 90}, mat},
     {{5, 1.9995f}, {0, 0}, Circle{1}, mat},
     std::nullopt},
    {"outside a polygon",
     {{5, 0}, RotatedBox{2, 2, 45}, mat},
     {{2, 0}, {0, 0}, Box{1, 1}, mat},
     std::nullopt},
};

TEST(PushOut, EachContactAlternative) {
    for (const PushCase& c : push_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_SAME_PUSHOUT(push_out(c.s, c.b), c.want);
    }
}

// The table's bodies are all at rest, so this is the only push-out test in which a velocity could
// make a difference.
TEST(PushOut, VelocityAndMaterialsAreNotRead) {
    for (const PushCase& c : push_cases) {
        SCOPED_TRACE(c.what);
        StaticBody s = c.s;
        Body b = c.b;
        s.material = {NaN, -3};
        b.material = {7, NaN};
        // One component is NaN and the other huge, so using either in the push-out would be likely
        // to disturb the exact match.
        b.vel = {NaN, 1e30f};
        EXPECT_SAME_PUSHOUT(push_out(s, b), c.want);
    }
}

}  // namespace
