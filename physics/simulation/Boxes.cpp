#include "physics/simulation/Boxes.h"

#include <variant>

#include "physics/geometry/Vec.h"

namespace physics2d::boxes {

Half body_half_extents(const BodyShape& shape) {
    if (const auto* c = std::get_if<Circle>(&shape)) {
        const double r = std::fabs(static_cast<double>(c->radius));
        return {r, r};
    }
    const auto& b = std::get<Box>(shape);
    return {std::fabs(static_cast<double>(b.width)) / 2.0,
            std::fabs(static_cast<double>(b.height)) / 2.0};
}

Half static_half_extents(const StaticShape& shape) {
    if (const auto* c = std::get_if<Circle>(&shape)) {
        const double r = grown(std::fabs(static_cast<double>(c->radius)));
        return {r, r};
    }
    if (const auto* b = std::get_if<Box>(&shape)) {
        return {grown(std::fabs(static_cast<double>(b->width) / 2.0)),
                grown(std::fabs(static_cast<double>(b->height) / 2.0))};
    }
    const auto& rb = std::get<RotatedBox>(shape);
    const double hw = std::fabs(static_cast<double>(rb.width)) / 2.0;
    const double hh = std::fabs(static_cast<double>(rb.height)) / 2.0;
    // Turned by the cosine and sine of the same single-precision angle that
    // the sweep turns by; the circle about the box holds it at any angle.
    const double a = static_cast<double>(radians(rb.angle));
    const double c = std::fabs(std::cos(a));
    const double s = std::fabs(std::sin(a));
    const double round = std::sqrt(hw * hw + hh * hh);
    const double ex = hw * c + hh * s;
    const double ey = hw * s + hh * c;
    return {grown(ex <= round ? ex : round), grown(ey <= round ? ey : round)};
}

bool turn_finite(const StaticShape& shape) {
    const auto* rb = std::get_if<RotatedBox>(&shape);
    return rb == nullptr || std::isfinite(radians(rb->angle));
}

Half static_box_half(const StaticBody& s) {
    const Half h = static_half_extents(s.shape);
    double all_round = 0.0;
    if (const auto* rb = std::get_if<RotatedBox>(&s.shape)) {
        all_round = relative_margin * (std::fabs(static_cast<double>(rb->width)) +
                                       std::fabs(static_cast<double>(rb->height)));
    }
    return {h.x + all_round + place_margin * std::fabs(static_cast<double>(s.pos.x)),
            h.y + all_round + place_margin * std::fabs(static_cast<double>(s.pos.y))};
}

double thick_limit(double t, double rs, double place) {
    // The positive root of k (q + v) (t + v) = t * t in v with q = place + rs,
    // in the form without cancellation.
    constexpr double k = 1e-4;  // the thick ratio
    const double q = place + rs;
    const double c = k * q * t - t * t;
    if (!(c < 0.0)) {
        return 0.0;
    }
    const double b = k * (q + t);
    const double disc = k * k * (q - t) * (q - t) + 4.0 * k * t * t;
    // Slightly below the root: the ratio is generous, the root need not be.
    return -2.0 * c / (b + std::sqrt(disc)) * (1.0 - 1e-9);
}

}  // namespace physics2d::boxes
