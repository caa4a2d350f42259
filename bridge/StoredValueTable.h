// The worker's one table of stored values: the only state kept between
// requests.
#pragma once

#include <vector>

#include "bridge/StoredValue.h"

// Entries newest first, at most one per name; a lookup takes the first entry
// whose name matches exactly. Empty at start, lives until the worker ends.
struct StoredValueTable {
    std::vector<StoredValue> entries;
};
