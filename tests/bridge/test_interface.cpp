// The host-facing names take their targets' arguments in their targets' order.
#include <gtest/gtest.h>

#include <optional>
#include <type_traits>
#include <vector>

#include "bridge/Interface.h"
#include "tests/support/Bits.h"

namespace {

using physics2d::Body;
using physics2d::StaticBody;

// Comparing function pointer types pins the return type, every parameter type and their order
// while compiling, so changing one signature without its counterpart stops the build.
static_assert(
    std::is_same_v<decltype(&Interface::update_objects), decltype(&physics2d::update_list)>);
static_assert(
    std::is_same_v<decltype(&Interface::check_collision), decltype(&physics2d::does_collide)>);
static_assert(std::is_same_v<decltype(&Interface::min_pos), decltype(&physics2d::min_pos)>);
static_assert(std::is_same_v<decltype(&Interface::get_collision_time),
                             decltype(&physics2d::get_collision_time)>);
static_assert(std::is_same_v<decltype(&Interface::is_collision_horizontal),
                             decltype(&physics2d::is_collision_horizontal)>);
// This signature is written out in full instead of being taken from a physics2d function, so a
// change to the parameters or to the optional GroundContact result has to be repeated here.
static_assert(
    std::is_same_v<decltype(&Interface::is_on_ground), std::optional<physics2d::GroundContact> (*)(
                                                           float, const std::vector<StaticBody>&,
                                                           const std::vector<Body>&, const Body&)>);

// Arguments of one type could be passed on swapped and still compile.
TEST(Interface, PassesArgumentsOfTheSameTypeInOrder) {
    const Body ball{{0.0f, 0.0f}, {1.0f, -10.0f}, physics2d::Circle{0.5f}, {0.2f, 0.8f}};
    // The step is 0.5 and the acceleration 4, so vel.y becomes -10 + 4 * 0.5 = -8, while pos.y
    // uses the old velocity: -10 * 0.5 = -5. Swapping the two floats would still give -8, so only
    // the position check can tell them apart.
    const std::vector<Body> next = Interface::update_objects(0.5f, 4.0f, {}, {ball});
    ASSERT_EQ(next.size(), 1u);
    EXPECT_SAME_VEC(next[0].pos, (physics2d::Vec{0.5f, -5.0f}));
    EXPECT_SAME_VEC(next[0].vel, (physics2d::Vec{1.0f, -8.0f}));

    // The negative -1 is passed over and 2 beats 3, so neither the plain minimum nor the first
    // positive value would pass.
    const std::optional<float> least = Interface::min_pos({-1.0f, 3.0f, 2.0f});
    ASSERT_TRUE(least.has_value());
    EXPECT_SAME_FLOAT(*least, 2.0f);
}

}  // namespace
