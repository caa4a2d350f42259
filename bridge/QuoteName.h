// Names of stored values as error messages show them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bridge {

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

}  // namespace bridge
