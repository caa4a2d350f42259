// The shared values of the physics: vectors, shapes, materials, bodies, the
// contact shapes and test results that pass between geometry, collision and
// simulation, and the tuning constants they all see.
//
// Every float is IEEE single precision. Values are immutable in use: an
// operation that changes one returns a new one.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

namespace physics2d {

// A position, velocity, direction or normal. y grows downward.
struct Vec {
    float x;
    float y;
};

// A circle of the given radius, centred on its body's position.
struct Circle {
    float radius;
};

// An axis-aligned box, full extents: width along x, height along y.
struct Box {
    float width;
    float height;
};

// A box turned about its centre by `angle` degrees (static bodies only).
struct RotatedBox {
    float width;
    float height;
    float angle;
};

using BodyShape = std::variant<Circle, Box>;
using StaticShape = std::variant<Circle, Box, RotatedBox>;

// Combined pairwise by multiplying and clamping each factor to [0, 1].
struct Material {
    float friction;
    float bounce;
};

struct Body {
    Vec pos;
    Vec vel;
    BodyShape shape;
    Material material;
};

struct StaticBody {
    Vec pos;
    StaticShape shape;
    Material material;
};

// A rounded rectangle centred at the origin: the box [-hw, hw] x [-hh, hh]
// grown by the corner radius r. The Minkowski sum of two body shapes.
struct RoundedExtents {
    float hw;
    float hh;
    float r;
};

// A point on an edge's line and its outward unit normal; the signed distance
// of p from the edge is dot(normal, p - point).
struct Edge {
    Vec point;
    Vec normal;
};

// The obstacle, grown by a moving body's shape, that the body's position
// sweeps against.
struct RoundedRect {
    Vec centre;
    float hw;
    float hh;
    float r;
};

// A RoundedRect built about the origin, turned by `angle` radians about `centre`.
struct Rotated {
    float angle;
    Vec centre;
    float hw;
    float hh;
    float r;
};

// A convex polygon as its edges in hull order; never empty when built by
// contact_shape.
struct Polygon {
    std::vector<Edge> edges;
};

using Contact = std::variant<RoundedRect, Rotated, Polygon>;

// A swept test's impact: time (never below zero), unit normal from the
// obstacle towards the moving point, and the moving point's position then.
// Absence (no impact) is std::nullopt.
struct Hit {
    float t;
    Vec normal;
    Vec pos;
};

// The impact of two moving bodies: time, and the unit normal from the second
// body towards the first.
struct PairHit {
    float t;
    Vec normal;
};

// Where an overlapping point is to be put on the obstacle's surface, and the
// outward unit normal there.
struct PushOut {
    Vec pos;
    Vec normal;
};

// The ground under a body: its unit normal (pointing towards negative y for a
// floor) and the clamped product of the two friction factors.
struct GroundContact {
    float nx;
    float ny;
    float friction;
};

// Tuning constants, shared by collision detection and simulation.
inline constexpr float touch_eps = 0.001f;            // contact distance tolerance
inline constexpr float same_time = 1e-5f;             // width of one moment
inline constexpr float rest_speed = 5.0f;             // slower impacts do not bounce
inline constexpr float min_approach = 0.05f;          // least approach speed of an event
inline constexpr std::int64_t max_bounces = 8;        // events per body per step
inline constexpr std::int64_t solver_passes = 30;     // contact passes per event
inline constexpr std::int64_t separation_rounds = 4;  // separation rounds per step

// Clamps a friction or bounce product to [0, 1]: x >= 1 gives 1, x >= 0 gives
// x itself (so -0.0 stays -0.0), anything else, NaN included, gives 0.
float cap_friction(float x);

}  // namespace physics2d
