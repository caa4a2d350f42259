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

#include "physics/simulation/Bounds.h"
#include "tests/simulation/SimFixtures.h"
#include "tests/support/Draws.h"

using namespace simtest;

namespace {

const float inf = testbits::inf;
const float nan = testbits::nan;

// Random worlds from a fixed seed, the same on every platform.
class Maker : public testbits::Draws {
   public:
    explicit Maker(std::uint32_t seed) : Draws(seed) {}
    template <class T, std::size_t N>
    T pick(const T (&values)[N]) {
        return values[below(static_cast<std::uint32_t>(N))];
    }

    // Now and then a value that the index must leave to the plain tests or
    // must not be fooled by.
    float odd(float usual, std::uint32_t percent) {
        if (!chance(percent)) {
            return usual;
        }
        static const float odd_values[] = {
            nan,    inf,   -inf,   0.0f,  -0.0f,  1e-30f, -1e-30f,       1e30f,
            -1e30f, 1e10f, -1e10f, 3e38f, 1e-42f, -usual, usual * 1e-6f, usual * 1e4f};
        return pick(odd_values);
    }

    float angle() {
        static const float special[] = {0.0f,   -0.0f, 90.0f,   -90.0f, 45.0f, 180.0f, 270.0f,
                                        360.0f, 1e-4f, 89.999f, 1e7f,   -3e5f, 30.0f,  135.0f};
        return chance(40) ? pick(special) : uniform(-360.0f, 360.0f);
    }

    BodyShape body_shape(float size, std::uint32_t oddness) {
        if (chance(45)) {
            return Circle{odd(uniform(0.2f, 0.8f) * size, oddness)};
        }
        return Box{odd(uniform(0.3f, 1.6f) * size, oddness),
                   odd(uniform(0.3f, 1.6f) * size, oddness)};
    }

    Material material() { return {uniform(0.0f, 1.2f), uniform(0.0f, 1.2f)}; }

    Body body(Vec p, float size, std::uint32_t oddness) {
        return {{odd(p.x, oddness), odd(p.y, oddness)},
                {odd(uniform(-20, 20), oddness), odd(uniform(-20, 20), oddness)},
                body_shape(size, oddness),
                material()};
    }

    struct World {
        std::vector<StaticBody> statics;
        std::vector<Body> bodies;
    };

    // A level of tiles, rows of boxes with gaps, now and then a rotated box,
    // a circle or a thin plank among them and a floor under all; bodies are
    // dropped onto and into it. The level may lie far from the origin.
    World tiles(std::size_t n, std::uint32_t oddness) {
        static const float origins[] = {0.0f, 0.0f, 500.0f, -3e4f, 1e5f, 2.5e6f, -8e6f};
        const Vec o{pick(origins), pick(origins)};
        const float tile = chance(20) ? uniform(0.01f, 0.1f) : uniform(0.5f, 2.0f);
        const std::uint32_t cols = 4 + below(40);
        const std::uint32_t rows = 1 + below(6);
        World w;
        for (std::uint32_t r = 0; r < rows; ++r) {
            for (std::uint32_t c = 0; c < cols; ++c) {
                if (chance(15)) {
                    continue;
                }
                const Vec p{o.x + tile * static_cast<float>(c),
                            o.y + tile * 3.0f * static_cast<float>(r)};
                const float k = odd(tile, oddness);
                StaticShape shape = Box{k, k};
                const std::uint32_t what = below(100);
                if (what < 15) {
                    shape =
                        RotatedBox{odd(uniform(0.3f, 1.5f) * tile, oddness),
                                   odd(uniform(0.3f, 1.5f) * tile, oddness), odd(angle(), oddness)};
                } else if (what < 22) {
                    shape = Circle{odd(tile / 2, oddness)};
                } else if (what < 25 && thin_) {
                    shape = RotatedBox{chance(50) ? 0.0f : tile * 1e-5f, 4 * tile, angle()};
                }
                w.statics.push_back({{odd(p.x, oddness), odd(p.y, oddness)}, shape, material()});
            }
        }
        if (chance(50)) {
            const Vec p{o.x + tile * static_cast<float>(cols) / 2,
                        o.y + tile * 3.0f * static_cast<float>(rows)};
            w.statics.push_back({p, Box{tile * static_cast<float>(cols + 4), tile}, material()});
        }
        const float width = tile * static_cast<float>(cols);
        const float height = tile * 3.0f * static_cast<float>(rows);
        for (std::size_t k = 0; k < n; ++k) {
            const Vec p{o.x + uniform(-tile, width + tile), o.y + uniform(-tile, height + tile)};
            w.bodies.push_back(body(p, tile, oddness));
        }
        return w;
    }

    // Static bodies of every shape and size scattered over a patch, bodies
    // among them, some placed exactly at a contact distance (nudged by the
    // tolerance or a few units in the last place).
    World field(std::size_t n, std::uint32_t oddness) {
        static const float origins[] = {0.0f, 0.0f, -700.0f, 4e4f, -1e6f, 6e6f};
        const Vec o{pick(origins), pick(origins)};
        const float size = chance(15) ? uniform(0.001f, 0.05f) : uniform(0.3f, 3.0f);
        const float extent = size * uniform(2.0f, 10.0f);
        World w;
        const std::uint32_t m = 1 + below(80);
        for (std::uint32_t k = 0; k < m; ++k) {
            const Vec p{o.x + uniform(-extent, extent), o.y + uniform(-extent, extent)};
            StaticShape shape = Circle{odd(uniform(0.2f, 1.5f) * size, oddness)};
            const std::uint32_t what = below(10);
            if (what < 3) {
                shape = Box{odd(uniform(0.0f, 3.0f) * size, oddness),
                            odd(uniform(0.0f, 3.0f) * size, oddness)};
            } else if (what < 8) {
                const float t = thin_ && chance(20)
                                    ? pick({0.0f, -0.0f, size * 1e-6f, size * 1e-3f})
                                    : uniform(0.2f, 3.0f) * size;
                shape = RotatedBox{odd(uniform(0.0f, 3.0f) * size, oddness), chance(30) ? -t : t,
                                   odd(angle(), oddness)};
            }
            w.statics.push_back({{odd(p.x, oddness), odd(p.y, oddness)}, shape, material()});
        }
        static const float nudges[] = {0.0f, touch_eps, -touch_eps, 2 * touch_eps, 1e-6f, -1e-6f};
        for (std::size_t k = 0; k < n; ++k) {
            Body b = body({o.x + uniform(-extent, extent), o.y + uniform(-extent, extent)}, size,
                          oddness);
            const StaticBody& s = w.statics[below(m)];
            if (chance(40) && std::holds_alternative<Box>(s.shape)) {
                // Against a box's face or corner, at the sum of the half extents.
                const Box& sb = std::get<Box>(s.shape);
                const bounds::Half h = bounds::body_half_extents(b.shape);
                const float gx = std::fabs(sb.width) / 2 + static_cast<float>(h.x);
                const float gy = std::fabs(sb.height) / 2 + static_cast<float>(h.y);
                const float sx = chance(50) ? 1.0f : -1.0f;
                const float sy = chance(50) ? 1.0f : -1.0f;
                b.pos = {s.pos.x + sx * (gx - pick(nudges)),
                         s.pos.y + sy * (chance(50) ? uniform(-gy, gy) : gy - pick(nudges))};
            }
            w.bodies.push_back(b);
        }
        return w;
    }

    // Static bodies of sizes spread over seven orders of magnitude, so that
    // the index files them in several grids and keeps the largest on a list.
    World scales(std::size_t n, std::uint32_t oddness) {
        World w;
        const std::uint32_t m = 20 + below(300);
        for (std::uint32_t k = 0; k < m; ++k) {
            const float size = std::pow(10.0f, uniform(-3.0f, 4.0f));
            const Vec p{uniform(-1.0f, 1.0f) * size * 10, uniform(-1.0f, 1.0f) * size * 10};
            StaticShape shape = Box{odd(size, oddness), odd(size * uniform(0.2f, 2.0f), oddness)};
            if (chance(30)) {
                shape = Circle{odd(size, oddness)};
            } else if (chance(30)) {
                shape = RotatedBox{odd(size, oddness), size * uniform(0.2f, 2.0f), angle()};
            }
            w.statics.push_back({{odd(p.x, oddness), odd(p.y, oddness)}, shape, material()});
        }
        for (std::size_t k = 0; k < n; ++k) {
            const StaticBody& s = w.statics[below(m)];
            const float size = std::pow(10.0f, uniform(-3.0f, 4.0f));
            w.bodies.push_back(body(
                {s.pos.x + uniform(-size, size), s.pos.y + uniform(-size, size)}, size, oddness));
        }
        return w;
    }

    World world(std::size_t n, std::uint32_t oddness) {
        const std::uint32_t kind = below(5);
        return kind < 2 ? tiles(n, oddness) : kind < 4 ? field(n, oddness) : scales(n, oddness);
    }

   private:
    bool thin_ = true;
};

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
    Maker make(9001u);
    StaticIndex index;  // rebuilt again and again, as its buffers are reused
    std::vector<std::uint32_t> got;
    std::vector<std::uint32_t> want;
    for (int world = 0; world < 300; ++world) {
        const auto w = make.world(0, make.pick({0u, 2u, 10u}));
        index.build(w.statics);
        ASSERT_EQ(index.size(), w.statics.size());
        SCOPED_TRACE("world " + std::to_string(world));
        for (int q = 0; q < 50; ++q) {
            const StaticBody& near =
                w.statics[make.below(static_cast<std::uint32_t>(w.statics.size()))];
            const double x = static_cast<double>(make.odd(near.pos.x + make.uniform(-3, 3), 3));
            const double y = static_cast<double>(make.odd(near.pos.y + make.uniform(-3, 3), 3));
            const double hx = static_cast<double>(make.odd(make.uniform(0, 2), 3));
            const double hy = static_cast<double>(
                make.chance(50) ? static_cast<float>(hx) : make.odd(make.uniform(0, 2), 3));
            const std::size_t from = make.below(static_cast<std::uint32_t>(w.statics.size()) + 1);
            index.query(x, y, hx, hy, got, from);
            const bool all =
                !(bounds::tame(x) && bounds::tame(y) && bounds::tame(hx) && bounds::tame(hy));
            want.clear();
            for (std::size_t s = from; s < w.statics.size(); ++s) {
                if (all || index.wild(s) ||
                    (std::fabs(x - index.x(s)) <= hx + index.half_x(s) &&
                     std::fabs(y - index.y(s)) <= hy + index.half_y(s))) {
                    want.push_back(static_cast<std::uint32_t>(s));
                }
            }
            ASSERT_EQ(got, want) << "query " << q << " at (" << x << ", " << y << ") half (" << hx
                                 << ", " << hy << ") from " << from;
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
        Maker make(31337u + oddness);
        Pushed pushed;
        for (int world = 0; world < 1500; ++world) {
            const auto w = make.world(20 + make.below(60), oddness);
            SCOPED_TRACE("world " + std::to_string(world));
            expect_same_pushes(w.statics, w.bodies, pushed);
            if (HasFailure()) {
                return;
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
        const bounds::Half sh = bounds::static_box_half(c.s);
        const bounds::Half bh = bounds::body_half_extents(c.b.shape);
        const double reach = bounds::grown(bh.x + bh.y);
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
    // steps each, the second from what the first left. The thin rotated
    // boxes among them must be swept wherever a box body is, too.
    Maker make(5150u);
    for (int world = 0; world < 300; ++world) {
        const std::uint32_t oddness = make.pick({0u, 0u, 2u, 10u});
        const auto w = make.world(16 + make.below(40), oddness);
        SCOPED_TRACE("world " + std::to_string(world));
        std::vector<Body> got = w.bodies;
        std::vector<Body> want = w.bodies;
        for (int step = 0; step < 2; ++step) {
            got = update_list(1.0f / 60.0f, 9.81f, w.statics, got);
            want = update_list_all_pairs(1.0f / 60.0f, 9.81f, w.statics, want);
            EXPECT_SAME_BODIES(got, want);
        }
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
