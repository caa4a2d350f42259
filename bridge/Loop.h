// The worker's read loop.
#pragma once

#include "bridge/StoredValueTable.h"

namespace bridge {

// Reads request lines from standard input, each ending at LF (or at the end of
// the input), and handles them one by one until the input ends or a line asks
// to stop; nothing after that line is handled. Reads std::cin, which main sets
// up to pass the bytes through unchanged. A line too large for the memory at
// hand gets an error reply once the rest of it has been passed over up to its
// LF (judged as UTF-8 all the same), and the loop goes on. Throws
// std::runtime_error, before handling it, for a line that is not well-formed
// UTF-8, and for a failure to read standard input or write standard output.
void bw_py_loop(StoredValueTable& table);

}  // namespace bridge
