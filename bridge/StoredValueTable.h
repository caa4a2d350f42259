// The worker's one table of stored values: the only state kept between
// requests.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bridge/StoredValue.h"

// Entries newest first, at most one per name, found by name through an index,
// so storing, finding and deleting one entry cost about constant time
// whatever the table holds. Empty at start, lives until the worker ends.
// Entries stay where they are in memory until they are deleted or replaced.
class StoredValueTable {
public:
    StoredValueTable() = default;
    StoredValueTable(const StoredValueTable&) = delete;
    StoredValueTable& operator=(const StoredValueTable&) = delete;

    // The entry named exactly `name`, or nullptr.
    StoredValue* find(std::string_view name);
    const StoredValue* find(std::string_view name) const;

    // Puts a fresh entry (name, text, empty cache) at the front and drops an
    // earlier entry of the name with everything cached in it. Either done
    // whole or, when memory runs out, not at all: the table is then as it
    // was and the failure is thrown.
    void store(std::string_view name, std::string_view text);

    // Drops the entry of `name`, if any.
    void remove(std::string_view name) noexcept;
    void clear() noexcept;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Newest first.
    std::list<StoredValue>::const_iterator begin() const { return entries_.begin(); }
    std::list<StoredValue>::const_iterator end() const { return entries_.end(); }

private:
    std::list<StoredValue> entries_;
    // Keys view the names inside `entries_`, whose nodes never move.
    std::unordered_map<std::string_view, std::list<StoredValue>::iterator> index_;
};

// The table without the entry of `name` (`:delete`); an absent name changes
// nothing.
inline void bw_py_without(std::string_view name, StoredValueTable& table) noexcept {
    table.remove(name);
}
