// One named text stored by the host with `:store`.
#pragma once

#include <string>
#include <vector>

#include "bridge/CachedValue.h"

// `text` is kept verbatim and only read when a call refers to `name`; `cache`
// holds what such reads produced, newest first, and starts empty.
struct StoredValue {
    std::string name;
    std::string text;
    std::vector<CachedValue> cache;
};
