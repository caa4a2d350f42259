/*
 * Runs push_out_poly on short edge lists and compares each answer with the table by bit pattern.
 * Edge order is part of the input, because it settles ties and decides which NaN distance is kept.
 * Several rows therefore share one square whose bottom edge comes last.
 */
#include <optional>
#include <vector>

#include "physics/collision/Collision.h"
#include "tests/support/Bits.h"

using namespace physics2d;

namespace {

const float NaN = testbits::nan;

// The unit square with its edges in this order: right, top, left, bottom.
const std::vector<Edge> square = {
    {{1, 0}, {1, 0}}, {{0, 1}, {0, 1}}, {{-1, 0}, {-1, 0}}, {{0, -1}, {0, -1}}};

// An empty want means no push-out: the point is outside, no deeper than touch_eps, or the edge
// list is empty.
struct PolyCase {
    const char* what;
    std::vector<Edge> edges;
    Vec p;
    std::optional<PushOut> want;
};

TEST(PushOutPoly, TableOfCases) {
    // For the point (0.2, 0.5) the depths are 0.8 right, 0.5 top, 1.2 left and 1.5 bottom. The top
    // wins, and moving 0.5 along its normal gives (0.2, 1).
    const PolyCase cases[] = {
        {"nearest is the first edge", square, {0.5f, 0.2f}, PushOut{{1, 0.2f}, {1, 0}}},
        {"nearest is the top", square, {0.2f, 0.5f}, PushOut{{0.2f, 1}, {0, 1}}},
        {"tie goes to the later edge", square, {0.5f, 0.5f}, PushOut{{0.5f, 1}, {0, 1}}},
        {"four-way tie goes to the last", square, {0, 0}, PushOut{{0, -1}, {0, -1}}},
        {"within touch_eps", square, {0.9995f, 0}, std::nullopt},
        {"depth exactly touch_eps", {{{0, 0}, {1, 0}}}, {-touch_eps, 0}, std::nullopt},
        {"just deeper than touch_eps", {{{0, 0}, {1, 0}}}, {-0.0011f, 0}, PushOut{{0, 0}, {1, 0}}},
        {"outside", square, {2, 0}, std::nullopt},
        {"empty list", {}, {0, 0}, std::nullopt},
        {"single edge", {{{1, 0}, {1, 0}}}, {0.5f, 0}, PushOut{{1, 0}, {1, 0}}},
        {"NaN first distance is kept", square, {NaN, 0}, PushOut{{NaN, NaN}, {1, 0}}},
        {"NaN later distance never replaces",
         {{{0, 1}, {0, 1}}, {{1, 0}, {NaN, 0}}},
         {0.5f, 0.5f},
         PushOut{{0.5f, 1}, {0, 1}}},
        // The stored normal is used as it is, not normalised again.
        {"normal kept as stored", {{{1, 0}, {2, 0}}}, {0.5f, 0}, PushOut{{2.5f, 0}, {2, 0}}},
    };
    for (const PolyCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_SAME_PUSHOUT(push_out_poly(c.edges, c.p), c.want);
    }
}

}  // namespace
