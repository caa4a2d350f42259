// The grid must give exactly what testing all pairs gives: the same events in
// the same order and the same update steps, bit for bit, on random scenes of
// every sort (overlaps, resting stacks, fast bodies, rotated boxes, zero,
// negative, huge and tiny sizes, NaN and infinities).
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

TEST(BroadPhase, UpdateListMatchesAllPairs) {
    // Two steps each, on scenes of 16 to 45 bodies.
    expect_steps_match_all_pairs(4242u, 400, 30, 2, {std::begin(spans), std::end(spans)});
}

}  // namespace
