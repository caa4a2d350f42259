// Dispatch of a function call line to the physics.
#pragma once

#include <string_view>
#include <vector>

#include "bridge/CallResult.h"
#include "bridge/StoredValueTable.h"

// Answers the call whose name is fields[0] and whose arguments are the other
// fields. Writes nothing; its only effect on `table` is caching decoded stored
// values. `fields` is never empty. May throw; the caller turns that into an
// error reply.
CallResult bw_py_call(StoredValueTable& table, const std::vector<std::string_view>& fields);
