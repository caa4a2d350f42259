/*
 * Checks contact_shape, which grows a static shape by the shape of a body so that the body can be
 * treated as a point. The pair of shapes selects the result: an unrotated static shape gives a
 * RoundedRect, a rotated box gives a Rotated with a circle and a Polygon with a box. Each table
 * builds its static bodies with at and hands the result to expect_same_contact, which checks the
 * alternative first and then its fields.
 */
#include <string>
#include <variant>
#include <vector>

#include "physics/geometry/ContactShape.h"
#include "tests/geometry/GeometryChecks.h"
#include "tests/support/Bits.h"

using namespace physics2d;
using geometry_checks::expect_same_contact;
const float NaN = testbits::nan;

namespace {

// The material is a fixed filler; no expected value depends on it.
StaticBody at(Vec pos, StaticShape shape) { return StaticBody{pos, shape, Material{0.5f, 0.5f}}; }

struct Case {
    std::string what;
    StaticBody s;
    BodyShape shape;
    Contact out;
};

// Half sizes and radii add up by absolute value. Two boxes of 4 x 2 and 2 x 2 give half sizes 3
// and 2, and circles of 2 and -1 give radius 3. With one circle and one box, the box supplies the
// half sizes and the circle the radius.
TEST(ContactShape, AxisAlignedStaticGivesRoundedRect) {
    const Case cases[] = {
        {"circle, circle", at({5.0f, 5.0f}, Circle{2.0f}), Circle{-1.0f},
         RoundedRect{{5.0f, 5.0f}, 0.0f, 0.0f, 3.0f}},
        {"box, circle", at({0.0f, 0.0f}, Box{4.0f, 2.0f}), Circle{0.5f},
         RoundedRect{{0.0f, 0.0f}, 2.0f, 1.0f, 0.5f}},
        {"negative box, circle", at({0.0f, 0.0f}, Box{-4.0f, 2.0f}), Circle{0.5f},
         RoundedRect{{0.0f, 0.0f}, 2.0f, 1.0f, 0.5f}},
        {"box, box", at({1.0f, 1.0f}, Box{4.0f, 2.0f}), Box{2.0f, 2.0f},
         RoundedRect{{1.0f, 1.0f}, 3.0f, 2.0f, 0.0f}},
        {"circle, box", at({1.0f, 1.0f}, Circle{1.5f}), Box{-2.0f, 3.0f},
         RoundedRect{{1.0f, 1.0f}, 1.0f, 1.5f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_same_contact(contact_shape(c.s, c.shape), c.out);
    }
}

// Only the angle is converted, from degrees to radians: 90 becomes 1.5707964 and 450 becomes
// 7.8539815. Half sizes and radius stay separate from it, so a NaN radius leaves the other fields
// intact.
TEST(ContactShape, RotatedBoxAndCircleGiveRotated) {
    const Case cases[] = {
        {"quarter turn", at({0.0f, 0.0f}, RotatedBox{4.0f, 2.0f, 90.0f}), Circle{0.5f},
         Rotated{1.5707964f, {0.0f, 0.0f}, 2.0f, 1.0f, 0.5f}},
        // The angle is not reduced; the signs of the sizes are dropped.
        {"past a full turn", at({0.0f, 0.0f}, RotatedBox{-4.0f, 2.0f, 450.0f}), Circle{-0.5f},
         Rotated{7.8539815f, {0.0f, 0.0f}, 2.0f, 1.0f, 0.5f}},
        {"NaN radius", at({1.0f, -1.0f}, RotatedBox{4.0f, 2.0f, 0.0f}), Circle{NaN},
         Rotated{0.0f, {1.0f, -1.0f}, 2.0f, 1.0f, NaN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_same_contact(contact_shape(c.s, c.shape), c.out);
    }
}

// The polygon is the convex hull of the sums of both boxes' corners. It starts at the lowest of
// the leftmost points and runs counter-clockwise, each point paired with the outward normal of the
// edge to the next. In the quarter turn row the 4 x 2 box has half sizes 1 and 2 once turned, and
// adding 1 to each gives corners at 2 and 3. Sides that are not parallel stay separate, which
// makes eight edges at thirty degrees.
TEST(ContactShape, RotatedBoxAndBoxGiveHullPolygon) {
    const Case cases[] = {
        {"unturned squares: the corner sums fill a grid",
         at({0.0f, 0.0f}, RotatedBox{2.0f, 2.0f, 0.0f}), Box{2.0f, 2.0f},
         Polygon{{{{-2.0f, -2.0f}, {0.0f, -1.0f}},
                  {{2.0f, -2.0f}, {1.0f, -0.0f}},
                  {{2.0f, 2.0f}, {0.0f, 1.0f}},
                  {{-2.0f, 2.0f}, {-1.0f, -0.0f}}}}},
        // cos(radians(90)) is not 0 and inner sums are off by a rounding
        // step, but the hull vertices come out exact.
        {"quarter turn", at({0.0f, 0.0f}, RotatedBox{4.0f, 2.0f, 90.0f}), Box{2.0f, 2.0f},
         Polygon{{{{-2.0f, -3.0f}, {0.0f, -1.0f}},
                  {{2.0f, -3.0f}, {1.0f, -0.0f}},
                  {{2.0f, 3.0f}, {0.0f, 1.0f}},
                  {{-2.0f, 3.0f}, {-1.0f, -0.0f}}}}},
        {"thirty degrees: an octagon", at({1.0f, 2.0f}, RotatedBox{4.0f, 2.0f, 30.0f}),
         Box{1.0f, 3.0f},
         Polygon{{{{-1.7320509f, 0.36602545f}, {-0.86602545f, -0.50000006f}},
                  {{-0.7320508f, -1.3660254f}, {0.0f, -1.0f}},
                  {{0.26794922f, -1.3660254f}, {0.5f, -0.86602545f}},
                  {{3.7320509f, 0.63397455f}, {1.0f, -0.0f}},
                  {{3.7320509f, 3.6339746f}, {0.86602545f, 0.5f}},
                  {{2.7320509f, 5.3660254f}, {0.0f, 1.0f}},
                  {{1.7320509f, 5.3660254f}, {-0.5f, 0.86602545f}},
                  {{-1.7320509f, 3.3660254f}, {-1.0f, -0.0f}}}}},
        // Here the float library sine is one ulp off the rounded double one;
        // the hull must use the latter.
        {"nineteen degrees", at({0.0f, 0.0f}, RotatedBox{4.0f, 2.0f, 19.0f}), Box{2.0f, 2.0f},
         Polygon{{{{-0x1.9bb9b8p+1f, -0x1.6946bap-1f}, {-0x1.e41b04p-1f, -0x1.4d61b8p-2f}},
                  {{-0x1.48614ap+1f, -0x1.4c5f3p+1f}, {0.0f, -1.0f}},
                  {{-0x1.218528p-1f, -0x1.4c5f3p+1f}, {0x1.4d61bcp-2f, -0x1.e41b02p-1f}},
                  {{0x1.9bb9b8p+1f, -0x1.4b5ca4p+0f}, {1.0f, -0.0f}},
                  {{0x1.9bb9b8p+1f, 0x1.6946bap-1f}, {0x1.e41b04p-1f, 0x1.4d61b8p-2f}},
                  {{0x1.48614ap+1f, 0x1.4c5f3p+1f}, {0.0f, 1.0f}},
                  {{0x1.218528p-1f, 0x1.4c5f3p+1f}, {-0x1.4d61bcp-2f, 0x1.e41b02p-1f}},
                  {{-0x1.9bb9b8p+1f, 0x1.4b5ca4p+0f}, {-1.0f, -0.0f}}}}},
        {"zero boxes: one point", at({3.0f, 4.0f}, RotatedBox{0.0f, 0.0f, 30.0f}), Box{0.0f, 0.0f},
         Polygon{{{{3.0f, 4.0f}, {0.0f, -1.0f}}}}},
        {"flat boxes: a segment", at({0.0f, 0.0f}, RotatedBox{2.0f, 0.0f, 0.0f}), Box{2.0f, 0.0f},
         Polygon{{{{-2.0f, 0.0f}, {0.0f, -1.0f}}, {{2.0f, 0.0f}, {0.0f, 1.0f}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_same_contact(contact_shape(c.s, c.shape), c.out);
    }
}

// Every corner sum is NaN: the hull keeps all sixteen, down and back.
TEST(ContactShape, NaNAngleGivesThirtyNaNEdges) {
    // Four corners of each box give 4 * 4 = 16 sums. The lower and the upper chain each hold all
    // of them and drop their last point, so 2 * 15 = 30 edges remain.
    const Contact c = contact_shape(at({0.0f, 0.0f}, RotatedBox{4.0f, 2.0f, NaN}), Box{2.0f, 2.0f});
    // Must hold before std::get, which throws for another alternative.
    ASSERT_TRUE(std::holds_alternative<Polygon>(c));
    const std::vector<Edge>& edges = std::get<Polygon>(c).edges;
    ASSERT_EQ(edges.size(), 30u);
    for (const Edge& e : edges) {
        EXPECT_SAME_VEC(e.point, (Vec{NaN, NaN}));
        EXPECT_SAME_VEC(e.normal, (Vec{NaN, NaN}));
    }
}

}  // namespace
