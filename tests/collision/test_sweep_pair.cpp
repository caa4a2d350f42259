// The sweep of two moving bodies: time and the normal from the second body
// towards the first.
#include <optional>

#include "physics/collision/Collision.h"
#include "tests/support/Bits.h"

using namespace physics2d;

namespace {

const float NaN = testbits::nan;
const Material mat{0.5f, 0.5f};

// The order of a and b matters: exchanging them keeps the time and turns the normal round.
struct PairCase {
    const char* what;
    Body a;
    Body b;
    std::optional<PairHit> want;
};

// In the first row the centres are 5 apart and the radii take 2, so a gap of 3 closes at speed 2
// in 1.5. The box row has the same numbers from two half widths of 1, and its offset of 0.5 in y
// changes nothing. Equal velocities give no relative motion, hence no hit even for overlapping
// bodies.
const PairCase pair_cases[] = {
    {"circle towards a resting circle",
     {{0, 0}, {2, 0}, Circle{1}, mat},
     {{5, 0}, {0, 0}, Circle{1}, mat},
     PairHit{1.5f, {-1, 0}}},
    {"the same pair exchanged: the normal turns",
     {{5, 0}, {0, 0}, Circle{1}, mat},
     {{0, 0}, {2, 0}, Circle{1}, mat},
     PairHit{1.5f, {1, 0}}},
    {"both moving: the relative velocity counts",
     {{0, 0}, {1, 0}, Circle{1}, mat},
     {{5, 0}, {-1, 0}, Circle{1}, mat},
     PairHit{1.5f, {-1, 0}}},
    {"two boxes meet face on, no rounded corner",
     {{0, 0}, {2, 0}, Box{2, 2}, mat},
     {{5, 0.5f}, {0, 0}, Box{2, 2}, mat},
     PairHit{1.5f, {-1, 0}}},
    {"equal velocities, apart",
     {{0, 0}, {2, 0}, Circle{1}, mat},
     {{5, 0}, {2, 0}, Circle{1}, mat},
     std::nullopt},
    {"equal velocities, overlapping",
     {{0, 0}, {2, 0}, Circle{1}, mat},
     {{1.5f, 0}, {2, 0}, Circle{1}, mat},
     std::nullopt},
    {"overlapping and approaching: now",
     {{0, 0}, {2, 0}, Circle{1}, mat},
     {{1.5f, 0}, {0, 0}, Circle{1}, mat},
     PairHit{0, {-1, 0}}},
    {"overlapping and parting",
     {{0, 0}, {-2, 0}, Circle{1}, mat},
     {{1.5f, 0}, {0, 0}, Circle{1}, mat},
     std::nullopt},
    {"passing by",
     {{0, 3}, {2, 0}, Circle{1}, mat},
     {{5, 0}, {0, 0}, Circle{1}, mat},
     std::nullopt},
};

TEST(SweepPair, TimeAndNormalTowardsTheFirstBody) {
    for (const PairCase& c : pair_cases) {
        SCOPED_TRACE(c.what);
        // The table is const, so the bodies are copied before their materials are overwritten.
        Body a = c.a;
        Body b = c.b;
        for (int materials = 0; materials < 2; ++materials) {
            // Materials are never read: the second round spoils them.
            const auto got = sweep_pair(a, b);
            // Both rounds are held to the same expected value, so a result that depended on a
            // material would fail in the second.
            ASSERT_EQ(got.has_value(), c.want.has_value());
            if (got) {
                EXPECT_SAME_FLOAT(got->t, c.want->t);
                EXPECT_SAME_VEC(got->normal, c.want->normal);
            }
            // Runs after the first comparison, so round one uses ordinary materials and round two
            // uses NaN and out-of-range ones.
            a.material = {NaN, 9};
            b.material = {-1, NaN};
        }
    }
}

}  // namespace
