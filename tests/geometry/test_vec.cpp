/*
 * Tests the vector helpers down to the last bit of their float results, because the order of
 * operations and the point of rounding are part of what they promise. Expected values are given as
 * bit patterns or hexadecimal floats where one unit in the last place matters. Zeros are written
 * with their sign, and overflow, underflow and NaN have fixed results too.
 */
#include <cstdint>
#include <string>

#include "physics/geometry/Vec.h"
#include "tests/support/Bits.h"

using namespace physics2d;
using testbits::from_bits;
using testbits::inf;
const float NaN = testbits::nan;

namespace {

// One row of the unary table. Where a name such as abs is overloaded, the exact pointer type of op
// picks the version that takes a Vec.
struct UnaryCase {
    std::string what;
    Vec (*op)(Vec);
    Vec in;
    Vec out;
};

// Gives signum the plain Vec(Vec) signature that UnaryCase::op needs.
Vec signum_vec(Vec v) { return signum(v); }

TEST(VecUnary, SignedZerosNaNAndRounding) {
    // normalize multiplies by k = 1 / length and falls back to (0, -1) when the length is zero.
    // For (3, 4) the length is 5 and k is 0.2. An infinite x makes k = 0, and 0 * inf is NaN while
    // the other component stays 0; a NaN length spoils both components.
    const UnaryCase cases[] = {
        // 0 - x, not a sign flip: both zeros come out positive.
        {"negate zeros", negate, {0.0f, -0.0f}, {0.0f, 0.0f}},
        {"negate NaN", negate, {2.0f, NaN}, {-2.0f, NaN}},
        {"abs", abs, {-0.0f, -3.5f}, {0.0f, 3.5f}},
        {"signum zeros", signum_vec, {-0.0f, 0.0f}, {-0.0f, 0.0f}},
        {"signum NaN", signum_vec, {NaN, -7.0f}, {NaN, -1.0f}},
        {"signum tiny", signum_vec, {from_bits(0x00000001u), -inf}, {1.0f, -1.0f}},
        {"normalize zero", normalize, {0.0f, 0.0f}, {0.0f, -1.0f}},
        {"normalize -0", normalize, {-0.0f, 0.0f}, {0.0f, -1.0f}},
        // The squared length underflows to zero.
        {"normalize tiny", normalize, {1e-30f, -1e-30f}, {0.0f, -1.0f}},
        {"normalize 3 4", normalize, {3.0f, 4.0f}, {0.6f, 0.8f}},
        // 6 times the rounded reciprocal is one ulp above 6 / len.
        {"normalize 1 6",
         normalize,
         {1.0f, 6.0f},
         {from_bits(0x3E285835u), from_bits(0x3F7C8450u)}},
        {"normalize NaN", normalize, {NaN, 1.0f}, {NaN, NaN}},
        // The squared length overflows: k = 0, not a unit vector.
        {"normalize huge", normalize, {1e20f, 0.0f}, {0.0f, 0.0f}},
        {"normalize inf", normalize, {inf, 0.0f}, {NaN, 0.0f}},
    };
    for (const UnaryCase& c : cases) {
        EXPECT_SAME_VEC(c.op(c.in), c.out) << c.what;
    }
}

TEST(VecBinary, ComponentWise) {
    // The extra parentheses keep the preprocessor from splitting the macro arguments at the commas
    // inside the braces.
    EXPECT_SAME_VEC((Vec{2.0f, 3.0f} * Vec{4.0f, 5.0f}), (Vec{8.0f, 15.0f}));
    EXPECT_SAME_VEC((Vec{-0.0f, 0.1f} + Vec{-0.0f, 0.2f}), (Vec{-0.0f, from_bits(0x3E99999Au)}));
    // -0 - 0 stays -0, while 1 - 1 gives +0.
    EXPECT_SAME_VEC((Vec{-0.0f, 1.0f} - Vec{0.0f, 1.0f}), (Vec{-0.0f, 0.0f}));
    EXPECT_SAME_VEC(scale(-2.0f, (Vec{0.0f, 1.5f})), (Vec{-0.0f, -3.0f}));
    EXPECT_SAME_FLOAT(dot(Vec{1.0f, 2.0f}, Vec{3.0f, 4.0f}), 11.0f);
}

// Squaring 1e20 overflows to infinity and squaring 1e-30 underflows to 0, although both lengths
// would fit in a float. A rescaling routine such as std::hypot would change these results.
TEST(VecLen, SquaredLengthIsNotRescaled) {
    struct Case {
        Vec in;
        float out;
    };
    const Case cases[] = {
        {{3.0f, 4.0f}, 5.0f},   {{1e20f, 0.0f}, inf}, {{1e-30f, 0.0f}, 0.0f},
        {{-0.0f, -0.0f}, 0.0f}, {{NaN, 0.0f}, NaN},
    };
    for (const Case& c : cases) {
        EXPECT_SAME_FLOAT(len(c.in), c.out)
            << testbits::show(c.in.x) << ", " << testbits::show(c.in.y);
    }
}

TEST(VecFromInteger, RoundsHalfwayToEven) {
    struct Case {
        std::int64_t in;
        float out;
    };
    // From 2^24 on floats are 2 apart, so odd integers lie halfway: 16777217 goes down to
    // 16777216, but 16777219 goes up to 16777220, each time to the even significand.
    const Case cases[] = {
        {3, 3.0f},
        {(std::int64_t{1} << 24) + 1, 16777216.0f},
        {(std::int64_t{1} << 24) + 3, 16777220.0f},
        {-((std::int64_t{1} << 24) + 1), -16777216.0f},
    };
    for (const Case& c : cases) {
        EXPECT_SAME_VEC(fromInteger(c.in), (Vec{c.out, c.out})) << c.in;
    }
}

TEST(VecRadians, MultipliesByPiThenDividesBy180) {
    struct Case {
        float deg;
        // The expected float as its bits, since the two ways of computing it can differ by a
        // single unit in the last place.
        std::uint32_t rad;
    };
    const Case cases[] = {
        {180.0f, 0x40490FDBu},  // exactly the single-precision pi
        {90.0f, 0x3FC90FDBu},
        // A precomputed pi / 180 would give 0x3DB2B8C2 and 0x3C8EFA36.
        {5.0f, 0x3DB2B8C3u},
        {1.0f, 0x3C8EFA35u},
        {450.0f, 0x40FB53D1u},  // not reduced to a range
    };
    for (const Case& c : cases) {
        EXPECT_SAME_FLOAT(radians(c.deg), from_bits(c.rad)) << c.deg;
    }
    EXPECT_SAME_FLOAT(radians(NaN), NaN);
}

TEST(VecRot, RoundsSineAndCosineToFloat) {
    struct Case {
        float angle;
        Vec in;
        Vec out;
    };
    // Rotating (1, 0) gives (cos, sin), which exposes both rounded values directly. The sine and
    // cosine of an infinite angle are NaN, and NaN * 0 is NaN, so even the zero vector does not
    // survive.
    const Case cases[] = {
        // cos(pi/2 in float) is not zero: the x component keeps it.
        {from_bits(0x3FC90FDBu), {1.0f, 0.0f}, {from_bits(0xB33BBD2Eu), 1.0f}},
        // Near 0.5 the float library sine is one ulp below the rounded double.
        {from_bits(0x3F0000A8u), {1.0f, 0.0f}, {0x1.c151ep-1f, 0x1.eaf0d6p-2f}},
        {inf, {1.0f, 0.0f}, {NaN, NaN}},
        {-inf, {0.0f, 0.0f}, {NaN, NaN}},
        {NaN, {1.0f, 1.0f}, {NaN, NaN}},
    };
    for (const Case& c : cases) {
        EXPECT_SAME_VEC(rot(c.angle, c.in), c.out) << testbits::show(c.angle);
    }
}

}  // namespace
