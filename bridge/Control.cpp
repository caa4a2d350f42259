#include "bridge/Control.h"

#include <string>

#include "bridge/Error.h"
#include "bridge/Reply.h"
#include "bridge/Without.h"

namespace {

void unknown_command(const std::vector<std::string_view>& fields) {
    constexpr std::string_view prefix = "unknown control command: :";
    std::size_t size = prefix.size() + fields.size();
    for (std::string_view field : fields) size += field.size();
    std::string message;
    message.reserve(size);
    message += prefix;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) message += ' ';
        message += fields[i];
    }
    bw_py_error(message);
}

}  // namespace

bool bw_py_control(StoredValueTable& table, const std::vector<std::string_view>& fields) {
    const std::string_view command = fields.empty() ? std::string_view() : fields.front();
    const std::size_t arguments = fields.empty() ? 0 : fields.size() - 1;

    // A known name with the wrong number of arguments is an unknown command.
    if (command == "clear" && arguments == 0) {
        table.entries.clear();
        bw_py_reply('=', "ok", false);
    } else if (command == "delete" && arguments == 1) {
        table.entries = bw_py_without(fields[1], std::move(table.entries));
        bw_py_reply('=', "ok", false);
    } else if (command == "ping" && arguments == 0) {
        bw_py_reply('=', "pong", false);
    } else if (command == "quit" && arguments == 0) {
        bw_py_reply('=', "bye", false);
        return false;
    } else if (command == "store" && arguments == 2) {
        // Copy the texts before touching the table, so running out of memory
        // leaves it as it was. A fresh entry starts with an empty cache, also
        // when the text is the same as before.
        StoredValue entry{std::string(fields[1]), std::string(fields[2]), {}};
        table.entries.reserve(table.entries.size() + 1);
        table.entries = bw_py_without(entry.name, std::move(table.entries));
        table.entries.insert(table.entries.begin(), std::move(entry));
        bw_py_reply('=', "ok", false);
    } else {
        unknown_command(fields);
    }
    return true;
}
