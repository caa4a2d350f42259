// sweep and push_out build the polygon of a box against a rotated box on the
// stack; that path must agree bit for bit with the general Contact path.
#include "physics/collision/Collision.h"
#include "tests/support/Bits.h"

using namespace physics2d;

TEST(PolygonStackPath, MatchesTheContactPath) {
    struct Case {
        StaticBody s;
        Body b;
    };
    const Material m{0.5f, 0.5f};
    const float nan = testbits::nan;
    const Case cases[] = {
        // Approaching a 30 degree ramp, from inside it, and moving away.
        {{{1, 2}, RotatedBox{4, 2, 30}, m}, {{-4, -3}, {2, 1.5f}, Box{1, 3}, m}},
        {{{1, 2}, RotatedBox{4, 2, 30}, m}, {{1.2f, 2.1f}, {0, -1}, Box{1, 3}, m}},
        {{{1, 2}, RotatedBox{4, 2, 30}, m}, {{-4, -3}, {-2, -1.5f}, Box{1, 3}, m}},
        // Parallel sides (a four-edge hull), negative sizes, a degenerate box.
        {{{0, 0}, RotatedBox{-4, 2, 90}, m}, {{0, -6}, {0, 3}, Box{2, -2}, m}},
        {{{3, 4}, RotatedBox{0, 0, 30}, m}, {{3, 0}, {0, 1}, Box{0, 0}, m}},
        // A NaN angle gives the 30-edge polygon.
        {{{0, 0}, RotatedBox{2, 2, nan}, m}, {{0, -5}, {0, 1}, Box{1, 1}, m}},
        {{{0, 0}, RotatedBox{2, 2, 45}, m}, {{nan, 0}, {1, 0}, Box{1, 1}, m}},
    };
    for (const Case& c : cases) {
        const Contact k = contact_shape(c.s, c.b.shape);
        ASSERT_TRUE(std::holds_alternative<Polygon>(k));
        EXPECT_SAME_HIT(sweep(c.s, c.b), detail::sweep_contact(k, c.b.pos, c.b.vel));
        EXPECT_SAME_PUSHOUT(push_out(c.s, c.b), detail::push_out_contact(k, c.b.pos));
    }
}
