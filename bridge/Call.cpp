#include "bridge/Call.h"

#include <string>

// No function is callable yet: every name is answered as unknown.
CallResult bw_py_call(StoredValueTable& /*table*/, const std::vector<std::string_view>& fields) {
    const std::string_view name = fields.empty() ? std::string_view() : fields.front();
    std::string message;
    message.reserve(name.size() + 21);
    message += "Function: ";
    message += name;
    message += " not found!";
    return CallResult::error(std::move(message));
}
