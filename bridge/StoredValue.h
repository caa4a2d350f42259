// One named text stored by the host with `:store`.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bridge/CachedValue.h"

// `text` is kept verbatim and only read when a call refers to `name`; `cache`
// holds what such reads produced, newest first, and starts empty. The name is
// fixed for the entry's life: the table's index views it.
struct StoredValue {
    StoredValue(std::string entry_name, std::string entry_text)
        : name(std::move(entry_name)), text(std::move(entry_text)) {}

    const std::string name;
    std::string text;
    std::vector<CachedValue> cache;
};
