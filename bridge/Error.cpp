/*
 * Hands the message to bw_py_reply under the error mark '!'.
 */
#include "bridge/Error.h"

#include "bridge/Reply.h"

void bw_py_error(std::string_view message) { bw_py_reply('!', message, true); }
