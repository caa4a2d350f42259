// Error replies.
#pragma once

#include <string_view>

// Writes the reply line "!" + message, every CR and LF of the message written
// as a space. Throws std::runtime_error when standard output cannot be written.
void bw_py_error(std::string_view message);
