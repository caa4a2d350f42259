// Removal of a name from a sequence of stored values.
#pragma once

#include <string_view>
#include <vector>

#include "bridge/StoredValue.h"

// The entries without every one named `name`, the others in their order.
// Takes the sequence by value: pass a copy to keep the original, or move it in
// to remove in place.
std::vector<StoredValue> bw_py_without(std::string_view name, std::vector<StoredValue> entries);
