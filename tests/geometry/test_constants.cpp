/*
 * Pins the tuning constants to exact values and checks the limits of cap_friction.
 */
#include <cstdint>

#include "physics/Physics2D.h"
#include "tests/support/Bits.h"

using namespace physics2d;
using testbits::bits;
using testbits::from_bits;

// Comparing bit patterns catches a change of a single rounding step in a float constant.
TEST(TuningConstants, HaveTheirExactBitPatterns) {
    EXPECT_EQ(bits(touch_eps), 0x3A83126Fu);
    EXPECT_EQ(bits(same_time), 0x3727C5ACu);
    EXPECT_EQ(bits(rest_speed), 0x40A00000u);
    EXPECT_EQ(bits(min_approach), 0x3D4CCCCDu);
    EXPECT_EQ(max_bounces, std::int64_t{8});
    EXPECT_EQ(solver_passes, std::int64_t{30});
    EXPECT_EQ(separation_rounds, std::int64_t{4});
}

TEST(CapFriction, ClampsToUnitIntervalKeepingNegativeZero) {
    struct Case {
        float in;
        float out;
    };
    // Values inside 0 to 1 come back unchanged, including -0.0 and the smallest subnormal.
    // Negative values and NaN become +0, and larger ones become 1.
    const Case cases[] = {
        {2.5f, 1.0f},          {1.0f, 1.0f},
        {0.25f, 0.25f},        {0.0f, 0.0f},
        {-0.0f, -0.0f},        {-0.5f, 0.0f},
        {testbits::inf, 1.0f}, {-testbits::inf, 0.0f},
        {testbits::nan, 0.0f}, {from_bits(0x00000001u), from_bits(0x00000001u)},
    };
    for (const Case& c : cases) {
        EXPECT_SAME_FLOAT(cap_friction(c.in), c.out) << "input " << testbits::show(c.in);
    }
}
