// Writing results in the value text syntax, and quoting names for messages.
//
// Every text written here reads back (ValueRead.h) as the same value, a NaN
// as a NaN and -0.0 as -0.0. Written texts are ASCII, hold no white space
// but the one space after "Left" / "Right", and never fail to be produced.
//
// `prec` is the precedence context: 0 for a whole result and for elements of
// tuples and lists, 11 for the argument of an alternative. A negative Float
// is parenthesised when prec > 6, an alternative when prec >= 11.
//
// The appending forms write onto the end of `out`, so a long result is built
// without copies; the others return a fresh string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "physics/Physics2D.h"

// The shortest digits that lie strictly between the midpoints to the two
// neighbouring floats (the nearer last digit, an exact half going up), in
// fixed form for 0.1 <= |x| < 1e7 ("9.81", "1234567.0") and exponent form
// otherwise ("1.0e7", "5.0e-2"); "0.0", "-0.0", "Infinity", "-Infinity",
// "NaN" (any NaN, no sign).
void write_value(std::string& out, float x, int prec = 0);
std::string write_value(float x, int prec = 0);

// Pairs "(x,y)" / "(friction,bounce)"; the elements stand bare.
void write_value(std::string& out, physics2d::Vec v, int prec = 0);
void write_value(std::string& out, physics2d::Material m, int prec = 0);

// "Left r" for a circle, "Right (w,h)" for a box.
void write_value(std::string& out, const physics2d::BodyShape& shape, int prec = 0);

// "(position,velocity,shape,material)".
void write_value(std::string& out, const physics2d::Body& body, int prec = 0);
std::string write_value(const physics2d::Body& body, int prec = 0);

// "[body,body,...]", "[]" when empty.
void write_value(std::string& out, const std::vector<physics2d::Body>& bodies, int prec = 0);
std::string write_value(const std::vector<physics2d::Body>& bodies, int prec = 0);

// The triple "(nx,ny,friction)"; the caller writes "Just " in front.
void write_value(std::string& out, physics2d::GroundContact g, int prec = 0);
std::string write_value(physics2d::GroundContact g, int prec = 0);

// An integer in decimal: "-" when negative, no "+", no leading zeros.
void write_int(std::string& out, std::int64_t n);

// `name` (UTF-8) between double quotes, as ASCII: '"' and '\' escaped by a
// backslash, printable ASCII as is, control characters and DEL by their
// names ("\n", "\SOH", "\DEL", ...), anything above U+007F as a backslash
// and the decimal code point; "\&" separates an escape from a following
// character that would otherwise extend it. A byte that is not part of
// well-formed UTF-8 is written as U+FFFD.
void quote_name(std::string& out, std::string_view name);
std::string quote_name(std::string_view name);

// The quoted form of the one code point (or stray byte) at name[i], without
// the surrounding quotes, written at `out` (room for quote_piece_max
// characters); advances i past it and gives the number of characters. A name
// quoted piece by piece reads as quote_name's, so a long one can be written
// without being copied.
constexpr std::size_t quote_piece_max = 12;
std::size_t quote_piece(char* out, std::string_view name, std::size_t& i);
