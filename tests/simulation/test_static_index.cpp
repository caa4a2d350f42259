// The static index must give exactly the static bodies whose boxes meet a
// query box, and depenetration through it exactly what depenetrating from
// every static body in turn gives, bit for bit: on levels of small tiles,
// rotated boxes at many angles, far from the origin where the coordinates
// round more than the contact tolerance, zero, negative, huge and tiny
// sizes, NaN and infinities, and on chains where a push brings a body into a
// later static body.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "physics/simulation/Boxes.h"
#include "tests/simulation/RandomScenes.h"
#include "tests/simulation/SimFixtures.h"

using namespace simtest;

namespace {

const float inf = testbits::inf;
const float nan = testbits::nan;

// What the pushes did over a run: the tests only mean something if many
// bodies are pushed, and some more than once.
struct Pushed {
    int bodies = 0;
    int twice = 0;
};

bool moved(const Body& a, const Body& b) {
    return !(testbits::same(a.pos.x, b.pos.x) && testbits::same(a.pos.y, b.pos.y));
}

TEST(StaticIndex, QueryGivesTheMeetingBoxesInOrder) {
    StaticIndex index;  // rebuilt again and again, as its buffers are reused
    std::vector<std::uint32_t> got;
    std::vector<std::uint32_t> want;
    for (const std::uint32_t oddness : {0u, 2u, 10u}) {
        SceneMaker make(9001u + oddness, oddness);
        for (int world = 0; world < 100; ++world) {
            const SceneKind& kind =
                level_kinds[static_cast<std::size_t>(world) % std::size(level_kinds)];
            const Scene w = kind.build(make, 0);
            if (w.statics.empty()) {
                continue;
            }
            index.build(w.statics);
            ASSERT_EQ(index.size(), w.statics.size());
            SCOPED_TRACE(testbits::join({kind.name, ", oddness ", std::to_string(oddness),
                                         ", world ", std::to_string(world)}));
            for (int q = 0; q < 50; ++q) {
                const StaticBody& near =
                    w.statics[make.below(static_cast<std::uint32_t>(w.statics.size()))];
                const double x = static_cast<double>(make.odd(near.pos.x + make.uniform(-3, 3), 3));
                const double y = static_cast<double>(make.odd(near.pos.y + make.uniform(-3, 3), 3));
                const double hx = static_cast<double>(make.odd(make.uniform(0, 2), 3));
                const double hy = static_cast<double>(
                    make.chance(50) ? static_cast<float>(hx) : make.odd(make.uniform(0, 2), 3));
                const std::size_t from =
                    make.below(static_cast<std::uint32_t>(w.statics.size()) + 1);
                index.query(x, y, hx, hy, got, from);
                const bool all =
                    !(boxes::tame(x) && boxes::tame(y) && boxes::tame(hx) && boxes::tame(hy));
                want.clear();
                for (std::size_t s = from; s < w.statics.size(); ++s) {
                    if (all || index.wild(s) ||
                        (std::fabs(x - index.x(s)) <= hx + index.half_x(s) &&
                         std::fabs(y - index.y(s)) <= hy + index.half_y(s))) {
                        want.push_back(static_cast<std::uint32_t>(s));
                    }
                }
                ASSERT_EQ(got, want) << "query " << q << " at (" << x << ", " << y << ") half ("
                                     << hx << ", " << hy << ") from " << from;
            }
        }
    }
}

TEST(StaticIndex, WildStaticBodiesAreGivenToEveryQuery) {
    // Finite boxes can hide what reaches everywhere: a NaN angle makes every
    // point NaN in the box's frame, which then pushes from any distance.
    const std::vector<StaticBody> statics = {
        {{0, 0}, Box{1, 1}, {1, 1}},
        {{0, 0}, RotatedBox{1, 1, nan}, {1, 1}},
        {{0, 0}, RotatedBox{1, 1, inf}, {1, 1}},
        {{0, 0}, RotatedBox{1, 1, 3e38f}, {1, 1}},
        {{nan, 0}, Circle{1}, {1, 1}},
        {{0, -inf}, Circle{1}, {1, 1}},
        {{0, 0}, Box{2e9f, 1}, {1, 1}},
        {{0, 0}, Circle{nan}, {1, 1}},
        {{5e9f, 0}, Box{1, 1}, {1, 1}},
    };
    const StaticIndex index(statics);
    std::vector<std::uint32_t> got;
    index.query(1000, 1000, 1, 1, got);
    EXPECT_EQ(got, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // And the reason for the angles: such a box does push a body far away.
    const Body far = ball({1000, 1000}, {0, 0}, 0.5f);
    EXPECT_TRUE(push_out(statics[1], far).has_value());
}

// Runs the indexed depenetration against the plain one on every body.
void expect_same_pushes(const std::vector<StaticBody>& statics, const std::vector<Body>& bodies,
                        Pushed& pushed) {
    const StaticIndex index(statics);
    IndexedDepenetration d(statics, index);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Body want = depenetrate_all(statics, bodies[i]);
        const Body got = depenetrate_all(d, bodies[i]);
        EXPECT_SAME_BODY(got, want) << "body " << i << ": " << testbits::show(bodies[i]);
        if (moved(want, bodies[i])) {
            ++pushed.bodies;
            // A second pass moving it again shows a chain of pushes.
            Body once = bodies[i];
            for (const StaticBody& s : statics) {
                const Body next = depenetrate(s, once);
                if (moved(next, once)) {
                    once = next;
                    break;
                }
            }
            if (moved(want, once)) {
                ++pushed.twice;
            }
        }
    }
}

TEST(IndexedDepenetration, MatchesEveryStaticInTurn) {
    // Ordinary values, a few odd ones, many odd ones.
    for (const std::uint32_t oddness : {0u, 2u, 15u}) {
        SCOPED_TRACE("oddness " + std::to_string(oddness));
        SceneMaker make(31337u + oddness, oddness);
        Pushed pushed;
        for (const SceneKind& kind : level_kinds) {
            SCOPED_TRACE(kind.name);
            const int failures = failures_so_far();
            for (int world = 0; world < 500 && failures_so_far() == failures; ++world) {
                const Scene w = kind.build(make, 20 + make.below(60));
                SCOPED_TRACE("world " + std::to_string(world));
                expect_same_pushes(w.statics, w.bodies, pushed);
            }
        }
        EXPECT_GT(pushed.bodies, 10000);
        EXPECT_GT(pushed.twice, 1000);
    }
}

TEST(IndexedDepenetration, DegenerateRotatedBoxesPushFromAfar) {
    // A rotated box of no width (or one that rounds away at its coordinates)
    // and a box body of no size give a hull whose edges face one side: the
    // push-out holds in a half-plane, far outside any box about the shapes.
    const std::vector<Body> bodies = {
        crate({1000.5f - 50, 2000.25f + 3.69f}, {0, 0}, 0, 0),
        crate({-40, 7}, {1, 2}, -0.0f, 0),
        crate({1000.5f - 30, 2000.25f + 30}, {0, 0}, 0, 0),
    };
    const struct {
        const char* what;
        StaticBody s;
    } cases[] = {
        {"a point", {{1000.5f, 2000.25f}, RotatedBox{0, 0, 30}, {1, 1}}},
        {"a point at the origin", {{0, 0}, RotatedBox{-0.0f, 0, 0}, {1, 1}}},
        {"a sliver that rounds to a point",
         {{1000.5f, 2000.25f}, RotatedBox{1e-6f, 0, 17.3f}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Many ordinary tiles around, so that the index is used for real.
        std::vector<StaticBody> statics;
        for (int k = 0; k < 50; ++k) {
            statics.push_back({{static_cast<float>(k), 5000}, Box{1, 1}, {1, 1}});
        }
        statics.push_back(c.s);
        std::size_t far_pushes = 0;
        for (const Body& b : bodies) {
            if (push_out(c.s, b)) {
                ++far_pushes;
            }
        }
        EXPECT_GT(far_pushes, 0u);
        Pushed pushed;
        expect_same_pushes(statics, bodies, pushed);
    }
}

TEST(IndexedDepenetration, ThinRotatedBoxesFarFromTheOriginPushFromOutsideTheirBox) {
    // Only a few units in the last place of their coordinates thick: the
    // rounding of the hull turns an edge the wrong way, and a box body well
    // outside any box about the two shapes is pushed.
    const struct {
        StaticBody s;
        Body b;
    } cases[] = {
        {{{2104912.25f, -115209.32f}, RotatedBox{5.89730644f, 0.528667212f, 61.9679489f}, {1, 1}},
         crate({2104918.25f, -115216.758f}, {0, 1}, 0.00515514007f, 0)},
        {{{12.7729292f, 2374811.25f}, RotatedBox{109.9916f, 0.469071835f, 145.82515f}, {1, 1}},
         crate({-45.6338539f, 2374815.75f}, {0, 1}, 0.0061107846f, 0)},
        {{{-678.6651f, -393910.531f}, RotatedBox{7.69453192f, 0.064945206f, 153.697357f}, {1, 1}},
         crate({-682.336426f, -393911.938f}, {0, 1}, 0, 0)},
        {{{-2473.06763f, -383686.0f}, RotatedBox{56.5624771f, 0.0591344759f, 56.3633766f}, {1, 1}},
         crate({-2450.16528f, -383679.906f}, {0, 1}, 0.00808961969f, 0.0027677461f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testbits::show(c.b));
        ASSERT_TRUE(push_out(c.s, c.b).has_value());
        const boxes::Half sh = boxes::static_box_half(c.s);
        const boxes::Half bh = boxes::body_half_extents(c.b.shape);
        const double reach = boxes::grown(bh.x + bh.y);
        EXPECT_TRUE(std::fabs(static_cast<double>(c.b.pos.x - c.s.pos.x)) > sh.x + reach ||
                    std::fabs(static_cast<double>(c.b.pos.y - c.s.pos.y)) > sh.y + reach);
        std::vector<StaticBody> statics;
        for (int k = 0; k < 30; ++k) {
            statics.push_back(
                {{c.s.pos.x + static_cast<float>(k) * 50, c.s.pos.y + 200}, Box{1, 1}, {1, 1}});
        }
        statics.insert(statics.begin() + 7, c.s);
        Pushed pushed;
        expect_same_pushes(statics, {c.b}, pushed);
    }
}

TEST(IndexedDepenetration, APushIntoALaterStaticBodyIsFollowed) {
    // The body overlaps only the first static body of each case; its push
    // moves it into later ones, which must be tested from the new position.
    const Material m{0.5f, 0.5f};
    const struct {
        const char* what;
        std::vector<StaticBody> statics;
        Body body;
        std::size_t pushes;  // how many static bodies push it in turn
    } cases[] = {
        {"out of a box into a box beside it",
         {{{0, 0}, Box{2, 2}, m}, {{2.8f, 0}, Box{2, 2}, m}},
         crate({0.9f, 0}, {1, 0}, 1, 1),
         2},
        {"back and forth between three",
         {{{0, 0}, Box{2, 2}, m}, {{0, 2.2f}, Box{4, 1}, m}, {{0, 2.0f}, Box{6, 1}, m}},
         ball({0, 0.8f}, {0, 3}, 0.5f),
         3},
        {"out of a circle into a rotated box",
         {{{0, 0}, Circle{1}, m}, {{2.0f, 0}, RotatedBox{1, 3, 30}, m}},
         ball({0.6f, 0}, {2, 0}, 0.5f),
         2},
        {"out of a rotated box into a box, far from the origin",
         {{{1e5f, 1e5f}, RotatedBox{2, 2, 45}, m}, {{1e5f + 2.5f, 1e5f}, Box{2, 2}, m}},
         crate({1e5f + 0.5f, 1e5f}, {0, 0}, 1, 1),
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<StaticBody> statics = c.statics;
        for (int k = 0; k < 40; ++k) {
            // Far away tiles, before and after, to fill the index.
            statics.insert(
                statics.begin() + (k % 2 == 0 ? 0 : static_cast<std::ptrdiff_t>(statics.size())),
                {{-500.0f + static_cast<float>(k), -500}, Box{1, 1}, m});
        }
        // The chain happens: each of the case's static bodies moves the body.
        std::size_t pushes = 0;
        Body b = c.body;
        for (const StaticBody& s : statics) {
            const Body next = depenetrate(s, b);
            pushes += moved(next, b) ? 1u : 0u;
            b = next;
        }
        EXPECT_EQ(pushes, c.pushes);
        // Only the first of them overlaps the body where it starts.
        std::size_t overlapped = 0;
        for (const StaticBody& s : c.statics) {
            overlapped += push_out(s, c.body) ? 1u : 0u;
        }
        EXPECT_EQ(overlapped, 1u);
        Pushed pushed;
        expect_same_pushes(statics, {c.body}, pushed);
    }
}

TEST(IndexedDepenetration, UpdateListMatchesAllPairs) {
    // Whole steps on the same worlds, with enough bodies for the grid; two
    // steps each, the second from what the first left, of 1/60 mostly and
    // now and then a long one. The thin rotated boxes among them must be
    // swept wherever a box body is, too.
    const struct {
        std::uint32_t oddness;
        int worlds;
    } runs[] = {{0, 150}, {2, 75}, {10, 75}};
    for (const auto& run : runs) {
        SCOPED_TRACE("oddness " + std::to_string(run.oddness));
        expect_steps_match_all_pairs(5150u + run.oddness, run.worlds, 40, 2, {0.1f, 0.25f},
                                     {.kinds = level_kinds, .oddness = run.oddness});
    }
}

}  // namespace
