// The ground test: probes against static and moving bodies, the acceptance of
// a normal, the choice among near candidates and the clamped friction.
#include <optional>
#include <vector>

#include "physics/collision/Collision.h"
#include "tests/support/Bits.h"

using namespace physics2d;
using testbits::inf;

namespace {

const float NaN = testbits::nan;

// The tested body: a unit circle at the origin with friction 0.8.
Body tested(Vec vel = {0, 0}, Material m = {0.8f, 0}) { return Body{{0, 0}, vel, Circle{1}, m}; }

// Static obstacles about the tested body; the floor's top and the wall's left
// side touch it.
StaticBody floor_at(float y, float friction = 0.5f) {
    return StaticBody{{0, y}, Box{4, 2}, {friction, 0}};
}
const StaticBody floor_touching = floor_at(2);
const StaticBody wall_right{{2, 0}, Box{2, 4}, {0.5f, 0}};
const StaticBody ceiling{{0, -2}, Box{4, 2}, {0.5f, 0}};

// The same obstacles as moving bodies.
Body body_floor_at(float y, Vec vel = {0, 0}, float friction = 0.5f) {
    return Body{{0, y}, vel, Box{4, 2}, {friction, 0}};
}

// A slope of 30 degrees with the circle 0.0005 above its top face.
const float slope_angle = radians(30);
const StaticBody slope{{0, 0}, RotatedBox{10, 2, 30}, {0.5f, 0}};
const Vec on_slope = rot(slope_angle, {0, -2.0005f});

struct GroundCase {
    const char* what;
    float probe;
    std::vector<StaticBody> statics;
    std::vector<Body> bodies;
    Body b;
    std::optional<GroundContact> want;
};

const std::vector<GroundCase>& static_cases() {
    static const std::vector<GroundCase> cases = {
        {"nothing at all", 0, {}, {}, tested(), std::nullopt},
        {"resting on a floor", 0, {floor_touching}, {}, tested(), GroundContact{0, -1, 0.4f}},
        {"leaving the floor faster than rest_speed",
         0,
         {floor_touching},
         {},
         tested({0, -6}),
         std::nullopt},
        {"leaving the floor at exactly rest_speed",
         0,
         {floor_touching},
         {},
         tested({0, -5}),
         GroundContact{0, -1, 0.4f}},
        {"a wall alone counts while not moving upward",
         0,
         {wall_right},
         {},
         tested(),
         GroundContact{-1, 0, 0.4f}},
        {"wall contact while falling",
         0,
         {wall_right},
         {},
         tested({0, 3}),
         GroundContact{-1, 0, 0.4f}},
        {"wall contact while moving upward", 0, {wall_right}, {}, tested({0, -1}), std::nullopt},
        {"leaving the wall fast", 0, {wall_right}, {}, tested({-6, 0}), std::nullopt},
        {"the ceiling is never ground", 0, {ceiling}, {}, tested(), std::nullopt},
        // The floor's probe time (about 0.5) comes before the wall's 0.0 in the
        // list; both are near, and the floor's normal is the more upward.
        {"floor below a gap, then a wall",
         0,
         {floor_at(2.0005f, 0.25f), wall_right},
         {},
         tested(),
         GroundContact{0, -1, 0.2f}},
        // A slope's normal points mostly upward, so moving up it still stands.
        {"on a slope",
         0,
         {slope},
         {},
         Body{on_slope, {0, 0}, Circle{1}, {0.8f, 0}},
         GroundContact{sin_of(slope_angle), -cos_of(slope_angle), 0.4f}},
        {"moving up a slope",
         0,
         {slope},
         {},
         Body{on_slope, {0, -1}, Circle{1}, {0.8f, 0}},
         GroundContact{sin_of(slope_angle), -cos_of(slope_angle), 0.4f}},
        {"sunk into a floor", 0, {floor_at(1.5f)}, {}, tested(), GroundContact{0, -1, 0.4f}},
        {"NaN probe, sunk into a floor", NaN, {floor_at(1.5f)}, {}, tested(), std::nullopt},
        {"NaN velocity", 0, {floor_touching}, {}, tested({NaN, 0}), std::nullopt},
        // Probe distances: a gap of 0.0008 is within 0.001 but not 0.0005.
        {"probe below 0.001 probes 0.001",
         0.0005f,
         {floor_at(2.0008f)},
         {},
         tested(),
         GroundContact{0, -1, 0.4f}},
        {"probe of -infinity probes 0.001",
         -inf,
         {floor_at(2.0008f)},
         {},
         tested(),
         GroundContact{0, -1, 0.4f}},
        // With probe 0.002 the time tolerance is 0.5: the floor's probe time
        // of about 0.4 is near the wall's 0.0, about 0.6 is not.
        {"tolerance 0.5, floor near",
         0.002f,
         {wall_right, floor_at(2.0008f)},
         {},
         tested(),
         GroundContact{0, -1, 0.4f}},
        {"tolerance 0.5, floor too late",
         0.002f,
         {wall_right, floor_at(2.0012f)},
         {},
         tested(),
         GroundContact{-1, 0, 0.4f}},
        {"equal normals: the earlier static body",
         0,
         {floor_at(2, 0.5f), floor_at(2, 0.25f)},
         {},
         tested(),
         GroundContact{0, -1, 0.4f}},
        {"equal normals, the other order",
         0,
         {floor_at(2, 0.25f), floor_at(2, 0.5f)},
         {},
         tested(),
         GroundContact{0, -1, 0.2f}},
        // The friction product is clamped to [0, 1].
        {"friction above 1",
         0,
         {floor_at(2, 0.7f)},
         {},
         tested({0, 0}, {2, 0}),
         GroundContact{0, -1, 1}},
        {"negative friction",
         0,
         {floor_touching},
         {},
         tested({0, 0}, {-1, 0}),
         GroundContact{0, -1, 0}},
        {"friction -0.0 stays",
         0,
         {floor_touching},
         {},
         tested({0, 0}, {-0.0f, 0}),
         GroundContact{0, -1, -0.0f}},
        {"NaN friction",
         0,
         {floor_touching},
         {},
         tested({0, 0}, {NaN, 0}),
         GroundContact{0, -1, 0}},
    };
    return cases;
}

TEST(IsOnGround, StaticBodies) {
    for (const GroundCase& c : static_cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_SAME_GROUND(is_on_ground(c.probe, c.statics, c.bodies, c.b), c.want);
    }
}

const std::vector<GroundCase>& body_cases() {
    const Body self = tested();
    Body self_negzero = self;
    self_negzero.pos = {-0.0f, -0.0f};
    Body bounce_differs = self;
    bounce_differs.material.bounce = 0.5f;
    const Body box_nan{{0, 0}, {0, 0}, Box{1, 2}, {0.8f, NaN}};
    const Body box_plain{{0, 0}, {0, 0}, Box{1, 2}, {0.8f, 0}};
    static const std::vector<GroundCase> cases = {
        {"only the tested body", 0, {}, {self}, self, std::nullopt},
        {"the tested body at -0.0", 0, {}, {self_negzero}, self, std::nullopt},
        // Not skipped; coinciding, its overlap normal (0, 1) points down.
        {"a copy with another bounce", 0, {}, {bounce_differs}, self, std::nullopt},
        {"resting on a body", 0, {}, {body_floor_at(2)}, self, GroundContact{0, -1, 0.4f}},
        {"resting on a body that moves up",
         0,
         {},
         {body_floor_at(2, {0, -100})},
         self,
         GroundContact{0, -1, 0.4f}},
        {"a body below a gap of 0.0005",
         0,
         {},
         {body_floor_at(2.0005f)},
         self,
         GroundContact{0, -1, 0.4f}},
        {"a body below a gap of 0.002", 0, {}, {body_floor_at(2.002f)}, self, std::nullopt},
        {"sunk into a body", 0, {}, {body_floor_at(1.5f)}, self, GroundContact{0, -1, 0.4f}},
        {"a body touching from above", 0, {}, {body_floor_at(-2)}, self, std::nullopt},
        {"a body as a wall",
         0,
         {},
         {Body{{2, 0}, {0, 0}, Box{2, 4}, {0.5f, 0}}},
         self,
         GroundContact{-1, 0, 0.4f}},
        {"a body as a wall while moving upward",
         0,
         {},
         {Body{{2, 0}, {0, 0}, Box{2, 4}, {0.5f, 0}}},
         tested({0, -1}),
         std::nullopt},
        {"standing on a circle",
         0,
         {},
         {Body{{0, 2}, {0, 0}, Circle{1}, {0.3f, 0}}},
         self,
         GroundContact{0, -1, 0.8f * 0.3f}},
        {"two copies of the tested body, then a floor",
         0,
         {},
         {self, self, body_floor_at(2)},
         self,
         GroundContact{0, -1, 0.4f}},
        {"a floor, then the tested body",
         0,
         {},
         {body_floor_at(2), self},
         self,
         GroundContact{0, -1, 0.4f}},
        {"static candidates come first",
         0,
         {floor_at(2, 0.9f)},
         {body_floor_at(2)},
         self,
         GroundContact{0, -1, 0.8f * 0.9f}},
        // A NaN field fails the skip test, so the body meets its own copy: the
        // left probe and the overlap both give (1, 0).
        {"the tested body with a NaN bounce",
         0,
         {},
         {box_nan},
         box_nan,
         GroundContact{1, 0, 0.8f * 0.8f}},
        {"the same body without the NaN", 0, {}, {box_plain}, box_plain, std::nullopt},
    };
    return cases;
}

TEST(IsOnGround, OtherBodies) {
    for (const GroundCase& c : body_cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_SAME_GROUND(is_on_ground(c.probe, c.statics, c.bodies, c.b), c.want);
    }
}

// The list itself, for the order within one body: down, right, left, overlap.
TEST(BodyGroundCandidates, OrderWithinOneBody) {
    struct Want {
        float t;
        Vec normal;
    };
    const Body box_nan{{0, 0}, {0, 0}, Box{1, 2}, {0.8f, NaN}};
    const Body sunk_floor = body_floor_at(1.5f, {0, 0}, 0.5f);
    const struct {
        const char* what;
        std::vector<Body> bodies;
        Body b;
        std::vector<Want> want;
    } cases[] = {
        {"own copy: left probe and overlap", {box_nan}, box_nan, {{0, {1, 0}}, {0, {1, 0}}}},
        {"sunk: down probe and overlap", {sunk_floor}, tested(), {{0, {0, -1}}, {0, {0, -1}}}},
        {"two bodies in list order",
         {body_floor_at(2.0005f), sunk_floor},
         tested(),
         {{0.49996373f, {0, -1}}, {0, {0, -1}}, {0, {0, -1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = body_ground_candidates(c.bodies, c.b, 0.001f);
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_SAME_FLOAT(got[i].t, c.want[i].t) << i;
            EXPECT_SAME_VEC(got[i].normal, c.want[i].normal) << i;
        }
    }
}

}  // namespace
