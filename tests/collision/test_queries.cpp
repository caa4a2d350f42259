// Collision queries of one body against one static body.
#include <optional>
#include <utility>
#include <vector>

#include "physics/collision/Collision.h"
#include "tests/support/Bits.h"

using namespace physics2d;
using testbits::inf;

namespace {

const float NaN = testbits::nan;
const Material mat{0.5f, 0.5f};

// One body and one static body, with the answers expected from the three queries. An empty time
// means the two never touch.
struct QueryCase {
    const char* what;
    StaticBody s;
    Body b;
    bool horizontal;
    std::optional<float> time;
    // Limits for does_collide and the answers expected.
    std::vector<std::pair<float, bool>> limits;
};

// In the first row the box side is at x = 4 and the circle of radius 1 starts at 0, which leaves a
// gap of 3 at speed 2, so the time is 1.5. A limit equal to that time still collides, the next
// smaller float does not, and a NaN limit never does.
const QueryCase query_cases[] = {
    {"side of a rotated box",
     {{5, 0}, RotatedBox{2, 2, 90}, mat},
     {{0, 0}, {2, 0}, Circle{1}, mat},
     false,
     1.5f,
     {{1.5f, true}, {inf, true}, {1.4999999f, false}, {-1, false}, {NaN, false}}},
    {"top of a box",
     {{0, 5}, Box{4, 2}, mat},
     {{0, 0}, {0, 2}, Circle{1}, mat},
     true,
     1.5f,
     {{1.5f, true}, {1.4999999f, false}, {0, false}, {-inf, false}}},
    // |ny| equal to |nx| is not horizontal.
    {"corner at 45 degrees",
     {{5, 5}, Box{2, 2}, mat},
     {{0, 0}, {1, 1}, Circle{1}, mat},
     false,
     3.2928932f,
     {{3.2928932f, true}, {3.292893f, false}}},
    {"miss",
     {{5, 5}, Box{2, 2}, mat},
     {{0, 0}, {1, 0}, Circle{1}, mat},
     false,
     std::nullopt,
     {{inf, false}, {NaN, false}}},
};

TEST(Queries, AnsweredFromOneSweep) {
    for (const QueryCase& c : query_cases) {
        SCOPED_TRACE(c.what);
        // This query takes the moving body first, the other two take the static body first. A miss
        // counts as not horizontal.
        EXPECT_EQ(is_collision_horizontal(c.b, c.s), c.horizontal);
        const auto t = get_collision_time(c.s, c.b);
        // A mismatch must end the test here, because c.time is dereferenced below.
        ASSERT_EQ(t.has_value(), c.time.has_value());
        if (t) {
            EXPECT_SAME_FLOAT(*t, *c.time);
        }
        for (const auto& [limit, want] : c.limits) {
            EXPECT_EQ(does_collide(limit, c.s, c.b), want) << "limit " << limit;
        }
    }
}

}  // namespace
