// Small builders of bodies and worlds for the simulation tests, and a
// bit-exact comparison of whole bodies and lists.
#pragma once

#include <cstddef>
#include <vector>

#include "physics/simulation/Simulation.h"
#include "tests/support/Bits.h"

namespace simtest {

using namespace physics2d;

inline Body ball(Vec pos, Vec vel, float r = 0.5f, Material m = {1.0f, 0.5f}) {
    return {pos, vel, Circle{r}, m};
}

inline Body crate(Vec pos, Vec vel, float w, float h, Material m = {1.0f, 0.5f}) {
    return {pos, vel, Box{w, h}, m};
}

// A 40 x 2 box centred at (0, 10): its top face is the line y = 9.
inline StaticBody floor_box(Material m = {1.0f, 1.0f}) { return {{0, 10}, Box{40, 2}, m}; }

inline bool same_shape(const BodyShape& a, const BodyShape& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* c = std::get_if<Circle>(&a)) {
        return testbits::same(c->radius, std::get<Circle>(b).radius);
    }
    const auto& x = std::get<Box>(a);
    const auto& y = std::get<Box>(b);
    return testbits::same(x.width, y.width) && testbits::same(x.height, y.height);
}

inline std::string show(const Body& b) {
    return "pos (" + testbits::show(b.pos.x) + ", " + testbits::show(b.pos.y) + ") vel (" +
           testbits::show(b.vel.x) + ", " + testbits::show(b.vel.y) + ")";
}

inline ::testing::AssertionResult SameBody(const char* ea, const char* eb, const Body& a,
                                           const Body& b) {
    const bool same = testbits::same(a.pos.x, b.pos.x) && testbits::same(a.pos.y, b.pos.y) &&
                      testbits::same(a.vel.x, b.vel.x) && testbits::same(a.vel.y, b.vel.y) &&
                      same_shape(a.shape, b.shape) &&
                      testbits::same(a.material.friction, b.material.friction) &&
                      testbits::same(a.material.bounce, b.material.bounce);
    if (same) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ea << ": " << show(a) << "\n  expected " << eb << ": "
                                         << show(b);
}

inline ::testing::AssertionResult SameBodies(const char* ea, const char* eb,
                                             const std::vector<Body>& a,
                                             const std::vector<Body>& b) {
    if (a.size() != b.size()) {
        return ::testing::AssertionFailure()
               << ea << " has " << a.size() << " bodies, " << eb << " " << b.size();
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        auto r = SameBody(ea, eb, a[k], b[k]);
        if (!r) {
            return r << "\n  at index " << k;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace simtest

#define EXPECT_SAME_BODY(a, b) EXPECT_PRED_FORMAT2(::simtest::SameBody, a, b)
#define EXPECT_SAME_BODIES(a, b) EXPECT_PRED_FORMAT2(::simtest::SameBodies, a, b)
