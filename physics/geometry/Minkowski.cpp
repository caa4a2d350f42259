#include "physics/geometry/Minkowski.h"

#include <cmath>
#include <variant>

namespace physics2d {

namespace {

RoundedExtents circle_box(const Circle& c, const Box& b) {
    return {std::fabs(b.width) / 2.0f, std::fabs(b.height) / 2.0f, std::fabs(c.radius)};
}

struct Sum {
    RoundedExtents operator()(const Circle& a, const Circle& b) const {
        return {0.0f, 0.0f, std::fabs(a.radius) + std::fabs(b.radius)};
    }
    RoundedExtents operator()(const Circle& a, const Box& b) const { return circle_box(a, b); }
    RoundedExtents operator()(const Box& a, const Circle& b) const { return circle_box(b, a); }
    RoundedExtents operator()(const Box& a, const Box& b) const {
        // Extents are added before halving (one rounding fewer, and the sum
        // may overflow where the halves would not).
        const float w = std::fabs(a.width) + std::fabs(b.width);
        const float h = std::fabs(a.height) + std::fabs(b.height);
        return {w / 2.0f, h / 2.0f, 0.0f};
    }
};

}  // namespace

RoundedExtents minkowski(const BodyShape& a, const BodyShape& b) { return std::visit(Sum{}, a, b); }

}  // namespace physics2d
