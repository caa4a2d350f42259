// Reading argument texts: the value text syntax that the host writes for the
// five argument types and for the parts they are built from.
//
// Every reader takes the whole text (UTF-8 bytes) and gives the one value it
// denotes, or nothing. White space (ASCII tab to carriage return, the space
// and the Unicode space separators) may stand around every token, any value
// may stand in extra parentheses, and numbers are rounded once, directly to
// single precision. Reading keeps no state and never fails otherwise: any
// text, however long, deeply nested or malformed, gives a value or nothing.
// Nesting depth is bounded only by the text (no recursion).
#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "physics/Physics2D.h"

// A Float: a number token (decimal, or 0x / 0o / 0b integer), "NaN" or
// "Infinity", optionally after a sign "-".
std::optional<float> read_float(std::string_view text);

// A StaticBody: "(" position "," shape "," material ")", the shape
// "Left" r, or "Right" followed by "(Left (w,h))" or "(Right (w,h,angle))".
std::optional<physics2d::StaticBody> read_static_body(std::string_view text);

// A Body: "(" position "," velocity "," shape "," material ")", the shape
// "Left" r (circle) or "Right (w,h)" (box).
std::optional<physics2d::Body> read_body(std::string_view text);

// Lists "[" ... "]" of StaticBody / Body; "[]" is the empty list of either.
std::optional<std::vector<physics2d::StaticBody>> read_static_bodies(std::string_view text);
std::optional<std::vector<physics2d::Body>> read_bodies(std::string_view text);

// The component readers, on whole texts likewise.
std::optional<physics2d::Vec> read_vec(std::string_view text);            // "(x,y)"
std::optional<physics2d::Material> read_material(std::string_view text);  // "(friction,bounce)"
std::optional<physics2d::BodyShape> read_body_shape(std::string_view text);
std::optional<physics2d::StaticShape> read_static_shape(std::string_view text);

// Reads `text` as a value of one of the five argument types, which are told
// apart by their C++ types: float, StaticBody, Body, std::vector<StaticBody>,
// std::vector<Body>. Same as the reader above of that type.
template <class T>
std::optional<T> read_value(std::string_view text) {
    using physics2d::Body;
    using physics2d::StaticBody;
    if constexpr (std::is_same_v<T, float>) {
        return read_float(text);
    } else if constexpr (std::is_same_v<T, StaticBody>) {
        return read_static_body(text);
    } else if constexpr (std::is_same_v<T, Body>) {
        return read_body(text);
    } else if constexpr (std::is_same_v<T, std::vector<StaticBody>>) {
        return read_static_bodies(text);
    } else {
        static_assert(std::is_same_v<T, std::vector<Body>>, "not an argument type");
        return read_bodies(text);
    }
}
