// Handling of one request line.
#pragma once

#include <string_view>

#include "bridge/StoredValueTable.h"

// Handles one request line (trailing CR already removed) and writes its one
// reply: none for an empty line, the command's reply for a line beginning with
// ":", otherwise the "=" or "!" reply of the function call. A failure while a
// call is answered becomes "!" + its message; a failure to write the reply is
// thrown. Returns false when the worker is to stop reading.
bool bw_py_handle_line(StoredValueTable& table, std::string_view line);
