// Finding the events of a span: order, the span's end, the approach speed,
// and the tie-breaks of earliest.
#include <cmath>
#include <vector>

#include "tests/simulation/SimFixtures.h"

using namespace simtest;
const float NaN = testbits::nan;

namespace {

// A wall whose left face is the line x = 9.
const StaticBody wall{{10, 0}, Box{2, 40}, {1.0f, 1.0f}};

// A ball of radius 0.5 falling onto the floor at speed 16: it touches the line
// y = 9 after 1/32.
const Body faller = ball({0, 8}, {0, 16});

TEST(Events, StaticEventsByBodyThenStaticThenPairs) {
    const std::vector<Body> bodies = {
        ball({8, 8}, {8, 8}),   // into the corner of floor and wall
        ball({0, 8}, {1, 8}),   // onto the floor, and towards body 2
        ball({3, 8}, {-1, 8}),  // onto the floor, and towards body 1
    };
    const struct {
        const char* what;
        std::vector<StaticBody> statics;
    } orders[] = {{"floor first", {floor_box(), wall}}, {"wall first", {wall, floor_box()}}};
    for (const auto& o : orders) {
        SCOPED_TRACE(o.what);
        const StaticBody& s0 = o.statics[0];
        const StaticBody& s1 = o.statics[1];
        const std::vector<Event> evs = events(2.0f, o.statics, bodies);
        ASSERT_EQ(evs.size(), 5u);
        const std::int64_t want_i[] = {0, 0, 1, 2};
        const StaticBody want_s[] = {s0, s1, floor_box(), floor_box()};
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const auto* se = std::get_if<StaticEvent>(&evs[k]);
            ASSERT_NE(se, nullptr);
            EXPECT_EQ(se->i, want_i[k]);
            EXPECT_SAME_VEC(se->s.pos, want_s[k].pos);
            // The hit is the sweep's, unchanged.
            const auto hit = sweep(want_s[k], bodies[static_cast<std::size_t>(want_i[k])]);
            ASSERT_TRUE(hit);
            EXPECT_SAME_FLOAT(se->hit.t, hit->t);
            EXPECT_SAME_VEC(se->hit.normal, hit->normal);
            EXPECT_SAME_VEC(se->hit.pos, hit->pos);
        }
        const auto* pe = std::get_if<PairEvent>(&evs[4]);
        ASSERT_NE(pe, nullptr);
        EXPECT_EQ(pe->i, 1);
        EXPECT_EQ(pe->j, 2);
        EXPECT_SAME_FLOAT(pe->t, 1.0f);
        EXPECT_SAME_VEC(pe->normal, (Vec{-1, 0}));
    }
}

TEST(Events, SpanEndIsIncluded) {
    const std::vector<StaticBody> statics = {floor_box()};
    const std::vector<Body> bodies = {faller};
    const std::vector<Event> at_end = events(0.03125f, statics, bodies);
    ASSERT_EQ(at_end.size(), 1u);
    EXPECT_SAME_FLOAT(event_time(at_end[0]), 0.03125f);
    EXPECT_SAME_VEC(std::get<StaticEvent>(at_end[0]).hit.pos, (Vec{0, 8.5f}));
    EXPECT_TRUE(events(std::nextafter(0.03125f, 0.0f), statics, bodies).empty());
    EXPECT_TRUE(events(NaN, statics, bodies).empty());
    EXPECT_TRUE(events(0.0f, statics, bodies).empty());
}

TEST(Events, ApproachMustBeFasterThanMinApproach) {
    const std::vector<StaticBody> statics = {floor_box()};
    const float just_faster = std::nextafter(min_approach, 1.0f);
    const struct {
        const char* what;
        std::vector<Body> bodies;
        std::size_t want;
    } cases[] = {
        // Resting on the floor: the contact is found at time 0.
        {"resting, sinking at exactly min_approach", {ball({0, 8.5f}, {0, min_approach})}, 0},
        {"resting, sinking a little faster", {ball({0, 8.5f}, {0, just_faster})}, 1},
        {"at rest", {ball({0, 8.5f}, {0, 0})}, 0},
        {"pair closing at exactly min_approach",
         {ball({20, 0}, {min_approach, 0}), ball({21, 0}, {0, 0})},
         0},
        {"pair closing a little faster",
         {ball({20, 0}, {just_faster, 0}), ball({21, 0}, {0, 0})},
         1},
        // Bodies are told apart by index, equal values or not.
        {"two equal bodies moving together", {ball({20, 0}, {3, 0}), ball({20, 0}, {3, 0})}, 0},
        {"no bodies", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Event> evs = events(1.0f, statics, c.bodies);
        ASSERT_EQ(evs.size(), c.want);
        for (const Event& e : evs) {
            EXPECT_SAME_FLOAT(event_time(e), 0.0f);
        }
    }
}

Event at(std::int64_t i, float t) { return StaticEvent{i, Hit{t, {0, -1}, {0, 0}}, floor_box()}; }
Event pair_at(std::int64_t i, std::int64_t j, float t) { return PairEvent{i, j, t, {1, 0}}; }

// Which event of the list earliest picks, by position in the list.
TEST(Earliest, StrictlyEarlierReplacesTiesKeepTheFirst) {
    const struct {
        const char* what;
        std::vector<Event> evs;
        std::size_t want;
    } cases[] = {
        {"one event", {pair_at(0, 1, 0.5f)}, 0},
        {"static before pair at equal time", {at(3, 0.5f), pair_at(0, 1, 0.5f)}, 0},
        {"equal times keep list order", {pair_at(0, 2, 0.5f), pair_at(0, 1, 0.5f)}, 0},
        {"a later, earlier event wins", {at(0, 0.5f), pair_at(0, 1, 0.25f)}, 1},
        {"NaN first is never replaced", {at(0, NaN), at(1, 0.0f)}, 0},
        {"NaN later never replaces", {at(0, 0.3f), at(1, NaN), at(2, 0.1f)}, 2},
        {"-0.0 and +0.0 tie", {at(0, 0.0f), at(1, -0.0f)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Event> e = earliest(c.evs);
        ASSERT_TRUE(e);
        const Event& want = c.evs[c.want];
        ASSERT_EQ(e->index(), want.index());
        EXPECT_SAME_FLOAT(event_time(*e), event_time(want));
        if (const auto* se = std::get_if<StaticEvent>(&*e)) {
            EXPECT_EQ(se->i, std::get<StaticEvent>(want).i);
        } else {
            EXPECT_EQ(std::get<PairEvent>(*e).j, std::get<PairEvent>(want).j);
        }
    }
    EXPECT_FALSE(earliest({}));
}

}  // namespace
