// The grid must give exactly what testing all pairs gives: the same events in
// the same order, the same separated bodies and the same update steps, bit
// for bit, on random scenes of every sort (overlaps, resting stacks, fast
// bodies, rotated boxes, zero, negative, huge and tiny sizes, NaN and
// infinities), and on the separation chains where a pair comes to overlap
// only after an earlier pair has moved one of its bodies.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/simulation/RandomScenes.h"
#include "tests/simulation/SimFixtures.h"

using namespace simtest;

namespace {

const float inf = testbits::inf;
const float nan = testbits::nan;

const float spans[] = {1.0f / 60.0f, same_time, 0.0f, -0.5f, 3.0f, 1e6f, nan, inf};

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
    // Two steps each, on scenes of 16 to 45 bodies.
    expect_steps_match_all_pairs(4242u, 400, 30, 2, {std::begin(spans), std::end(spans)});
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
