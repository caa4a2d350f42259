/*
 * Measures a shape's area, floors it to get a mass, and normalises two inverse masses so that the
 * shares add up to 1 within rounding.
 */
#include "physics/simulation/Mass.h"

#include <cmath>

#include "physics/geometry/Vec.h"

namespace physics2d {

namespace {

constexpr float least_mass = 1e-6f;

float area(const BodyShape& shape) {
    if (const auto* c = std::get_if<Circle>(&shape)) {
        const float rp = c->radius * pi;
        return rp * c->radius;
    }
    const auto& b = std::get<Box>(shape);
    return std::fabs(b.width * b.height);
}

}  // namespace

float mass(const BodyShape& shape) {
    const float a = area(shape);
    // Tested with >= because a NaN area fails it and so takes the floor too.
    return a >= least_mass ? a : least_mass;
}

float inverse_mass(const BodyShape& shape) { return 1.0f / mass(shape); }

std::pair<float, float> inverse_mass_shares(const BodyShape& a, const BodyShape& b) {
    const float inv_a = inverse_mass(a);
    const float inv_b = inverse_mass(b);
    const float sum = inv_a + inv_b;
    // Areas 1 and 3 give 0.75 and 0.25.
    return {inv_a / sum, inv_b / sum};
}

}  // namespace physics2d
