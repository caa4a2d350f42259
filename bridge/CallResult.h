// The answer to one request line: a function call's or a control command's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace bridge {

// Either a result text (written as "=" + text) or an error message (written
// as "!" + message).
//
// A result text is a view: of a fixed text ("True", "ok"), or of the buffer
// that the call wrote it into (see bw_py_call), which the reader loop keeps
// from one reply to the next. An error message that names a stored value
// keeps the name as a view of the request line, quoted only as the reply is
// written: quoting can make a name four times as long, and a long one would
// otherwise be copied that large. The message is then `message` + the
// quoted name + `tail`.
struct CallResult {
    bool is_error = false;
    std::string_view text;  // a result text
    std::string message;    // the head of an error message
    std::optional<std::string_view> quoted_name;
    std::string_view tail;

    static CallResult success(std::string_view result_text) {
        return {false, result_text, {}, {}, {}};
    }
    static CallResult error(std::string message) {
        return {true, {}, std::move(message), std::nullopt, {}};
    }
    // `name` must outlive the result: it views the request line.
    static CallResult error(std::string head, std::string_view name, std::string_view tail) {
        return {true, {}, std::move(head), name, tail};
    }

    // The whole text after the mark, a name quoted: for tests and tools, as
    // the reply writer streams it instead.
    std::string whole() const;
};

}  // namespace bridge
