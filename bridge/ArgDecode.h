// Decoding of one call argument: a literal in the value text syntax, or "@"
// and the name of a stored value whose text is read in its place.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "bridge/CallResult.h"
#include "bridge/StoredValueTable.h"
#include "bridge/ValueRead.h"
#include "physics/Physics2D.h"

namespace bridge {

// A decoded argument, or the message saying why it could not be decoded.
// A value that lives in a stored value's cache is not copied out (a stored
// list of a thousand bodies would be copied every frame): the result refers to
// the entry and finds the value there. That stays valid while the table's
// entries are neither replaced nor removed, that is for the rest of the call;
// later arguments of the same call may add to the cache meanwhile.
template <class T>
class Decoded {
   public:
    static Decoded failed(CallResult message) {
        return Decoded(std::in_place_index<0>, std::move(message));
    }
    static Decoded owned(T value) { return Decoded(std::in_place_index<1>, std::move(value)); }
    // `entry` must hold a cached T.
    static Decoded cached(const StoredValue& entry) {
        return Decoded(std::in_place_index<2>, &entry);
    }

    bool ok() const { return state_.index() != 0; }
    // Only when !ok(): the error result, whose name views the field.
    const CallResult& failure() const { return std::get<0>(state_); }
    CallResult& failure() { return std::get<0>(state_); }
    std::string message() const { return failure().whole(); }
    // Only when ok().
    const T& value() const {
        if (const T* own = std::get_if<1>(&state_)) {
            return *own;
        }
        for (const CachedValue& c : std::get<2>(state_)->cache) {
            if (const T* v = std::get_if<T>(&c)) {
                return *v;
            }
        }
        throw std::logic_error("cached argument value vanished");
    }

   private:
    template <std::size_t I, class A>
    Decoded(std::in_place_index_t<I> alternative, A&& a)
        : state_(alternative, std::forward<A>(a)) {}
    std::variant<CallResult, T, const StoredValue*> state_;
};

// A field beginning with "@" names a stored value (the rest of the field,
// verbatim, possibly empty); any other field is a literal.
constexpr bool is_reference(std::string_view field) {
    return !field.empty() && field.front() == '@';
}

// The three messages of an argument that cannot be decoded, at its 0-based
// position `index`.
CallResult could_not_parse(int index, std::string_view field);
CallResult not_stored(int index, std::string_view name);
CallResult does_not_fit(int index, std::string_view name);

// Decodes the argument field `field` at 0-based position `index` as a T (one
// of float, StaticBody, Body and the lists of either). A reference takes the
// stored value's cached T when there is one; otherwise the stored text is
// read and, when it reads as a T, cached in the entry, so that a text is read
// once per argument type. A literal is read as it stands. Failures: "could
// not parse argument <i>: <field>", "argument <i>: no stored value named
// <quoted name>", "argument <i>: stored value <quoted name> does not fit the
// type of this argument". Changes the table only by adding to a cache; a
// failure leaves it alone.
template <class T>
Decoded<T> bw_py_arg(StoredValueTable& table, int index, std::string_view field) {
    if (!is_reference(field)) {
        std::optional<T> value = read_value<T>(field);
        if (!value) {
            return Decoded<T>::failed(could_not_parse(index, field));
        }
        return Decoded<T>::owned(std::move(*value));
    }

    const std::string_view name = field.substr(1);
    StoredValue* entry = table.find(name);
    if (entry == nullptr) {
        return Decoded<T>::failed(not_stored(index, name));
    }
    for (const CachedValue& c : entry->cache) {
        if (std::holds_alternative<T>(c)) {
            return Decoded<T>::cached(*entry);
        }
    }
    std::optional<T> value = read_value<T>(entry->text);
    if (!value) {
        return Decoded<T>::failed(does_not_fit(index, name));
    }
    // Newest first. Moving cached values cannot fail, so running out of
    // memory here leaves the cache as it was.
    entry->cache.emplace(entry->cache.begin(), std::in_place_type<T>, std::move(*value));
    return Decoded<T>::cached(*entry);
}

// The five argument types the callable functions take.
inline constexpr auto& bw_py_arg_float = bw_py_arg<float>;
inline constexpr auto& bw_py_arg_static_body = bw_py_arg<physics2d::StaticBody>;
inline constexpr auto& bw_py_arg_body = bw_py_arg<physics2d::Body>;
inline constexpr auto& bw_py_arg_static_bodies = bw_py_arg<std::vector<physics2d::StaticBody>>;
inline constexpr auto& bw_py_arg_bodies = bw_py_arg<std::vector<physics2d::Body>>;

}  // namespace bridge
