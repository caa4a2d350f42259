/*
 * Checks push_out_rrect, which moves a point out of a box with half sizes hw and hh grown by a
 * radius r. The table keeps the centre at the origin and covers faces, corner circles, ties, the
 * touch_eps limit and NaN. A second test moves the centre, so that an answer computed without the
 * offset would show.
 */
#include <optional>

#include "physics/collision/Collision.h"
#include "tests/support/Bits.h"

using namespace physics2d;

namespace {

const float NaN = testbits::nan;

// A point beyond both hw and hh is judged by the corner circle alone. Otherwise the nearer face is
// used, at hw + r or hh + r from the centre.
struct RRectCase {
    const char* what;
    float hw, hh, r;
    Vec p;
    std::optional<PushOut> want;
};

// Centre (0, 0) throughout; the centre offset is covered separately.
const RRectCase rrect_cases[] = {
    {"nearest x face", 1, 1, 0.5f, {0.2f, 0.1f}, PushOut{{1.5f, 0.1f}, {1, 0}}},
    {"nearest -x face", 1, 1, 0.5f, {-0.2f, -0.1f}, PushOut{{-1.5f, -0.1f}, {-1, 0}}},
    {"centre ties to y face", 1, 1, 0.5f, {0, 0}, PushOut{{0, 1.5f}, {0, 1}}},
    {"equal depths tie to y face", 1, 1, 0.5f, {0.3f, 0.3f}, PushOut{{0.3f, 1.5f}, {0, 1}}},
    {"negative zero counts as positive side",
     1,
     1,
     0.5f,
     {-0.0f, -0.0f},
     PushOut{{-0.0f, 1.5f}, {0, 1}}},
    {"beyond a corner, inside its circle",
     1,
     1,
     0.5f,
     {1.2f, 1.2f},
     PushOut{{1.3535534f, 1.3535534f}, {0.70710677f, 0.70710677f}}},
    // The faces would still push this one out; beyond a corner they are not tried.
    {"beyond a corner, outside its circle", 1, 1, 0.5f, {1.4f, 1.4f}, std::nullopt},
    {"x face from outside the box", 1, 1, 0.5f, {1.3f, 0}, PushOut{{1.5f, 0}, {1, 0}}},
    {"shallow, within touch_eps", 1, 1, 0.5f, {1.4995f, 0}, std::nullopt},
    {"depth exactly touch_eps", 1, 1, touch_eps, {1, 0}, std::nullopt},
    {"plain box x face", 1, 1, 0, {0.5f, 0.2f}, PushOut{{1, 0.2f}, {1, 0}}},
    {"plain box -x face", 1, 1, 0, {-0.5f, -0.2f}, PushOut{{-1, -0.2f}, {-1, 0}}},
    {"plain box outside", 1, 1, 0, {1.5f, 0.5f}, std::nullopt},
    {"wide box y face", 2, 1, 0, {0, 0}, PushOut{{0, 1}, {0, 1}}},
    {"radius below touch_eps at a corner", 1, 1, 0.0005f, {1.0001f, 1.0001f}, std::nullopt},
    // Its squared length underflows to zero: the fallback normal points up.
    {"zero-length corner offset", 0, 0, 0.5f, {1e-30f, 1e-30f}, PushOut{{0, -0.5f}, {0, -1}}},
    {"negative radius shrinks the box", 1, 1, -0.5f, {0.2f, 0.1f}, PushOut{{0.5f, 0.1f}, {1, 0}}},
    {"NaN x", 1, 1, 0.5f, {NaN, 0.5f}, PushOut{{NaN, 1.5f}, {0, 1}}},
    {"NaN y", 1, 1, 0.5f, {0.5f, NaN}, PushOut{{0.5f, 1.5f}, {0, 1}}},
    {"NaN radius", 1, 1, NaN, {0.5f, 0.5f}, PushOut{{0.5f, NaN}, {0, 1}}},
};

TEST(PushOutRRect, TableOfCases) {
    for (const RRectCase& c : rrect_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_SAME_PUSHOUT(push_out_rrect({0, 0}, c.hw, c.hh, c.r, c.p), c.want);
    }
}

TEST(PushOutRRect, OffCentreFacesAndCornersFollowTheCentre) {
    const Vec c{10, -4};
    // The offset from the centre is (0.2, 0.1), so the x face is 1.3 away and the y face 1.4. The
    // x face wins and lies at 10 + 1.5.
    EXPECT_SAME_PUSHOUT(push_out_rrect(c, 1, 1, 0.5f, {10.2f, -3.9f}),
                        (PushOut{{11.5f, -3.9f}, {1, 0}}));
    // The offset (0, -1.3) passes hh but not hw, so this is a face and not a corner: y becomes -4
    // - 1.5.
    EXPECT_SAME_PUSHOUT(push_out_rrect(c, 1, 1, 0.5f, {10, -5.3f}),
                        (PushOut{{10, -5.5f}, {0, -1}}));
    // The offset (-1.3, -1.3) lies 0.3 past the inner corner on both axes, about 0.42 from it and
    // inside the radius 0.5. The normal must point down and left.
    const std::optional<PushOut> corner = push_out_rrect(c, 1, 1, 0.5f, {8.7f, -5.3f});
    ASSERT_TRUE(corner.has_value());
    EXPECT_LT(corner->normal.x, 0.0f);
    EXPECT_LT(corner->normal.y, 0.0f);
}

}  // namespace
