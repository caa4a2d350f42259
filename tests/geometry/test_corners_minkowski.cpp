/*
 * Tests the corner points of a box and the Minkowski sum of two body shapes, given as half width,
 * half height and corner radius. Signs are treated in opposite ways: corners carries the sign of a
 * size into its points, while minkowski takes sizes and radii by absolute value. Zeros, overflow
 * and NaN are part of the expected results.
 */
#include <string>
#include <vector>

#include "physics/geometry/Corners.h"
#include "physics/geometry/Minkowski.h"
#include "tests/geometry/GeometryChecks.h"
#include "tests/support/Bits.h"

using namespace physics2d;
using geometry_checks::expect_same_points;
using testbits::inf;
const float NaN = testbits::nan;

namespace {

TEST(Corners, XOuterYInnerWithSignsKept) {
    struct Case {
        float w;
        float h;
        std::vector<Vec> out;
    };
    // The first corner is (-w/2, -h/2) whatever the signs, so a width of -2 puts x = 1 first
    // instead of reordering the points.
    const Case cases[] = {
        {2.0f, 4.0f, {{-1.0f, -2.0f}, {-1.0f, 2.0f}, {1.0f, -2.0f}, {1.0f, 2.0f}}},
        {-2.0f, 4.0f, {{1.0f, -2.0f}, {1.0f, 2.0f}, {-1.0f, -2.0f}, {-1.0f, 2.0f}}},
        // The negative half of a zero size is -0.0.
        {0.0f, 0.0f, {{-0.0f, -0.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {0.0f, 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "corners " << c.w << " " << c.h);
        expect_same_points(corners(c.w, c.h), c.out);
    }
}

TEST(Minkowski, AbsoluteSizesInEitherOrder) {
    struct Case {
        std::string what;
        BodyShape a;
        BodyShape b;
        RoundedExtents out;
    };
    // Radii add up in r, and box sizes add up before they are halved: widths 2 and -6 give (2 + 6)
    // / 2 = 4. For the huge boxes 3e38 + 3e38 exceeds the float range, where halving first would
    // have given a finite 3e38.
    const Case cases[] = {
        {"circles", Circle{1.0f}, Circle{2.0f}, {0.0f, 0.0f, 3.0f}},
        {"negative radius", Circle{-1.0f}, Circle{2.0f}, {0.0f, 0.0f, 3.0f}},
        {"negative zero radii", Circle{-0.0f}, Circle{-0.0f}, {0.0f, 0.0f, 0.0f}},
        {"circle and box", Circle{-1.0f}, Box{4.0f, -6.0f}, {2.0f, 3.0f, 1.0f}},
        {"boxes", Box{2.0f, 4.0f}, Box{-6.0f, 8.0f}, {4.0f, 6.0f, 0.0f}},
        {"point box is a circle", Box{0.0f, -0.0f}, Circle{-2.5f}, {0.0f, 0.0f, 2.5f}},
        {"point circle is a box", Circle{0.0f}, Box{3.0f, 5.0f}, {1.5f, 2.5f, 0.0f}},
        // Added before halving, so the sum overflows.
        {"huge boxes", Box{3e38f, 1.0f}, Box{3e38f, 1.0f}, {inf, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // The sum is symmetric, so each pair must give the same result from both argument orders,
        // mixed shapes included.
        for (const bool swapped : {false, true}) {
            const RoundedExtents e = swapped ? minkowski(c.b, c.a) : minkowski(c.a, c.b);
            EXPECT_SAME_FLOAT(e.hw, c.out.hw) << c.what << (swapped ? " swapped" : "");
            EXPECT_SAME_FLOAT(e.hh, c.out.hh) << c.what << (swapped ? " swapped" : "");
            EXPECT_SAME_FLOAT(e.r, c.out.r) << c.what << (swapped ? " swapped" : "");
        }
    }
}

// The heights still give (2 + 6) / 2 = 4 beside a NaN width, and the circle's radius still arrives
// in r.
TEST(Minkowski, NaNSizeSpoilsOnlyItsOwnComponent) {
    const RoundedExtents boxes = minkowski(Box{NaN, 2.0f}, Box{4.0f, 6.0f});
    EXPECT_SAME_FLOAT(boxes.hw, NaN);
    EXPECT_SAME_FLOAT(boxes.hh, 4.0f);
    EXPECT_SAME_FLOAT(boxes.r, 0.0f);
    const RoundedExtents mixed = minkowski(Box{NaN, 2.0f}, Circle{1.0f});
    EXPECT_SAME_FLOAT(mixed.hw, NaN);
    EXPECT_SAME_FLOAT(mixed.hh, 1.0f);
    EXPECT_SAME_FLOAT(mixed.r, 1.0f);
}

}  // namespace
