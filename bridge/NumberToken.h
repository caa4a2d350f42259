// The number tokens of the value text syntax and their values.
#pragma once

namespace bridge {

// Takes the longest number token that starts at `p` (which must point at an
// ASCII digit, p < end) and gives its value rounded once to the nearest
// float, ties to even, subnormals included; too large a value gives
// +Infinity, too small a one +0.0. Sets `p` just past the token.
//
// Tokens: decimal digits, then optionally "." and digits, then optionally
// "e" or "E", an optional sign and digits ("." and "e" belong to the token
// only when digits follow); or "0x"/"0X", "0o"/"0O", "0b"/"0B" and digits of
// that base. Any number of digits is handled exactly; the cost is linear in
// the length of the token.
float read_number_token(const char*& p, const char* end);

}  // namespace bridge
