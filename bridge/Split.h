// Cutting a request line into fields.
#pragma once

#include <string_view>
#include <vector>

// The fields of `line` between U+001F separators, in order, empty ones
// included: k separators give k + 1 fields, so the result is never empty.
// The fields view `line`, which must outlive them.
std::vector<std::string_view> bw_py_split(std::string_view line);
