#include "bridge/StoredValueTable.h"

#include <utility>

namespace bridge {

StoredValue* StoredValueTable::find(std::string_view name) {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &*it->second;
}

const StoredValue* StoredValueTable::find(std::string_view name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &*it->second;
}

void StoredValueTable::store(std::string_view name, std::string_view text) {
    // Everything that allocates happens before the table changes.
    std::string new_text(text);
    if (const auto it = index_.find(name); it != index_.end()) {
        // Same name: the entry is made fresh where it stands and moved to the
        // front, which keeps its index key valid and allocates nothing.
        StoredValue& entry = *it->second;
        entry.text.swap(new_text);
        entry.cache.clear();
        entries_.splice(entries_.begin(), entries_, it->second);
        return;
    }
    std::list<StoredValue> fresh;
    // Made in place: a const name would be copied on the way in.
    fresh.emplace_back(std::string(name), std::move(new_text));
    // Leaves the index as it was when it throws; `fresh` then goes with it.
    index_.emplace(std::string_view(fresh.front().name), fresh.begin());
    entries_.splice(entries_.begin(), fresh);
}

void StoredValueTable::remove(std::string_view name) noexcept {
    const auto it = index_.find(name);
    if (it == index_.end()) {
        return;
    }
    const auto entry = it->second;
    index_.erase(it);
    entries_.erase(entry);
}

void StoredValueTable::clear() noexcept {
    index_.clear();
    entries_.clear();
}

}  // namespace bridge
