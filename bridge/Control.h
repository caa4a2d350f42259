// Control commands: lines that begin with ":".
#pragma once

#include "bridge/CallResult.h"
#include "bridge/Split.h"
#include "bridge/StoredValueTable.h"

namespace bridge {

// The reply to a control command, and whether the worker reads on.
struct ControlResult {
    CallResult reply;
    bool go_on = true;
};

// Carries out the command named fields[0] with the other fields as its
// arguments (`:clear`, `:delete` name, `:ping`, `:quit`, `:store` name text),
// changing `table`, and gives its reply ("=ok", "=pong", "=bye"); writes
// nothing. Any other field list leaves the table alone and gets "unknown
// control command: :" followed by the fields joined by spaces. go_on is false
// only after `:quit`. Throws only when memory runs out, and then leaves the
// table as it was.
ControlResult bw_py_control(StoredValueTable& table, const Fields& fields);

}  // namespace bridge
