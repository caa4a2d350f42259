#include "bridge/Control.h"

#include <string>
#include <string_view>

namespace bridge {

namespace {

CallResult unknown_command(const Fields& fields) {
    constexpr std::string_view prefix = "unknown control command: :";
    std::string message;
    // The fields and their separators take as many characters as the line.
    std::size_t size = prefix.size() + fields.size() - 1;
    for (std::string_view field : fields) {
        size += field.size();
    }
    message.reserve(size);
    message += prefix;
    fields.append_joined(message, ' ');
    return CallResult::error(std::move(message));
}

}  // namespace

ControlResult bw_py_control(StoredValueTable& table, const Fields& fields) {
    const std::string_view command = fields.front();
    const std::size_t arguments = fields.size() - 1;

    // A known name with the wrong number of arguments is an unknown command.
    if (command == "clear" && arguments == 0) {
        table.clear();
        return {CallResult::success("ok")};
    }
    if (command == "delete" && arguments == 1) {
        bw_py_without(fields[1], table);
        return {CallResult::success("ok")};
    }
    if (command == "ping" && arguments == 0) {
        return {CallResult::success("pong")};
    }
    if (command == "quit" && arguments == 0) {
        return {CallResult::success("bye"), false};
    }
    if (command == "store" && arguments == 2) {
        // A fresh entry starts with an empty cache, also when the text is the
        // same as before.
        table.store(fields[1], fields[2]);
        return {CallResult::success("ok")};
    }
    return {unknown_command(fields)};
}

}  // namespace bridge
