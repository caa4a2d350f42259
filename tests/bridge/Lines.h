// Request lines made of fields, for the bridge's tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The fields joined by the field separator.
inline std::string line_of(const std::vector<std::string_view>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += '\x1f';
        }
        line += fields[i];
    }
    return line;
}
