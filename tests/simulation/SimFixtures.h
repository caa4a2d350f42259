// Small builders of bodies and worlds for the simulation tests; the bit-exact
// comparisons of bodies and lists are tests/support/Bits.h's.
#pragma once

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

}  // namespace simtest
