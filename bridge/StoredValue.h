// One named text stored by the host with `:store`.
#pragma once

#include <string>
#include <vector>

#include "bridge/CachedValue.h"

// `text` is kept verbatim and only read when a call refers to `name`; `cache`
// holds what such reads produced, newest first, and starts empty. The name is
// fixed for the entry's life: the table's index views it.
struct StoredValue {
    const std::string name;
    std::string text;
    std::vector<CachedValue> cache;
};
