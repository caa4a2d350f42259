// Writing results in the value text syntax.
//
// Every text written here reads back (ValueRead.h) as the same value, a NaN
// as a NaN and -0.0 as -0.0. Written texts are ASCII, hold no white space
// but the one space after "Left" / "Right", and never fail to be produced.
//
// `prec` is the precedence context: 0 for a whole result and for elements of
// tuples and lists, 11 for the argument of an alternative. A negative Float
// is parenthesised when prec > 6, an alternative when prec >= 11.
//
// Each form writes onto the end of `out`: a result is built where it will be
// sent from, its digits produced in place, and a buffer kept from one reply
// to the next already has the room.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "physics/Physics2D.h"

namespace bridge {

// The shortest digits that lie strictly between the midpoints to the two
// neighbouring floats (the nearer last digit, an exact half going up), in
// fixed form for 0.1 <= |x| < 1e7 ("9.81", "1234567.0") and exponent form
// otherwise ("1.0e7", "5.0e-2"); "0.0", "-0.0", "Infinity", "-Infinity",
// "NaN" (any NaN, no sign).
void write_value(std::string& out, float x, int prec = 0);

// Pairs "(x,y)" / "(friction,bounce)"; the elements stand bare.
void write_value(std::string& out, physics2d::Vec v, int prec = 0);
void write_value(std::string& out, physics2d::Material m, int prec = 0);

// "Left r" for a circle, "Right (w,h)" for a box.
void write_value(std::string& out, const physics2d::BodyShape& shape, int prec = 0);

// "(position,velocity,shape,material)".
void write_value(std::string& out, const physics2d::Body& body, int prec = 0);

// "[body,body,...]", "[]" when empty.
void write_value(std::string& out, const std::vector<physics2d::Body>& bodies, int prec = 0);

// The triple "(nx,ny,friction)"; the caller writes "Just " in front.
void write_value(std::string& out, physics2d::GroundContact g, int prec = 0);

// The text of `value` alone, by the form above for its type.
template <class V>
requires(!std::is_same_v<V, std::string>) std::string write_value(const V& value, int prec = 0) {
    std::string out;
    write_value(out, value, prec);
    return out;
}

// An integer in decimal: "-" when negative, no "+", no leading zeros.
void write_int(std::string& out, std::int64_t n);

}  // namespace bridge
