// The grid must give exactly what testing all pairs gives: the same events in
// the same order, the same separated bodies and the same update steps, bit
// for bit, on random scenes of every sort (overlaps, resting stacks, fast
// bodies, rotated boxes, zero, negative, huge and tiny sizes, NaN and
// infinities), and on the separation chains where a pair comes to overlap
// only after an earlier pair has moved one of its bodies.
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/simulation/SimFixtures.h"

using namespace simtest;

namespace {

const float inf = testbits::inf;
const float nan = testbits::nan;

::testing::AssertionResult SameEvents(const char* ea, const char* eb, const std::vector<Event>& a,
                                      const std::vector<Event>& b) {
    using testbits::same;
    if (a.size() != b.size()) {
        return ::testing::AssertionFailure()
               << ea << " has " << a.size() << " events, " << eb << " " << b.size();
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        bool ok = a[k].index() == b[k].index();
        if (ok && a[k].index() == 0) {
            const auto& x = std::get<StaticEvent>(a[k]);
            const auto& y = std::get<StaticEvent>(b[k]);
            ok = x.i == y.i && same(x.hit.t, y.hit.t) && same(x.hit.normal.x, y.hit.normal.x) &&
                 same(x.hit.normal.y, y.hit.normal.y) && same(x.hit.pos.x, y.hit.pos.x) &&
                 same(x.hit.pos.y, y.hit.pos.y) && same(x.s.pos.x, y.s.pos.x) &&
                 same(x.s.pos.y, y.s.pos.y) && x.s.shape.index() == y.s.shape.index() &&
                 same(x.s.material.friction, y.s.material.friction) &&
                 same(x.s.material.bounce, y.s.material.bounce);
        } else if (ok) {
            const auto& x = std::get<PairEvent>(a[k]);
            const auto& y = std::get<PairEvent>(b[k]);
            ok = x.i == y.i && x.j == y.j && same(x.t, y.t) && same(x.normal.x, y.normal.x) &&
                 same(x.normal.y, y.normal.y);
        }
        if (!ok) {
            return ::testing::AssertionFailure() << ea << " and " << eb << " differ at event " << k;
        }
    }
    return ::testing::AssertionSuccess();
}

#define EXPECT_SAME_EVENTS(a, b) EXPECT_PRED_FORMAT2(SameEvents, a, b)

// Random scenes from a fixed seed. Floats are made from the raw 32-bit
// outputs, not by the library's distributions, so that every platform draws
// the same scenes.
class SceneMaker {
public:
    explicit SceneMaker(std::uint32_t seed) : gen_(seed) {}

    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(gen_() % n); }
    bool chance(std::uint32_t percent) { return below(100) < percent; }
    float uniform(float lo, float hi) {
        const double u = static_cast<double>(gen_() >> 8) / 16777216.0;
        return static_cast<float>(lo + (hi - lo) * u);
    }

    // Mostly an ordinary value; now and then one that the grid must leave to
    // the all-pairs tests or must not be fooled by.
    float odd(float usual) {
        if (!chance(3)) {
            return usual;
        }
        static const float odd_values[] = {nan,   inf,   -inf,   0.0f,  -0.0f, 1e-30f, -1e-30f,
                                           1e30f, -1e30f, 1e10f, -1e10f, 3e38f, 1e-42f};
        return odd_values[below(std::size(odd_values))];
    }

    BodyShape body_shape(float size) {
        const float s = odd(uniform(0.2f, 1.0f) * size);
        if (chance(50)) {
            return Circle{chance(5) ? -s : s};
        }
        return Box{odd(uniform(0.3f, 2.0f) * size), chance(5) ? -s : s};
    }

    StaticShape static_shape(float size) {
        switch (below(3)) {
            case 0:
                return Circle{odd(uniform(0.2f, 2.0f) * size)};
            case 1:
                return Box{odd(uniform(0.2f, 4.0f) * size), odd(uniform(0.2f, 4.0f) * size)};
            default:
                return RotatedBox{odd(uniform(0.2f, 4.0f) * size), odd(uniform(0.2f, 4.0f) * size),
                                  odd(chance(10) ? uniform(-1e7f, 1e7f) : uniform(-180, 180))};
        }
    }

    Material material() { return {odd(uniform(0, 1.2f)), odd(uniform(0, 1.2f))}; }

    struct Scene {
        std::vector<StaticBody> statics;
        std::vector<Body> bodies;
    };

    // One of several kinds of world, with n bodies.
    Scene scene(std::size_t n) {
        Scene sc;
        const std::uint32_t kind = below(5);
        const float size = chance(10) ? uniform(0.001f, 0.05f) : uniform(0.3f, 2.0f);
        if (kind == 0) {
            // A resting stack on a floor between walls, with small gaps.
            sc.statics = {{{0, 10}, Box{40, 2}, material()},
                          {{-11, -20}, Box{2, 60}, material()},
                          {{11, -20}, Box{2, 60}, material()}};
            for (std::size_t k = 0; k < n; ++k) {
                const float col = static_cast<float>(k % 9);
                const float row = static_cast<float>(k / 9);
                const Vec p{-9 + 2.05f * col + uniform(-0.02f, 0.02f),
                            8.0f - 2.02f * row + uniform(-0.02f, 0.02f)};
                const Vec v{uniform(-0.2f, 0.2f), uniform(0.0f, 0.4f)};
                const BodyShape shape = chance(50) ? BodyShape{Circle{1.0f}} : BodyShape{Box{2, 2}};
                sc.bodies.push_back({p, v, shape, material()});
            }
        } else if (kind == 1) {
            // Bodies exactly or nearly touching on a lattice: the float tests
            // decide by the last bit, so the boxes' margins must hold.
            const float r = uniform(0.1f, 2.0f);
            static const float nudges[] = {0.0f, touch_eps, -touch_eps, 1e-7f, -1e-7f,
                                           2 * touch_eps};
            for (std::size_t k = 0; k < n; ++k) {
                const float step = 2 * r + nudges[below(std::size(nudges))];
                const Vec p{step * static_cast<float>(k % 7), step * static_cast<float>(k / 7)};
                const Vec v = chance(50) ? Vec{0, 0} : Vec{uniform(-1, 1), uniform(-1, 1)};
                sc.bodies.push_back({p, v, chance(70) ? BodyShape{Circle{r}} : Box{2 * r, 2 * r},
                                     material()});
            }
            sc.statics.push_back({{0, -r - 2 * r}, Box{100, 2 * r}, material()});
            sc.statics.push_back({{-3 * r, 0}, Circle{r}, material()});
        } else {
            // A cloud: dense (overlaps), spread out, or fast; a floor wider
            // than many cells and some small or turned static bodies.
            const float extent = kind == 2 ? uniform(1, 4) * size * std::sqrt(static_cast<float>(n))
                                           : uniform(5, 40) * size * std::sqrt(static_cast<float>(n));
            const float speed = kind == 4 ? uniform(10, 2000) : uniform(0, 3);
            for (std::size_t k = 0; k < n; ++k) {
                const Vec p{odd(uniform(-extent, extent)), odd(uniform(-extent, extent))};
                const float fast = chance(10) ? 50.0f : 1.0f;
                const Vec v{odd(uniform(-speed, speed) * fast), odd(uniform(-speed, speed) * fast)};
                sc.bodies.push_back({p, v, body_shape(size), material()});
            }
            sc.statics.push_back({{0, extent + 1}, Box{odd(1000 * extent), 2}, material()});
            const std::uint32_t more = below(8);
            for (std::uint32_t k = 0; k < more; ++k) {
                sc.statics.push_back({{odd(uniform(-extent, extent)), odd(uniform(-extent, extent))},
                                      static_shape(size * (chance(20) ? 20.0f : 1.0f)),
                                      material()});
            }
        }
        return sc;
    }

private:
    std::mt19937 gen_;
};

const float spans[] = {1.0f / 60.0f, same_time, 0.0f, -0.5f, 3.0f, 1e6f, nan, inf};

TEST(BroadPhase, EventsMatchAllPairs) {
    SceneMaker make(20240611u);
    std::vector<Event> got;
    for (int scene = 0; scene < 3000; ++scene) {
        const auto sc = make.scene(make.below(60));
        const float span = spans[make.below(std::size(spans))];
        SCOPED_TRACE("scene " + std::to_string(scene) + ", span " + testbits::show(span));
        EventSearch grid(sc.statics, 0);  // the grid for every size, down to no body at all
        grid.events(span, sc.bodies, got);
        EXPECT_SAME_EVENTS(got, events_all_pairs(span, sc.statics, sc.bodies));
        if (HasFailure()) {
            return;
        }
    }
}

TEST(BroadPhase, SeparationMatchesAllPairs) {
    SceneMaker make(777u);
    BroadPhase grid(0);
    for (int scene = 0; scene < 3000; ++scene) {
        auto sc = make.scene(make.below(60));
        SCOPED_TRACE("scene " + std::to_string(scene));
        std::vector<Body> want = sc.bodies;
        for (int round = 0; round < 3; ++round) {
            grid.separate_objects(sc.bodies);
            want = separate_objects_all_pairs(want);
            EXPECT_SAME_BODIES(sc.bodies, want);
        }
        if (HasFailure()) {
            return;
        }
    }
}

TEST(BroadPhase, UpdateListMatchesAllPairs) {
    // From 16 bodies up, where update_list uses the grid; two steps each, the
    // second starting from what the first left.
    SceneMaker make(4242u);
    for (int scene = 0; scene < 400; ++scene) {
        const auto sc = make.scene(16 + make.below(30));
        const float dt = make.chance(90) ? 1.0f / 60.0f : spans[make.below(std::size(spans))];
        SCOPED_TRACE("scene " + std::to_string(scene) + ", dt " + testbits::show(dt));
        std::vector<Body> got = sc.bodies;
        std::vector<Body> want = sc.bodies;
        for (int step = 0; step < 2; ++step) {
            got = update_list(dt, 9.81f, sc.statics, got);
            want = update_list_all_pairs(dt, 9.81f, sc.statics, want);
            EXPECT_SAME_BODIES(got, want);
        }
        if (HasFailure()) {
            return;
        }
    }
}

TEST(BroadPhase, SeparationFollowsTheMovesOfEarlierPairs) {
    // Body 0 overlaps body 1, whose push moves body 0 into bodies that it did
    // not overlap at the start of the pass; those pairs must be separated too.
    // With heavy bodies 1 the push is long, longer than the grid's slack, so
    // body 0's candidates must be gathered again mid-row.
    const struct {
        const char* what;
        std::vector<Body> bodies;
    } cases[] = {
        {"pushed into a later body",
         {ball({0, 0}, {0, 0}, 1), ball({-1.5f, 0}, {0, 0}, 1), ball({2.2f, 0}, {0, 0}, 1)}},
        {"pushed across several cells",
         {ball({0, 0}, {0, 0}, 0.5f), ball({-0.1f, 0}, {0, 0}, 5.0f),
          ball({5.6f, 0}, {0, 0}, 0.5f), ball({3.0f, 3.0f}, {0, 0}, 0.5f)}},
        {"a box pushed out sideways",
         {crate({0, 0}, {0, 0}, 1, 1), crate({-0.8f, 0.1f}, {3, 0}, 4, 4),
          crate({2.5f, 0.1f}, {0, 0}, 1, 1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Enough filler bodies far away that the grid is built at any threshold.
        std::vector<Body> bodies = c.bodies;
        for (int k = 0; k < 20; ++k) {
            bodies.push_back(ball({100.0f + 3.0f * static_cast<float>(k), 50}, {0, 0}, 0.5f));
        }
        std::vector<Body> got = bodies;
        BroadPhase grid(0);
        grid.separate_objects(got);
        const std::vector<Body> want = separate_objects_all_pairs(bodies);
        EXPECT_SAME_BODIES(got, want);
        // The chain happened: the last body of the case was moved.
        const std::size_t last = c.bodies.size() - 1;
        EXPECT_FALSE(testbits::same(want[last].pos.x, bodies[last].pos.x) &&
                     testbits::same(want[last].pos.y, bodies[last].pos.y));
    }
}

TEST(BroadPhase, SeparationFindsABigBodyBroughtBackIntoRange) {
    // Two huge bodies throw every other body beyond the grid's range in the
    // first rounds; in the next, their first pushes bring the bodies back,
    // among them one large enough to be kept out of the grid. Later rows must
    // still find it.
    std::vector<Body> bodies = {
        ball({21.25f, 21.25f}, {21.25f, 21.25f}, -2.9241439e16f, {6.0f, 5.75f}),
        ball({24.5f, 0.0f}, {21.25f, 22.0f}, -2.9241439e16f, {16.5f, -6.910521e12f}),
        ball({8.25f, 12.0f}, {16.25f, 28.0f}, 0.5f),
        crate({13.5f, 19.25f}, {21.0f, 12.0f}, 1.5f, 0.25f),
    };
    for (int k = 0; k < 13; ++k) {
        bodies.push_back(crate({21.25f, 21.25f}, {21.25f, 21.25f}, 0.25f, 0.25f));
    }
    BroadPhase grid(0);
    std::vector<Body> got = bodies;
    std::vector<Body> want = bodies;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        grid.separate_objects(got);
        want = separate_objects_all_pairs(want);
        EXPECT_SAME_BODIES(got, want);
    }
}

}  // namespace
