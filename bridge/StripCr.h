// The trailing carriage return of a request line.
#pragma once

#include <string_view>

// `line` without its last character when that is CR; otherwise `line`. At most
// one CR is removed.
std::string_view bw_py_strip_cr(std::string_view line);
