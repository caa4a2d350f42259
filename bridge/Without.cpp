/*
 * Filters a sequence of stored values by name, in place.
 */
#include "bridge/Without.h"

std::vector<StoredValue> bw_py_without(std::string_view name, std::vector<StoredValue> entries) {
    std::erase_if(entries, [name](const StoredValue& entry) { return entry.name == name; });
    // Returning a by-value parameter moves it, without copying the entries.
    return entries;
}
