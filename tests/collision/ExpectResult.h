// Bitwise comparison of optional Hit and PushOut results, so that a table of
// cases can state "absent" and exact values side by side.
#pragma once

#include <optional>

#include "physics/Physics2D.h"
#include "tests/support/Bits.h"

namespace testbits {

// The parameters follow what EXPECT_PRED_FORMAT2 passes: the source text of both arguments, then
// their values. The messages treat a as the result and b as the expectation.
inline ::testing::AssertionResult SameHit(const char* ea, const char* eb,
                                          const std::optional<physics2d::Hit>& a,
                                          const std::optional<physics2d::Hit>& b) {
    // Taken when at least one side is absent, which is a match only if both are. Past this block
    // both optionals hold a value and may be dereferenced.
    if (!a || !b) {
        if (a.has_value() == b.has_value()) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << ea << " is " << (a ? "present" : "absent") << ", expected " << eb << " "
               << (b ? "present" : "absent");
    }
    // Fields are compared through same because == would take -0.0 for 0.0 and could not match a
    // NaN to itself.
    if (same(a->t, b->t) && same(a->normal.x, b->normal.x) && same(a->normal.y, b->normal.y) &&
        same(a->pos.x, b->pos.x) && same(a->pos.y, b->pos.y)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << ea << " = (t " << show(a->t) << ", n (" << show(a->normal.x) << ", "
           << show(a->normal.y) << "), p (" << show(a->pos.x) << ", " << show(a->pos.y)
           << ")), expected (t " << show(b->t) << ", n (" << show(b->normal.x) << ", "
           << show(b->normal.y) << "), p (" << show(b->pos.x) << ", " << show(b->pos.y) << "))";
}

inline ::testing::AssertionResult SamePushOut(const char* ea, const char* eb,
                                              const std::optional<physics2d::PushOut>& a,
                                              const std::optional<physics2d::PushOut>& b) {
    // As in SameHit, this settles absence first so that the code below can dereference both.
    if (!a || !b) {
        if (a.has_value() == b.has_value()) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << ea << " is " << (a ? "present" : "absent") << ", expected " << eb << " "
               << (b ? "present" : "absent");
    }
    // No time is compared here, only the position and normal.
    if (same(a->pos.x, b->pos.x) && same(a->pos.y, b->pos.y) && same(a->normal.x, b->normal.x) &&
        same(a->normal.y, b->normal.y)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << ea << " = (p (" << show(a->pos.x) << ", " << show(a->pos.y) << "), n ("
           << show(a->normal.x) << ", " << show(a->normal.y) << ")), expected (p ("
           << show(b->pos.x) << ", " << show(b->pos.y) << "), n (" << show(b->normal.x) << ", "
           << show(b->normal.y) << "))";
}

}  // namespace testbits

// Pass the computed result first and the expected value second, or a failure message names them
// the wrong way round. A mismatch is not fatal, so a loop over a table goes on to its remaining
// cases.
#define EXPECT_SAME_HIT(a, b) EXPECT_PRED_FORMAT2(::testbits::SameHit, a, b)
#define EXPECT_SAME_PUSHOUT(a, b) EXPECT_PRED_FORMAT2(::testbits::SamePushOut, a, b)
