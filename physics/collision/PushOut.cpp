/*
 * Feeds the two push-out routines to the shared contact dispatch, which chooses between them by
 * contact kind. One entry point starts from the bodies, the other from a ready contact, which
 * is_on_ground reuses after its sweeps.
 */
#include "physics/collision/PushOut.h"

#include <span>

#include "physics/collision/ContactTest.h"
#include "physics/collision/PushOutPoly.h"
#include "physics/collision/PushOutRRect.h"

namespace physics2d {

namespace {

// As in sweep; a push-out reads no velocity.
constexpr auto rrect = [](Vec c, float hw, float hh, float r, Vec p, Vec /*v*/) {
    return push_out_rrect(c, hw, hh, r, p);
};
constexpr auto poly = [](std::span<const Edge> edges, Vec p, Vec /*v*/) {
    return push_out_poly(edges, p);
};

}  // namespace

std::optional<PushOut> push_out(const StaticBody& s, const Body& b) {
    return detail::test_static(s, b, rrect, poly);
}

std::optional<PushOut> detail::push_out_contact(const Contact& k, Vec p) {
    // The zero velocity merely fills the dispatch's parameter.
    return detail::test_contact(k, p, Vec{0.0f, 0.0f}, rrect, poly);
}

}  // namespace physics2d
