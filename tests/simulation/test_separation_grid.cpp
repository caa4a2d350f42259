// The separation grid must give exactly what the all-pairs pass gives, bit
// for bit: on random scenes of every sort (overlaps, resting stacks, fast
// bodies, zero, negative, huge and tiny sizes, NaN and infinities), on the
// chains where a pair comes to overlap only after an earlier pair has moved
// one of its bodies, and over the rounds of a step, where a pass skips the
// pairs that the pass before found apart and whose bodies have not moved.
#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "tests/simulation/RandomScenes.h"
#include "tests/simulation/SimFixtures.h"

using namespace simtest;

namespace {

// Far-off bodies that make the list long enough for the grid and its moved
// bodies few enough for the marking of quiet rows.
std::vector<Body> with_fillers(std::vector<Body> bodies) {
    for (int k = 0; k < 30; ++k) {
        bodies.push_back(ball({100.0f + 3.0f * static_cast<float>(k), 50}, {0, 0}, 0.5f));
    }
    return bodies;
}

TEST(SeparationGrid, SeparationMatchesAllPairs) {
    SceneMaker make(777u);
    SeparationGrid grid(0);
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

TEST(SeparationGrid, SeparationFollowsTheMovesOfEarlierPairs) {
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
         {ball({0, 0}, {0, 0}, 0.5f), ball({-0.1f, 0}, {0, 0}, 5.0f), ball({5.6f, 0}, {0, 0}, 0.5f),
          ball({3.0f, 3.0f}, {0, 0}, 0.5f)}},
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
        SeparationGrid grid(0);
        grid.separate_objects(got);
        const std::vector<Body> want = separate_objects_all_pairs(bodies);
        EXPECT_SAME_BODIES(got, want);
        // The chain happened: the last body of the case was moved.
        const std::size_t last = c.bodies.size() - 1;
        EXPECT_FALSE(testbits::same(want[last].pos.x, bodies[last].pos.x) &&
                     testbits::same(want[last].pos.y, bodies[last].pos.y));
    }
}

TEST(SeparationGrid, SeparationFindsABigBodyBroughtBackIntoRange) {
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
    SeparationGrid grid(0);
    std::vector<Body> got = bodies;
    std::vector<Body> want = bodies;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        grid.separate_objects(got);
        want = separate_objects_all_pairs(want);
        EXPECT_SAME_BODIES(got, want);
    }
}

TEST(SeparationGrid, RoundsCarryOnlyWhatDidNotChange) {
    // One grid over the rounds of a step, each pass against the all-pairs
    // pass on the same list; between passes the list changes as each row
    // says, so that the pass after must test again exactly the pairs with a
    // body whose bits changed.
    using Change = void (*)(std::vector<Body>&, SceneMaker&);
    const struct {
        const char* what;
        Change change;
    } changes[] = {
        {"nothing", [](std::vector<Body>&, SceneMaker&) {}},
        {"pushed out of a floor through the middle",
         [](std::vector<Body>& bodies, SceneMaker&) {
             const std::vector<StaticBody> floor = {{{0, 0}, Box{1000, 4}, {0.5f, 0.5f}}};
             for (Body& b : bodies) {
                 b = depenetrate_all(floor, b);
             }
         }},
        {"one coordinate a unit in the last place further",
         [](std::vector<Body>& bodies, SceneMaker& make) {
             Body& b = bodies[make.below(static_cast<std::uint32_t>(bodies.size()))];
             b.pos.x = std::nextafter(b.pos.x, std::numeric_limits<float>::infinity());
         }},
        {"a coordinate set to 0.0 or -0.0, every zero y of the other sign",
         [](std::vector<Body>& bodies, SceneMaker& make) {
             Body& b = bodies[make.below(static_cast<std::uint32_t>(bodies.size()))];
             b.pos.x = std::signbit(b.pos.x) ? 0.0f : -0.0f;
             for (Body& o : bodies) {
                 if (o.pos.y == 0.0f) {
                     o.pos.y = -o.pos.y;
                 }
             }
         }},
        {"a coordinate NaN or infinite, and back",
         [](std::vector<Body>& bodies, SceneMaker& make) {
             Body& b = bodies[make.below(static_cast<std::uint32_t>(bodies.size()))];
             b.pos.y = make.chance(50) ? testbits::nan : testbits::inf;
             Body& c = bodies[make.below(static_cast<std::uint32_t>(bodies.size()))];
             if (!std::isfinite(c.pos.x)) {
                 c.pos.x = 1.0f;
             }
         }},
        {"velocities only",
         [](std::vector<Body>& bodies, SceneMaker& make) {
             for (Body& b : bodies) {
                 b.vel = {make.uniform(-5, 5), make.uniform(-5, 5)};
             }
         }},
        {"a shape changed",
         [](std::vector<Body>& bodies, SceneMaker& make) {
             Body& b = bodies[make.below(static_cast<std::uint32_t>(bodies.size()))];
             b.shape = Circle{make.uniform(0.5f, 3.0f)};
         }},
    };
    for (const auto& ch : changes) {
        SCOPED_TRACE(ch.what);
        SceneMaker make(2026u);
        SeparationGrid grid(0);
        for (int scene = 0; scene < 400; ++scene) {
            SCOPED_TRACE("scene " + std::to_string(scene));
            std::vector<Body> bodies = make.scene(2 + make.below(60)).bodies;
            for (int round = 0; round < 4; ++round) {
                const std::vector<Body> want = separate_objects_all_pairs(bodies);
                grid.separate_objects(bodies);
                EXPECT_SAME_BODIES(bodies, want) << "round " << round;
                ch.change(bodies, make);
            }
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST(SeparationGrid, RetestsAPairWhoseBodyMovedAfterItsTest) {
    // Pairs that the first pass found apart and that overlap in the second
    // only because one body moved after the pair's test, by a later pair of
    // the first pass, between the passes, or by an earlier pair of the
    // second. The one body that moves in the second pass only through that
    // pair shows that it was tested.
    using Between = void (*)(std::vector<Body>&);
    const struct {
        const char* what;
        std::vector<Body> bodies;
        Between between;
        std::size_t shows;
    } cases[] = {
        {"second body pushed into the first by its own row",
         {ball({0, 0}, {0, 0}, 1), ball({2.5f, 0}, {0, 0}, 1), ball({4.0f, 0}, {0, 0}, 2)},
         [](std::vector<Body>&) {},
         0},
        {"first body pushed back into a pair it tested before",
         {ball({0, 0}, {0, 0}, 1), ball({-2.5f, 0}, {0, 0}, 1), ball({1.0f, 0}, {0, 0}, 2)},
         [](std::vector<Body>&) {},
         1},
        {"second body pushed by an earlier pair of the second pass",
         {ball({-3.0f, 0}, {0, 0}, 1), ball({0, 0}, {0, 0}, 1), ball({2.5f, 0}, {0, 0}, 1)},
         [](std::vector<Body>& bodies) {
             bodies[0].pos = {3.3f, 0};
         },
         1},
        {"second body moved between the passes",
         {ball({0, 0}, {0, 0}, 1), ball({2.5f, 0}, {0, 0}, 1), ball({9.0f, 0}, {0, 0}, 1)},
         [](std::vector<Body>& bodies) {
             bodies[1].pos = {1.5f, 0};
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Body> bodies = with_fillers(c.bodies);
        SeparationGrid grid(0);
        grid.separate_objects(bodies);
        EXPECT_SAME_BODIES(bodies, separate_objects_all_pairs(with_fillers(c.bodies)));
        c.between(bodies);
        const Vec before = bodies[c.shows].pos;
        const std::vector<Body> want = separate_objects_all_pairs(bodies);
        grid.separate_objects(bodies);
        EXPECT_SAME_BODIES(bodies, want);
        EXPECT_FALSE(testbits::same(want[c.shows].pos, before));
    }
}

TEST(SeparationGrid, PushesOfCopiesOfAWildBodyMatchAllPairs) {
    // A crowd of copies of one wild body (a NaN or infinite coordinate, or a
    // huge size), every third copy a unit in the last place apart in one
    // field, or a zero or NaN of the other sign: a push carried from one pair
    // to the next must be one of the very same bits.
    using Change = void (*)(Body&);
    const struct {
        const char* what;
        Change change;
    } changes[] = {
        {"position",
         [](Body& b) { b.pos.x = std::isnan(b.pos.x) ? -b.pos.x : std::nextafter(b.pos.x, 0.0f); }},
        {"velocity", [](Body& b) { b.vel.x = std::nextafter(b.vel.x, 0.0f); }},
        {"a zero velocity", [](Body& b) { b.vel.y = -b.vel.y; }},
        {"size",
         [](Body& b) {
             if (auto* c = std::get_if<Circle>(&b.shape)) {
                 c->radius = std::nextafter(c->radius, 0.0f);
             } else {
                 std::get<Box>(b.shape).width = std::nextafter(std::get<Box>(b.shape).width, 0.0f);
             }
         }},
        {"friction",
         [](Body& b) { b.material.friction = std::nextafter(b.material.friction, 0.0f); }},
        {"bounce", [](Body& b) { b.material.bounce = std::nextafter(b.material.bounce, 0.0f); }},
    };
    const Body wild[] = {
        ball({testbits::nan, testbits::nan}, {3, 0}, 0.5f, {0.5f, 0.3f}),
        crate({testbits::nan, 2}, {-2, 0}, 1, 2, {0.7f, 0.6f}),
        ball({testbits::inf, 1}, {1, 0}, 0.5f, {0.5f, 0.3f}),
        ball({1, 2}, {4, 0}, 1e30f, {0.5f, 0.9f}),
        crate({-1, 0}, {2, 0}, 3e30f, 1, {0.2f, 0.3f}),
    };
    for (const auto& ch : changes) {
        SCOPED_TRACE(ch.what);
        for (const Body& w : wild) {
            SCOPED_TRACE(testing::PrintToString(w.pos.x) + " " + testing::PrintToString(w.pos.y));
            std::vector<Body> bodies;
            for (int k = 0; k < 30; ++k) {
                bodies.push_back(w);
                if (k % 3 == 2) {
                    ch.change(bodies.back());
                }
            }
            bodies = with_fillers(bodies);
            SeparationGrid grid(0);
            for (int round = 0; round < 3; ++round) {
                const std::vector<Body> want = separate_objects_all_pairs(bodies);
                grid.separate_objects(bodies);
                EXPECT_SAME_BODIES(bodies, want) << "round " << round;
            }
        }
    }
}

TEST(SeparationGrid, StepsOfADenseCrowdMatchAllPairs) {
    // A chute packed denser than its bodies fit, at speeds up to 30: every
    // round separates and depenetrates, with skips in both.
    SceneMaker make(60u);
    const std::vector<StaticBody> chute = {{{0, 11}, Box{12, 2}, {0.6f, 0.2f}},
                                           {{-6, -10}, Box{2, 44}, {0.6f, 0.2f}},
                                           {{6, -10}, Box{2, 44}, {0.6f, 0.2f}}};
    std::vector<Body> bodies;
    for (int k = 0; k < 80; ++k) {
        const Vec p{make.uniform(-4.5f, 4.5f), make.uniform(0, 9)};
        const Vec v{make.uniform(-30, 30), make.uniform(-30, 30)};
        const float size = make.uniform(0.3f, 1.5f);
        bodies.push_back(k % 2 == 0 ? ball(p, v, size)
                                    : crate(p, v, 2 * size, 2 * make.uniform(0.3f, 1.5f)));
    }
    std::vector<Body> want = bodies;
    for (int step = 0; step < 20; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        bodies = update_list(1.0f / 60.0f, 9.81f, chute, bodies);
        want = update_list_all_pairs(1.0f / 60.0f, 9.81f, chute, want);
        EXPECT_SAME_BODIES(bodies, want);
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
