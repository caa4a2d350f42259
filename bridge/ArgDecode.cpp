#include "bridge/ArgDecode.h"

#include <optional>

#include "bridge/ValueRead.h"
#include "bridge/ValueWrite.h"

namespace {

CallResult cannot_parse(int index, std::string_view field) {
    std::string message = "could not parse argument ";
    write_int(message, index);
    message += ": ";
    message += field;
    return CallResult::error(std::move(message));
}

CallResult not_stored(int index, std::string_view name) {
    std::string message = "argument ";
    write_int(message, index);
    message += ": no stored value named ";
    return CallResult::error(std::move(message), name, {});
}

CallResult does_not_fit(int index, std::string_view name) {
    std::string message = "argument ";
    write_int(message, index);
    message += ": stored value ";
    return CallResult::error(std::move(message), name, " does not fit the type of this argument");
}

}  // namespace

template <class T>
BwPyArg<T> bw_py_arg(StoredValueTable& table, int index, std::string_view field) {
    if (field.empty() || field.front() != '@') {
        std::optional<T> value = read_value<T>(field);
        if (!value) {
            return BwPyArg<T>::failed(cannot_parse(index, field));
        }
        return BwPyArg<T>::owned(std::move(*value));
    }

    const std::string_view name = field.substr(1);
    StoredValue* entry = table.find(name);
    if (entry == nullptr) {
        return BwPyArg<T>::failed(not_stored(index, name));
    }

    for (const CachedValue& c : entry->cache) {
        if (std::holds_alternative<T>(c)) {
            return BwPyArg<T>::cached(*entry);
        }
    }
    std::optional<T> value = read_value<T>(entry->text);
    if (!value) {
        return BwPyArg<T>::failed(does_not_fit(index, name));
    }
    // Newest first. Moving cached values cannot fail, so running out of
    // memory here leaves the cache as it was.
    entry->cache.emplace(entry->cache.begin(), std::in_place_type<T>, std::move(*value));
    return BwPyArg<T>::cached(*entry);
}
template BwPyArg<float> bw_py_arg<float>(StoredValueTable&, int, std::string_view);
template BwPyArg<physics2d::StaticBody> bw_py_arg<physics2d::StaticBody>(StoredValueTable&, int,
                                                                         std::string_view);
template BwPyArg<physics2d::Body> bw_py_arg<physics2d::Body>(StoredValueTable&, int,
                                                             std::string_view);
template BwPyArg<std::vector<physics2d::StaticBody>> bw_py_arg<std::vector<physics2d::StaticBody>>(
    StoredValueTable&, int, std::string_view);
template BwPyArg<std::vector<physics2d::Body>> bw_py_arg<std::vector<physics2d::Body>>(
    StoredValueTable&, int, std::string_view);
