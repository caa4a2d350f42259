// Vector arithmetic. Every operation is one single-precision IEEE operation
// per step, rounded on its own in the order written; the build forbids fused
// multiply-add, so these formulas are the exact results.
#pragma once

#include <cmath>
#include <cstdint>

#include "physics/Physics2D.h"

namespace physics2d {

inline Vec operator+(Vec u, Vec v) { return {u.x + v.x, u.y + v.y}; }
inline Vec operator-(Vec u, Vec v) { return {u.x - v.x, u.y - v.y}; }
// Component-wise product: neither a dot nor a cross product.
inline Vec operator*(Vec u, Vec v) { return {u.x * v.x, u.y * v.y}; }

// 0 - x, so a zero of either sign becomes +0.0.
inline Vec negate(Vec v) { return {0.0f - v.x, 0.0f - v.y}; }

// Sign bit cleared: -0.0 gives +0.0, NaN stays NaN.
inline Vec abs(Vec v) { return {std::fabs(v.x), std::fabs(v.y)}; }

inline float signum(float x) {
    if (x > 0.0f) {
        return 1.0f;
    }
    if (x < 0.0f) {
        return -1.0f;
    }
    return x;  // +0.0, -0.0 and NaN come back as they are
}
inline Vec signum(Vec v) { return {signum(v.x), signum(v.y)}; }

// Rounded to nearest, ties to even.
inline Vec fromInteger(std::int64_t n) {
    const float f = static_cast<float>(n);
    return {f, f};
}

// Cosine and sine computed in double from the exactly widened float angle,
// then rounded to float (a non-finite angle gives NaN for both). Rounding
// hides the last-bit differences between C libraries' double results, except
// for an angle whose exact value lies that close to halfway between two
// floats. What is known: glibc on x86-64 gives the same floats in every build
// here, and CI checks that four builds (optimised, -O0, sanitized, clang) give
// the same replies. Other C libraries and processors are not checked.
inline float cos_of(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
inline float sin_of(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }

// v turned by a radians.
inline Vec rot(float a, Vec v) {
    const float c = cos_of(a);
    const float s = sin_of(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

inline float dot(Vec u, Vec v) { return u.x * v.x + u.y * v.y; }

// The squared length is formed without rescaling: it overflows to infinity
// for very long vectors and underflows to zero for very short ones.
inline float len(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }

inline Vec scale(float s, Vec v) { return {s * v.x, s * v.y}; }

// The single-precision pi, 0x40490FDB.
inline constexpr float pi = 3.1415927f;

// (d * pi) / 180; no precomputed pi / 180.
inline float radians(float d) { return (d * pi) / 180.0f; }

// Unit vector along v, or (0, -1), pointing up, when the length is zero.
// Multiplies by the rounded reciprocal of the length rather than dividing, and
// a NaN length is not zero, so it falls through to NaN components.
inline Vec normalize(Vec v) {
    const float l = len(v);
    if (l == 0.0f) {
        return {0.0f, -1.0f};
    }
    const float k = 1.0f / l;
    return {k * v.x, k * v.y};
}

}  // namespace physics2d
