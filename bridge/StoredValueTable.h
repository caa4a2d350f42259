// The worker's one table of stored values: the only state kept between
// requests.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "physics/Physics2D.h"

namespace bridge {

// A value decoded from a stored text, kept so that later calls need not read
// the text again. The alternative held is the argument type the text was read
// as: Float, static body, body, list of static bodies, list of bodies. A cache
// holds at most one value of each alternative.
using CachedValue = std::variant<float, physics2d::StaticBody, physics2d::Body,
                                 std::vector<physics2d::StaticBody>, std::vector<physics2d::Body>>;

// One named text stored by the host with `:store`. `text` is kept verbatim
// and only read when a call refers to `name`; `cache` holds what such reads
// produced, newest first, and starts empty. The name is fixed for the
// entry's life: the table's index views it.
struct StoredValue {
    StoredValue(std::string entry_name, std::string entry_text)
        : name(std::move(entry_name)), text(std::move(entry_text)) {}

    const std::string name;
    std::string text;
    std::vector<CachedValue> cache;
};

// Entries newest first, at most one per name, found by name through an index,
// so storing, finding and deleting one entry cost about constant time
// whatever the table holds. Empty at start, lives until the worker ends.
// An entry stays where it is in memory until it is deleted; :store of its
// name again makes it fresh in place.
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

}  // namespace bridge
