// Handling of one request line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bridge/Control.h"
#include "bridge/StoredValueTable.h"

namespace bridge {

// `line` without its last character when that is CR; otherwise `line`. At most
// one CR is removed.
std::string_view bw_py_strip_cr(std::string_view line);

// The answer to one request line (trailing CR already removed): none for an
// empty line, the command's for a line beginning with ":", otherwise the
// function call's. Everything runs under one guard: any failure (running out
// of memory, above all) becomes an error result carrying the failure's text,
// and the table is then as the failed request found it, but for values that
// arguments decoded before the failure cached. Writes nothing. A result text
// that is not a fixed one is appended to `buffer` (bw_py_call); the result
// may view it, and `line`.
std::optional<ControlResult> bw_py_answer_line(StoredValueTable& table, std::string_view line,
                                               std::string& buffer);

// Answers the line and writes its one reply (none for an empty line). The
// reply line is built in `reply`, which the caller keeps from one line to
// the next so that its room is made once. A failure to write is thrown.
// Returns false when the worker is to stop reading.
bool bw_py_handle_line(StoredValueTable& table, std::string_view line, std::string& reply);

}  // namespace bridge
