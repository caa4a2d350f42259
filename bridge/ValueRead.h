// Reading argument texts: the value text syntax that the host writes for the
// five argument types and for the parts they are built from.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "physics/Physics2D.h"

namespace bridge {

// Reads the whole of `text` (UTF-8 bytes) as one value of type T and gives
// it, or nothing when the text is no such value. T is one of the five
// argument types, float, StaticBody, Body and the std::vectors of either,
// or one of their parts: Vec, Material, BodyShape, StaticShape.
//
// The forms: a Float is a number token (decimal, or an integer after 0x, 0o
// or 0b), "NaN" or "Infinity", perhaps after a sign "-"; Vec and Material
// are pairs "(a,b)"; a BodyShape is "Left" r or "Right" (w,h); a
// StaticShape "Left" r, "Right (Left (w,h))" or "Right (Right (w,h,angle))";
// a Body "(position,velocity,shape,material)", a StaticBody
// "(position,shape,material)", a list "[a,b,...]" ("[]" is the empty list of
// either type). White space (ASCII tab to carriage return, the space and the
// Unicode space separators) may stand around every token, any value may
// stand in extra parentheses, and a number is rounded once, directly to
// single precision.
//
// Pure and allocation-free but for the list it builds. Any text, however
// long, deeply nested or malformed, gives a value or nothing in one pass
// over it: nesting costs no stack, since the extra parentheses in front of a
// value are counted rather than recursed into. (Defined for the nine types
// above, in ValueRead.cpp.)
template <class T>
std::optional<T> read_value(std::string_view text);

}  // namespace bridge
