#include "bridge/Split.h"

#include <algorithm>

std::vector<std::string_view> bw_py_split(std::string_view line) {
    constexpr char separator = '\x1f';
    std::vector<std::string_view> fields;
    // Sized up front: a line of many separators is still one allocation.
    fields.reserve(static_cast<std::size_t>(std::count(line.begin(), line.end(), separator)) + 1);
    for (std::size_t end; (end = line.find(separator)) != std::string_view::npos;) {
        fields.push_back(line.substr(0, end));
        line.remove_prefix(end + 1);
    }
    fields.push_back(line);
    return fields;
}
