// Control commands: lines that begin with ":".
#pragma once

#include <string_view>
#include <vector>

#include "bridge/StoredValueTable.h"

// Carries out the command named fields[0] with the other fields as its
// arguments (`:clear`, `:delete` name, `:ping`, `:quit`, `:store` name text),
// changing `table` before writing exactly one reply line. Any other field list
// leaves the table alone and gets "!unknown control command: :" followed by
// the fields joined by spaces. Returns false only after `:quit`.
bool bw_py_control(StoredValueTable& table, const std::vector<std::string_view>& fields);
