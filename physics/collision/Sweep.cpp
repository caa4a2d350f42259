/*
 * Hands the shared contact tests the two sweep kernels, so a static body and a prebuilt contact
 * are swept by the same routines.
 */
#include "physics/collision/Sweep.h"

#include <span>

#include "physics/collision/ContactTest.h"
#include "physics/collision/SweepPoly.h"
#include "physics/collision/SweepRRect.h"

namespace physics2d {

namespace {

// Lambdas rather than function pointers, so that the calls stay direct.
constexpr auto rrect = [](Vec c, float hw, float hh, float r, Vec p, Vec v) {
    return sweep_rrect(c, hw, hh, r, p, v);
};
constexpr auto poly = [](std::span<const Edge> edges, Vec p, Vec v) {
    return sweep_poly(edges, p, v);
};

}  // namespace

std::optional<Hit> sweep(const StaticBody& s, const Body& b) {
    return detail::test_static(s, b, rrect, poly);
}

// Nothing is grown here: k must already include the shape of the body whose position is p.
std::optional<Hit> detail::sweep_contact(const Contact& k, Vec p, Vec v) {
    return detail::test_contact(k, p, v, rrect, poly);
}

}  // namespace physics2d
