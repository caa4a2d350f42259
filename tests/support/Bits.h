// Comparing floats, and the physics values made of them, by bit pattern, so
// that -0.0 and NaN are checked too. Two floats are the same when their bits
// are equal or both are NaN. The comparisons and their printing need only the
// physics values (the fuzz targets use them with TESTBITS_NO_GTEST defined);
// the GoogleTest assertions on them follow.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "physics/Physics2D.h"
#include "physics/simulation/Event.h"

namespace testbits {

using physics2d::Body;
using physics2d::BodyShape;
using physics2d::Box;
using physics2d::Circle;
using physics2d::GroundContact;
using physics2d::Hit;
using physics2d::Material;
using physics2d::PairHit;
using physics2d::PushOut;
using physics2d::RotatedBox;
using physics2d::StaticBody;
using physics2d::StaticShape;
using physics2d::Vec;

// Reduces equality of physics values to bit patterns: the float overload of same decides, and the
// overloads for structs, variants, optionals and vectors pass their parts down to it, comparing
// body indices and kinds with ==. The show overloads turn the same values into text, and Same and
// SameList join both halves into a GoogleTest result for the macros at the end. Declaration order
// matters: argument-dependent lookup searches physics2d and std for these types, not testbits, so
// an overload must stand above the templates that call it.
inline std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }
// The inverse of bits, for values a literal can't pin down: from_bits(0x80000000) is -0.0.
inline float from_bits(std::uint32_t u) { return std::bit_cast<float>(u); }

inline constexpr float inf = std::numeric_limits<float>::infinity();
// One NaN is enough as an expected value, since same accepts a NaN with any payload in its place.
inline const float nan = std::numeric_limits<float>::quiet_NaN();

inline bool same(float a, float b) { return a != a ? b != b : bits(a) == bits(b); }
inline bool same(Vec a, Vec b) { return same(a.x, b.x) && same(a.y, b.y); }
inline bool same(Material a, Material b) {
    return same(a.friction, b.friction) && same(a.bounce, b.bounce);
}
inline bool same(Circle a, Circle b) { return same(a.radius, b.radius); }
inline bool same(Box a, Box b) { return same(a.width, b.width) && same(a.height, b.height); }
// The angle is compared as a stored number, so two angles that turn the box into the same position
// still count as different.
inline bool same(RotatedBox a, RotatedBox b) {
    return same(a.width, b.width) && same(a.height, b.height) && same(a.angle, b.angle);
}
// Shapes match when they are of the same kind with the same sizes.
inline bool same(const BodyShape& a, const BodyShape& b) {
    // Must come first: std::get below throws std::bad_variant_access when b holds another kind
    // than a.
    if (a.index() != b.index()) {
        return false;
    }
    // The visitor learns the kind from a and takes the same kind out of b; decay_t strips the
    // const reference to give std::get a plain type. Each kind of shape needs its own same
    // overload above, since one without it could convert back to the variant and call this
    // function again.
    return std::visit(
        [&](const auto& x) { return same(x, std::get<std::decay_t<decltype(x)>>(b)); }, a);
}
inline bool same(const StaticShape& a, const StaticShape& b) {
    if (a.index() != b.index()) {
        return false;
    }
    return std::visit(
        [&](const auto& x) { return same(x, std::get<std::decay_t<decltype(x)>>(b)); }, a);
}
// All four members count, so a step that moves a body correctly but changes its shape or material
// is still caught.
inline bool same(const Body& a, const Body& b) {
    return same(a.pos, b.pos) && same(a.vel, b.vel) && same(a.shape, b.shape) &&
           same(a.material, b.material);
}
inline bool same(const StaticBody& a, const StaticBody& b) {
    return same(a.pos, b.pos) && same(a.shape, b.shape) && same(a.material, b.material);
}
inline bool same(const Hit& a, const Hit& b) {
    return same(a.t, b.t) && same(a.normal, b.normal) && same(a.pos, b.pos);
}
inline bool same(const PairHit& a, const PairHit& b) {
    return same(a.t, b.t) && same(a.normal, b.normal);
}
inline bool same(const PushOut& a, const PushOut& b) {
    return same(a.pos, b.pos) && same(a.normal, b.normal);
}
inline bool same(const GroundContact& a, const GroundContact& b) {
    return same(a.nx, b.nx) && same(a.ny, b.ny) && same(a.friction, b.friction);
}
inline bool same(const physics2d::StaticEvent& a, const physics2d::StaticEvent& b) {
    return a.i == b.i && same(a.hit, b.hit) && same(a.s, b.s);
}
// The order of the indices counts: an event for bodies 1 and 2 is not the same as one for 2 and 1.
inline bool same(const physics2d::PairEvent& a, const physics2d::PairEvent& b) {
    return a.i == b.i && a.j == b.j && same(a.t, b.t) && same(a.normal, b.normal);
}
inline bool same(const physics2d::Event& a, const physics2d::Event& b) {
    // With equal kinds settled here, finding the kind of a is enough, and the std::get calls on b
    // can't throw.
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* x = std::get_if<physics2d::StaticEvent>(&a)) {
        return same(*x, std::get<physics2d::StaticEvent>(b));
    }
    // Reached only when a is not a StaticEvent. A further kind of event would need its own branch
    // above, because std::get would throw for it here.
    return same(std::get<physics2d::PairEvent>(a), std::get<physics2d::PairEvent>(b));
}
// Both absent, or both present with the same value.
template <class T>
bool same(const std::optional<T>& a, const std::optional<T>& b) {
    // At least one side is absent in this branch, so equal has_value() means that both are. Past
    // it, both can be dereferenced.
    if (!a || !b) {
        return a.has_value() == b.has_value();
    }
    return same(*a, *b);
}
template <class T>
bool same(const std::vector<T>& a, const std::vector<T>& b) {
    // Keeps b[i] in range below. Two empty lists are the same, and equal elements in another order
    // are not.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

// The value with every float's bits, for failure messages.
inline std::string show(float f) {
    char buf[64];
    // Nine significant digits tell any two finite floats apart, and the bits add what digits hide,
    // such as the payload of a NaN. 1.0f gives "1 [3F800000]"; the longest texts stay under 30
    // characters, well inside the buffer.
    std::snprintf(buf, sizeof buf, "%.9g [%08X]", static_cast<double>(f),
                  static_cast<unsigned>(bits(f)));
    return buf;
}
// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + string.
inline std::string join(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) {
        out += p;
    }
    return out;
}
inline std::string show(Vec v) { return join({"(", show(v.x), ", ", show(v.y), ")"}); }
// Shape and material are compared by same but not printed, so when a failure shows two equal
// texts, the difference lies there.
inline std::string show(const Body& b) { return join({"pos ", show(b.pos), " vel ", show(b.vel)}); }
inline std::string show(const Hit& h) {
    return join({"(t ", show(h.t), ", n ", show(h.normal), ", p ", show(h.pos), ")"});
}
inline std::string show(const PushOut& o) {
    return join({"(p ", show(o.pos), ", n ", show(o.normal), ")"});
}
inline std::string show(const GroundContact& g) {
    return join({"(", show(g.nx), ", ", show(g.ny), ", ", show(g.friction), ")"});
}
inline std::string show(const physics2d::Event& e) {
    if (const auto* x = std::get_if<physics2d::StaticEvent>(&e)) {
        // The event's s is likewise compared but left out of the text.
        return join({"static event of body ", std::to_string(x->i), " hit ", show(x->hit)});
    }
    const auto& p = std::get<physics2d::PairEvent>(e);
    return join({"pair event of bodies ", std::to_string(p.i), " and ", std::to_string(p.j), " at ",
                 show(p.t), ", n ", show(p.normal)});
}
template <class T>
std::string show(const std::optional<T>& o) {
    return o ? show(*o) : std::string("absent");
}

}  // namespace testbits

#ifndef TESTBITS_NO_GTEST

#include <gtest/gtest.h>

namespace testbits {

// The assertion behind every EXPECT_SAME_* below: a and b must be the same.
template <class T>
::testing::AssertionResult Same(const char* ea, const char* eb, const T& a, const T& b) {
    if (same(a, b)) {
        return ::testing::AssertionSuccess();
    }
    // The message calls b the expected value, so the expected value goes second. ea and eb are the
    // source texts of the arguments, supplied by the macro. T needs a show overload as well as
    // same, even if the comparison never fails, because this line is compiled either way.
    return ::testing::AssertionFailure()
           << ea << " = " << show(a) << ", expected " << eb << " = " << show(b);
}

// Named for callers of ASSERT_PRED_FORMAT2; the macros below name the type
// too, so that a literal converts: EXPECT_SAME_VEC(v, {0, 1}),
// EXPECT_SAME_HIT(h, std::nullopt).
inline ::testing::AssertionResult SameFloat(const char* ea, const char* eb, float a, float b) {
    return Same(ea, eb, a, b);
}

// Lists (of bodies, of events) name the first index that differs.
template <class T>
::testing::AssertionResult SameList(const char* ea, const char* eb, const std::vector<T>& a,
                                    const std::vector<T>& b) {
    if (a.size() != b.size()) {
        auto r = ::testing::AssertionFailure()
                 << ea << " has " << a.size() << " elements, " << eb << " " << b.size();
        // Runs to the longer size, so a difference is always found: if lists of 2 and 3 agree on
        // the first two elements, index 2 is reported as "none" against the extra one.
        for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
            // The size tests come first so that neither list is indexed past its end.
            if (k >= a.size() || k >= b.size() || !same(a[k], b[k])) {
                r << "; first difference at index " << k << ": "
                  << (k < a.size() ? show(a[k]) : std::string("none")) << " against "
                  << (k < b.size() ? show(b[k]) : std::string("none"));
                break;
            }
        }
        return r;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        // Stops at the first difference, as later ones often only follow from it.
        auto r = Same(ea, eb, a[k], b[k]);
        if (!r) {
            return r << "\n  at index " << k;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testbits

// These are EXPECT checks, so the test goes on after a failure; check the size with ASSERT before
// indexing a result. Braces don't shield commas from the preprocessor, so an argument with commas
// needs parentheses around it, as in (Vec{0, 1}).
#define EXPECT_SAME_FLOAT(a, b) EXPECT_PRED_FORMAT2(::testbits::SameFloat, a, b)
#define EXPECT_SAME_VEC(a, b) EXPECT_PRED_FORMAT2(::testbits::Same<::physics2d::Vec>, a, b)
#define EXPECT_SAME_BODY(a, b) EXPECT_PRED_FORMAT2(::testbits::Same<::physics2d::Body>, a, b)
#define EXPECT_SAME_BODIES(a, b) EXPECT_PRED_FORMAT2(::testbits::SameList<::physics2d::Body>, a, b)
#define EXPECT_SAME_EVENTS(a, b) EXPECT_PRED_FORMAT2(::testbits::SameList<::physics2d::Event>, a, b)
// The optional is named as the type so that a plain event, an optional one and std::nullopt are
// all accepted on either side.
#define EXPECT_SAME_EVENT(a, b) \
    EXPECT_PRED_FORMAT2(::testbits::Same<std::optional<::physics2d::Event>>, a, b)
#define EXPECT_SAME_HIT(a, b) \
    EXPECT_PRED_FORMAT2(::testbits::Same<std::optional<::physics2d::Hit>>, a, b)
#define EXPECT_SAME_PUSHOUT(a, b) \
    EXPECT_PRED_FORMAT2(::testbits::Same<std::optional<::physics2d::PushOut>>, a, b)
#define EXPECT_SAME_GROUND(a, b) \
    EXPECT_PRED_FORMAT2(::testbits::Same<std::optional<::physics2d::GroundContact>>, a, b)

#endif  // TESTBITS_NO_GTEST
