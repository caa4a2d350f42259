// Equality bit for bit, for results carried while their inputs are
// unchanged: -0.0 and 0.0 differ, and a NaN equals itself (with its bits).
#pragma once

#include <bit>
#include <cstdint>
#include <variant>

#include "physics/Physics2D.h"

namespace physics2d {

inline bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

inline bool same_bits(Vec a, Vec b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

inline bool same_bits(const BodyShape& a, const BodyShape& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* c = std::get_if<Circle>(&a)) {
        return same_bits(c->radius, std::get<Circle>(b).radius);
    }
    const auto& x = std::get<Box>(a);
    const auto& y = std::get<Box>(b);
    return same_bits(x.width, y.width) && same_bits(x.height, y.height);
}

inline bool same_bits(const Body& a, const Body& b) {
    return same_bits(a.pos, b.pos) && same_bits(a.vel, b.vel) && same_bits(a.shape, b.shape) &&
           same_bits(a.material.friction, b.material.friction) &&
           same_bits(a.material.bounce, b.material.bounce);
}

}  // namespace physics2d
