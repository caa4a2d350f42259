// The answer to one request line: a function call's or a control command's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Either a complete result text (written as "=" + text) or an error message
// (written as "!" + message). A message that names a stored value keeps the
// name as a view of the request line, quoted only as the reply is written:
// quoting can make a name four times as long, and a long one would otherwise
// be copied that large. The message is then text + the quoted name + tail.
struct CallResult {
    bool is_error = false;
    std::string text;
    std::optional<std::string_view> quoted_name;
    std::string tail;

    static CallResult success(std::string result_text) {
        return {false, std::move(result_text), std::nullopt, {}};
    }
    static CallResult error(std::string message) {
        return {true, std::move(message), std::nullopt, {}};
    }
    // `name` must outlive the result: it views the request line.
    static CallResult error(std::string head, std::string_view name, std::string tail) {
        return {true, std::move(head), name, std::move(tail)};
    }

    // The whole text after the mark, the name quoted; built for tests and
    // tools, the reply writer streams it instead.
    std::string whole() const;
};
