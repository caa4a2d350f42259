/*
 * Copies a result text, or joins an error's parts in order, into a string owning its characters.
 */
#include "bridge/CallResult.h"

#include "bridge/QuoteName.h"

namespace bridge {

std::string CallResult::whole() const {
    if (!is_error) {
        return std::string(text);
    }
    std::string out = message;
    if (quoted_name) {
        quote_name(out, *quoted_name);
    }
    out += tail;
    return out;
}

}  // namespace bridge
