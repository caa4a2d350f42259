// Helpers for comparing floats by bit pattern in tests, so that -0.0 and NaN
// are checked too.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "physics/Physics2D.h"

namespace testbits {

inline std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }
inline float from_bits(std::uint32_t u) { return std::bit_cast<float>(u); }

inline constexpr float inf = std::numeric_limits<float>::infinity();
inline const float nan = std::numeric_limits<float>::quiet_NaN();

// Two floats match when their bits are equal, or when both are NaN.
inline bool same(float a, float b) { return a != a ? b != b : bits(a) == bits(b); }

inline std::string show(float f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g [%08X]", static_cast<double>(f),
                  static_cast<unsigned>(bits(f)));
    return buf;
}

inline ::testing::AssertionResult SameFloat(const char* ea, const char* eb, float a, float b) {
    if (same(a, b)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ea << " = " << show(a) << ", expected " << eb << " = "
                                         << show(b);
}

inline ::testing::AssertionResult SameVec(const char* ea, const char* eb, physics2d::Vec a,
                                          physics2d::Vec b) {
    if (same(a.x, b.x) && same(a.y, b.y)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ea << " = (" << show(a.x) << ", " << show(a.y)
                                         << "), expected " << eb << " = (" << show(b.x) << ", "
                                         << show(b.y) << ")";
}

}  // namespace testbits

#define EXPECT_SAME_FLOAT(a, b) EXPECT_PRED_FORMAT2(::testbits::SameFloat, a, b)
#define EXPECT_SAME_VEC(a, b) EXPECT_PRED_FORMAT2(::testbits::SameVec, a, b)
