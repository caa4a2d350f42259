// Decoding of one call argument: a literal in the value text syntax, or "@"
// and the name of a stored value whose text is read in its place.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "bridge/CallResult.h"
#include "bridge/StoredValueTable.h"
#include "physics/Physics2D.h"

// A decoded argument, or the message saying why it could not be decoded.
// A value that lives in a stored value's cache is not copied out (a stored
// list of a thousand bodies would be copied every frame): the result refers to
// the entry and finds the value there. That stays valid while the table's
// entries are neither replaced nor removed, that is for the rest of the call;
// later arguments of the same call may add to the cache meanwhile.
template <class T>
class BwPyArg {
   public:
    static BwPyArg failed(CallResult message) {
        return BwPyArg(std::in_place_index<0>, std::move(message));
    }
    static BwPyArg owned(T value) { return BwPyArg(std::in_place_index<1>, std::move(value)); }
    // `entry` must hold a cached T.
    static BwPyArg cached(const StoredValue& entry) {
        return BwPyArg(std::in_place_index<2>, &entry);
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
    BwPyArg(std::in_place_index_t<I> alternative, A&& a)
        : state_(alternative, std::forward<A>(a)) {}
    std::variant<CallResult, T, const StoredValue*> state_;
};

// Decodes the argument field `field` at 0-based position `index` as a T (one
// of float, StaticBody, Body and the lists of either). A field beginning with
// "@" names a stored value (the rest of the field, verbatim, possibly empty):
// its cached T is used when there is one, otherwise its text is read and, when
// it reads as a T, cached in the entry. Anything else is read as a literal.
// Failures: "could not parse argument <i>: <field>", "argument <i>: no stored
// value named <quoted name>", "argument <i>: stored value <quoted name> does
// not fit the type of this argument". Changes the table only by adding to a
// cache; a failure leaves it alone.
template <class T>
BwPyArg<T> bw_py_arg(StoredValueTable& table, int index, std::string_view field);

extern template BwPyArg<float> bw_py_arg<float>(StoredValueTable&, int, std::string_view);
extern template BwPyArg<physics2d::StaticBody> bw_py_arg<physics2d::StaticBody>(StoredValueTable&,
                                                                                int,
                                                                                std::string_view);
extern template BwPyArg<physics2d::Body> bw_py_arg<physics2d::Body>(StoredValueTable&, int,
                                                                    std::string_view);
extern template BwPyArg<std::vector<physics2d::StaticBody>>
bw_py_arg<std::vector<physics2d::StaticBody>>(StoredValueTable&, int, std::string_view);
extern template BwPyArg<std::vector<physics2d::Body>> bw_py_arg<std::vector<physics2d::Body>>(
    StoredValueTable&, int, std::string_view);

// The five argument types the callable functions take.
inline BwPyArg<float> bw_py_arg_float(StoredValueTable& table, int index, std::string_view field) {
    return bw_py_arg<float>(table, index, field);
}
inline BwPyArg<physics2d::StaticBody> bw_py_arg_static_body(StoredValueTable& table, int index,
                                                            std::string_view field) {
    return bw_py_arg<physics2d::StaticBody>(table, index, field);
}
inline BwPyArg<physics2d::Body> bw_py_arg_body(StoredValueTable& table, int index,
                                               std::string_view field) {
    return bw_py_arg<physics2d::Body>(table, index, field);
}
inline BwPyArg<std::vector<physics2d::StaticBody>> bw_py_arg_static_bodies(StoredValueTable& table,
                                                                           int index,
                                                                           std::string_view field) {
    return bw_py_arg<std::vector<physics2d::StaticBody>>(table, index, field);
}
inline BwPyArg<std::vector<physics2d::Body>> bw_py_arg_bodies(StoredValueTable& table, int index,
                                                              std::string_view field) {
    return bw_py_arg<std::vector<physics2d::Body>>(table, index, field);
}
