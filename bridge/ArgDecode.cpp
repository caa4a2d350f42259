#include "bridge/ArgDecode.h"

#include "bridge/ValueWrite.h"

namespace bridge {

CallResult could_not_parse(int index, std::string_view field) {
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

}  // namespace bridge
