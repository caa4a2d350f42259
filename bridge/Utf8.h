// Strict UTF-8 checking of input lines.
#pragma once

#include <cstddef>
#include <string_view>

// The offset of the first byte of `bytes` that does not belong to well-formed
// UTF-8 (stray continuation byte, overlong form, surrogate, value above
// U+10FFFF, sequence cut off at the end), or npos when all of it is
// well-formed.
std::size_t bw_py_find_invalid_utf8(std::string_view bytes);
