// Applying events to a list, and pushing bodies out of static bodies.
#include <vector>

#include "tests/simulation/SimFixtures.h"

using namespace simtest;
const float NaN = testbits::nan;

namespace {

// Takes the body by value, so light and heavy themselves keep their velocities and can serve as
// input and as the base of the expected list.
Body with_vel(Body b, Vec v) {
    b.vel = v;
    return b;
}

TEST(Resolve, AppliesTheEventToTheBodiesItNames) {
    const Body b0 = ball({-5, 0}, {1, 2});
    const Body b1 = ball({0, 8}, {3, 16});
    const Body light = crate({0, 0}, {4, 0}, 1, 1, {1.0f, 1.0f});
    // With mass going by area the crates weigh 1 and 4, so the total momentum is 4 - 4 = 0. They
    // close at 5 and part at 2.5, half of it, which gives -2 and 0.5: again -2 + 2 = 0.
    const Body heavy = crate({1.5f, 0}, {-1, 0}, 2, 2, {1.0f, 0.5f});
    const std::vector<Body> three = {b0, b1, b0};
    const std::vector<Body> boxes = {light, b1, heavy};
    // The position comes from the hit, not from flying the body: b1 moving at 16 for 0.25 would
    // reach y = 12, yet 8.5 is expected.
    const Hit floor_hit{0.25f, {0, -1}, {0, 8.5f}};
    Body b1_bounced = b1;
    b1_bounced.pos = {0, 8.5f};
    b1_bounced.vel = {3, -8};
    const struct {
        const char* what;
        Event e;
        std::vector<Body> bodies;
        std::vector<Body> want;
    } cases[] = {
        {"static event: placed at the contact and bounced",
         StaticEvent{1, floor_hit, floor_box()},
         three,
         {b0, b1_bounced, b0}},
        {"the event's time is not read",
         StaticEvent{1, {NaN, {0, -1}, {0, 8.5f}}, floor_box()},
         three,
         {b0, b1_bounced, b0}},
        {"static event index -1", StaticEvent{-1, floor_hit, floor_box()}, three, three},
        {"static event index past the end", StaticEvent{3, floor_hit, floor_box()}, three, three},
        {"static event on no bodies", StaticEvent{0, floor_hit, floor_box()}, {}, {}},
        {"pair event 0 2",
         PairEvent{0, 2, 0.1f, {-1, 0}},
         boxes,
         {with_vel(light, {-2, 0}), b1, with_vel(heavy, {0.5f, 0})}},
        // Nothing is written, not even the body that exists.
        {"pair event with the second index past the end", PairEvent{1, 3, 0.1f, {-1, 0}}, boxes,
         boxes},
        {"pair event with a negative first index", PairEvent{-1, 2, 0.1f, {-1, 0}}, boxes, boxes},
        {"pair event naming one body twice", PairEvent{1, 1, 0.1f, {0, -1}}, three, three},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole list is compared, so a write to a body the event does not name fails too.
        EXPECT_SAME_BODIES(resolve(c.e, c.bodies), c.want);
    }
}

TEST(Depenetrate, PushesOutAndBouncesOffTheStaticBody) {
    const StaticBody post{{0, 0}, Circle{1}, {0.5f, 0.8f}};
    // The bounce factors multiply: 0.8 * 0.5 = 0.4 turns the speed of 10 into 4. The smaller of
    // the two would give 5.
    const Material m{1.0f, 0.5f};
    const struct {
        const char* what;
        Body b;
        Body want;
    } cases[] = {
        {"moving in: bounced", ball({1.5f, 0}, {-10, 0}, 1, m), ball({2, 0}, {4, 0}, 1, m)},
        {"moving out: only moved", ball({1.5f, 0}, {10, 0}, 1, m), ball({2, 0}, {10, 0}, 1, m)},
        {"not overlapping", ball({2.5f, 0}, {-10, 0}, 1, m), ball({2.5f, 0}, {-10, 0}, 1, m)},
        {"overlap within touch_eps", ball({1.9995f, 0}, {-10, 0}, 1, m),
         ball({1.9995f, 0}, {-10, 0}, 1, m)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_SAME_BODY(depenetrate(post, c.b), c.want);
    }
}

// Each static body gets one turn, with no second pass, so the ball may end up overlapping one
// handled earlier: at 9.5 it is in the floor, at 8.5 in the block.
TEST(Depenetrate, AllStaticsOnceInListOrder) {
    // A 2 x 2 block standing in the floor: pushed up out of the floor the ball
    // lands in the block, and the block pushes it back down into the floor.
    const StaticBody block{{0, 8}, Box{2, 2}, {1.0f, 1.0f}};
    // The lower edge is at 9.3, so 0.3 deep in the floor. A speed of 2 into the floor is stopped
    // rather than bounced, unlike the 16 in the resolve test.
    const Body b = ball({0, 8.8f}, {0, 2});
    const struct {
        const char* what;
        std::vector<StaticBody> statics;
        Body want;
    } cases[] = {
        {"floor, then block", {floor_box(), block}, ball({0, 9.5f}, {0, 0})},
        {"block, then floor", {block, floor_box()}, ball({0, 8.5f}, {0, 0})},
        {"no statics", {}, b},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_SAME_BODY(depenetrate_all(c.statics, b), c.want);
    }
}

}  // namespace
