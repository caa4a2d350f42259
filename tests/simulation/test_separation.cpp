// Pairwise separation: the depth split by inverse mass, the push-out
// directions, the velocity response, and one pass over all pairs.
#include <cstdint>
#include <vector>

#include "tests/simulation/SimFixtures.h"

using namespace simtest;

namespace {

// Checks separation from a single pair up to a whole list. separate_pair takes a list and two
// indices and returns a new list in which an overlapping pair is moved apart and, if still
// approaching, given collide_pair's velocities. separate_objects applies this to the pairs in
// order, each seeing the positions left by the ones before, so the order is part of the result.
const Vec rest{0, 0};

TEST(SeparatePair, SplitsTheDepthByInverseMass) {
    const struct {
        const char* what;
        Body a;
        Body b;
        Vec want_a;
        Vec want_b;
    } cases[] = {
        {"equal circles along x",
         ball({0, 0}, rest, 1),
         ball({1.5f, 0}, rest, 1),
         {-0.25f, 0},
         {1.75f, 0}},
        {"through the corner region",
         ball({0, 0}, rest, 5),
         ball({3, 4}, rest, 5),
         {-1.5f, -2},
         {4.5f, 6}},
        // 1 - sA, not invB / (invA + invB): that would give 1.45999992.
        {"light box and heavy box",
         crate({0, 0}, rest, 1, 1),
         crate({1.4f, 0.25f}, rest, 3, 3),
         {-0.54f, 0},
         {1.46f, 0.25f}},
        {"touching: unchanged", ball({0, 0}, rest, 1), ball({2, 0}, rest, 1), {0, 0}, {2, 0}},
        {"overlap within touch_eps: unchanged",
         ball({0, 0}, rest, 1),
         ball({1.9995f, 0}, rest, 1),
         {0, 0},
         {1.9995f, 0}},
        {"circles at one place part along +y",
         ball({0, 0}, rest, 1),
         ball({0, 0}, rest, 1),
         {0, 1},
         {0, -1}},
        {"tall boxes at one place part along +x",
         crate({0, 0}, rest, 2, 4),
         crate({0, 0}, rest, 2, 4),
         {1, 0},
         {-1, 0}},
        {"two points at one place stay",
         ball({3, 3}, rest, 0),
         ball({3, 3}, rest, 0),
         {3, 3},
         {3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Body> out = separate_pair({c.a, c.b}, 0, 1);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_SAME_VEC(out[0].pos, c.want_a);
        EXPECT_SAME_VEC(out[1].pos, c.want_b);
        EXPECT_SAME_VEC(out[0].vel, rest);
        EXPECT_SAME_VEC(out[1].vel, rest);
    }
}

TEST(SeparatePair, ApproachingBodiesGetTheCollisionResponse) {
    const Material m{1.0f, 1.0f};
    const std::vector<Body> closing = {ball({0, 0}, {2, 0}, 1, m), ball({1.5f, 0}, {-1, 0}, 1, m)};
    const std::vector<Body> out = separate_pair(closing, 0, 1);
    // Moved apart first, then collide_pair along the push-out normal (-1, 0)
    // of the moved bodies: slower than rest_speed, so no bounce.
    std::vector<Body> moved = closing;
    moved[0].pos = {-0.25f, 0};
    moved[1].pos = {1.75f, 0};
    // The closing speed is 2 + 1 = 3, so even a bounce product of 1 gives no rebound, and equal
    // masses meet at 0.5.
    const auto [a, b] = collide_pair({-1, 0}, moved[0], moved[1]);
    EXPECT_SAME_BODIES(out, (std::vector<Body>{a, b}));
    EXPECT_SAME_VEC(out[0].vel, (Vec{0.5f, 0}));
    EXPECT_SAME_VEC(out[1].vel, (Vec{0.5f, 0}));

    // Separating bodies keep their velocities.
    const std::vector<Body> parting = {ball({0, 0}, {-2, 0}, 1, m), ball({1.5f, 0}, {1, 0}, 1, m)};
    const std::vector<Body> apart = separate_pair(parting, 0, 1);
    EXPECT_SAME_VEC(apart[0].vel, (Vec{-2, 0}));
    EXPECT_SAME_VEC(apart[1].vel, (Vec{1, 0}));
    // The overlap is still removed when the velocities need no change.
    EXPECT_SAME_VEC(apart[0].pos, (Vec{-0.25f, 0}));
}

// The two bodies overlap, so a valid pair would move them; an unchanged list shows that the index
// was refused, in either position and on either side of the range.
TEST(SeparatePair, IndexOutsideTheListChangesNothing) {
    const std::vector<Body> bodies = {ball({0, 0}, rest, 1), ball({1.5f, 0}, rest, 1)};
    const std::int64_t bad[][2] = {{-1, 1}, {0, 2}, {2, 0}, {0, -1}};
    for (const auto& ij : bad) {
        EXPECT_SAME_BODIES(separate_pair(bodies, ij[0], ij[1]), bodies) << ij[0] << ", " << ij[1];
    }
    EXPECT_TRUE(separate_pair({}, 0, 1).empty());
}

// The first pair gives -0.5 and 1.5; the last overlaps by 1.5 and moves 0.75 each, to 0.75 and
// 2.75. Bodies 0 and 1 are then 1.25 apart, less than 2, so one pass does not promise a list free
// of overlaps.
TEST(SeparateObjects, OnePassInLexicographicOrder) {
    const std::vector<Body> row = {ball({0, 0}, rest, 1), ball({1, 0}, rest, 1),
                                   ball({2, 0}, rest, 1)};
    const std::vector<Body> out = separate_objects(row);
    // (0, 1) parts the first two, (0, 2) finds no overlap, (1, 2) parts the
    // last two, leaving the first two overlapping again.
    EXPECT_SAME_BODIES(out, (std::vector<Body>{ball({-0.5f, 0}, rest, 1), ball({0.75f, 0}, rest, 1),
                                               ball({2.75f, 0}, rest, 1)}));
    const std::vector<Body> one = {ball({0, 0}, rest, 1)};
    EXPECT_SAME_BODIES(separate_objects(one), one);
    EXPECT_TRUE(separate_objects({}).empty());
}

}  // namespace
