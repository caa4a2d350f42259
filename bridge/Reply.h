// Writing reply lines on standard output.
#pragma once

#include <string_view>

// Writes one reply line, `mark` ('=' or '!') then `text` then LF, and flushes
// it so the host sees it at once. With `blank_line_ends` every CR and LF of
// `text` is written as a space, so the reply stays one line. Throws
// std::runtime_error when standard output cannot be written (the host closed
// it, for one).
void bw_py_reply(char mark, std::string_view text, bool blank_line_ends);
