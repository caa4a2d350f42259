// Writing reply lines on standard output: the one place that does.
#pragma once

#include <string>
#include <string_view>

#include "bridge/CallResult.h"

namespace bridge {

// Writes one reply line, `mark` ('=' or '!') then `text` then LF, and flushes
// it so the host sees it at once. With `blank_line_ends` every CR and LF of
// `text` is written as a space, so the reply stays one line. Allocates
// nothing, so a worker out of memory can still answer. Throws
// std::runtime_error when standard output cannot be written (the host closed
// it, for one).
void bw_py_reply(char mark, std::string_view text, bool blank_line_ends);

// The error reply "!" + message, CR and LF written as spaces.
void bw_py_error(std::string_view message);

// The reply line of a call's or a command's result: "=" + text, or "!" and
// the message (a quoted name in it quoted as it is written). `line` holds
// "=" and, when the result text was written into it, that text, which then
// goes out with its mark and LF in one piece.
void bw_py_write_result(const CallResult& result, std::string& line);

}  // namespace bridge
