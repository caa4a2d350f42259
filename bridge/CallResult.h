// The answer to one function call.
#pragma once

#include <string>
#include <utility>

// Either a complete result text (written as "=" + text) or an error message
// (written as "!" + message).
struct CallResult {
    bool is_error = false;
    std::string text;

    static CallResult success(std::string result_text) { return {false, std::move(result_text)}; }
    static CallResult error(std::string message) { return {true, std::move(message)}; }
};
