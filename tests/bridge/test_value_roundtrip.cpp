// Every text written for a float, a body or a list of bodies reads back as
// the same value (a NaN as a NaN, -0.0 as -0.0).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/FloatDigits.h"
#include "bridge/ValueRead.h"
#include "bridge/ValueWrite.h"
#include "tests/bridge/ReferenceDigits.h"
#include "tests/support/Bits.h"

using bridge::float_digits;
using bridge::FloatDigits;
using bridge::read_value;
using bridge::write_value;
using testbits::from_bits;

namespace {

// A stride through all 2^32 patterns; tools/roundtrip_all checks every one.
TEST(RoundTrip, FloatsOverAStrideThroughAllBitPatterns) {
    // The stride is odd, so the low bits change from one sample to the next and the samples do not
    // share a few mantissa endings. It gives 430660 samples, the last at pattern 4294962207.
    const std::uint64_t stride = 9973;
    std::string text;
    std::uint64_t digit_checks = 0;
    // The counter has 64 bits because the bound 2^32 does not fit in 32; a 32-bit counter would
    // wrap round and the loop would not end.
    for (std::uint64_t p = 0; p < (std::uint64_t{1} << 32); p += stride) {
        const auto u = static_cast<std::uint32_t>(p);
        const float x = from_bits(u);
        // write_value appends to its argument, so without this the text would still hold the
        // previous number.
        text.clear();
        write_value(text, x);
        const std::optional<float> back = read_value<float>(text);
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(back) << text;
        ASSERT_PRED_FORMAT2(testbits::SameFloat, *back, x) << text;
        // The digits against the literal loop, on every eighth sample.
        if (std::isfinite(x) && x > 0.0f && (p / stride) % 8 == 0) {
            const FloatDigits fast = float_digits(x);
            const refdigits::Result ref = refdigits::reference_digits(x);
            ASSERT_TRUE(fast.digits == ref.digits.digits && fast.n == ref.digits.n &&
                        fast.k == ref.digits.k)
                << std::hex << u;
            ++digit_checks;
        }
    }
    // Guards against the digit comparison being skipped throughout, which would otherwise pass
    // unnoticed. Sample 0 is the value 0.0 and does not count; sample 8, pattern 79784, is the
    // first that does.
    EXPECT_GT(digit_checks, 0u);
}

TEST(RoundTrip, BodiesAndListsOfBodies) {
    using physics2d::Body;
    using physics2d::Box;
    using physics2d::Circle;
    // The values sit at the edges of the format: both zeros, the smallest subnormals (-1.0e-45f
    // rounds to one), the largest finite float, infinities and NaN. 1.0e7 and -9999999 lie on
    // either side of the change to exponent notation. Both shape alternatives occur.
    const std::vector<Body> bodies = {
        {{0.0f, -0.5f}, {1.0f, -9.81f}, Circle{0.5f}, {0.2f, 0.8f}},
        {{-0.0f, from_bits(1)},
         {-testbits::inf, testbits::inf},
         Circle{-0.5f},
         {testbits::nan, -0.0f}},
        {{3.4028235e38f, -1.0e-45f},
         {1.0e7f, -9999999.0f},
         Box{-1.0f, testbits::nan},
         {1.0f, 0.0f}},
        {{from_bits(0x50061C46), from_bits(0x3F848000)},
         {0.1f, -0.1f},
         Circle{-testbits::inf},
         {-1.5f, 2.5f}},
    };
    const std::optional<std::vector<Body>> back =
        read_value<std::vector<Body>>(write_value(bodies));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Body& a = bodies[i];
        const Body& b = (*back)[i];
        EXPECT_SAME_VEC(b.pos, a.pos);
        EXPECT_SAME_VEC(b.vel, a.vel);
        // Fatal, because std::get below throws if the read shape holds the other alternative.
        ASSERT_EQ(b.shape.index(), a.shape.index());
        if (const auto* c = std::get_if<Circle>(&a.shape)) {
            EXPECT_SAME_FLOAT(std::get<Circle>(b.shape).radius, c->radius);
        } else {
            EXPECT_SAME_FLOAT(std::get<Box>(b.shape).width, std::get<Box>(a.shape).width);
            EXPECT_SAME_FLOAT(std::get<Box>(b.shape).height, std::get<Box>(a.shape).height);
        }
        EXPECT_SAME_FLOAT(b.material.friction, a.material.friction);
        EXPECT_SAME_FLOAT(b.material.bounce, a.material.bounce);
        // A body must also read back on its own, without the list around it.
        const std::optional<Body> single = read_value<Body>(write_value(a));
        ASSERT_TRUE(single);
        EXPECT_SAME_VEC(single->pos, a.pos);
    }
}

}  // namespace
