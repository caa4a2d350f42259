/*
 * Checks slab, which gives the times at which a point moving along one axis enters and leaves the
 * range from lo to hi. A moving point gets a span even when it lies in the past or is NaN. A still
 * point gets either an unlimited span or none.
 */
#include <optional>

#include "physics/collision/Collision.h"
#include "tests/support/Bits.h"

using namespace physics2d;
using testbits::inf;

namespace {

const float NaN = testbits::nan;

struct SlabCase {
    const char* what;
    float p, v, lo, hi;
    std::optional<SlabSpan> want;
};

// From p = -5 at speed 2 the bounds -2 and 2 are met at 3 / 2 = 1.5 and 7 / 2 = 3.5. With negative
// speed hi is met first, so the bounds change roles.
const SlabCase slab_cases[] = {
    {"still inside", 0.0f, 0.0f, -1.0f, 1.0f, SlabSpan{-inf, inf}},
    {"negative zero speed is still", 0.0f, -0.0f, -1.0f, 1.0f, SlabSpan{-inf, inf}},
    {"still on upper bound", 1.0f, 0.0f, -1.0f, 1.0f, std::nullopt},
    {"still on lower bound", -1.0f, 0.0f, -1.0f, 1.0f, std::nullopt},
    {"still outside", 3.0f, 0.0f, -1.0f, 1.0f, std::nullopt},
    {"still NaN start", NaN, 0.0f, -1.0f, 1.0f, std::nullopt},
    {"still NaN bound", 0.0f, 0.0f, NaN, 1.0f, std::nullopt},
    {"forward enters at lo", -5.0f, 2.0f, -2.0f, 2.0f, SlabSpan{1.5f, 3.5f}},
    {"backward enters at hi", 5.0f, -2.0f, -2.0f, 2.0f, SlabSpan{1.5f, 3.5f}},
    {"past times kept", 5.0f, 2.0f, -2.0f, 2.0f, SlabSpan{-3.5f, -1.5f}},
    {"inside gives negative entry", 0.5f, 4.0f, -1.0f, 1.0f, SlabSpan{-0.375f, 0.125f}},
    {"NaN speed", 0.0f, NaN, -1.0f, 1.0f, SlabSpan{NaN, NaN}},
    {"NaN start moving", NaN, 1.0f, -1.0f, 1.0f, SlabSpan{NaN, NaN}},
    {"reversed bounds not corrected", 0.0f, 2.0f, 1.0f, -1.0f, SlabSpan{0.5f, -0.5f}},
    // Multiplying by a rounded 1/3 would give 0.30000001 for the exit.
    {"true division", 0.1f, 3.0f, -1.0f, 1.0f, SlabSpan{-0.36666667f, 0.29999998f}},
    {"infinite start", inf, 2.0f, -2.0f, 2.0f, SlabSpan{-inf, -inf}},
};

TEST(Slab, TableOfCases) {
    for (const SlabCase& c : slab_cases) {
        SCOPED_TRACE(c.what);
        const std::optional<SlabSpan> got = slab(c.p, c.v, c.lo, c.hi);
        // Stops before the comparisons below could dereference an empty want.
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_SAME_FLOAT(got->entry, c.want->entry);
            EXPECT_SAME_FLOAT(got->exit, c.want->exit);
        }
    }
}

}  // namespace
