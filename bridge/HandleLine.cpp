#include "bridge/HandleLine.h"

#include <exception>

#include "bridge/Call.h"
#include "bridge/Reply.h"
#include "bridge/Split.h"

namespace bridge {

std::string_view bw_py_strip_cr(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

std::optional<ControlResult> bw_py_answer_line(StoredValueTable& table, std::string_view line,
                                               std::string& buffer) {
    if (line.empty()) {
        return std::nullopt;
    }
    // The whole reply exists before anything is written, so a failure gives
    // one error reply and never half a success reply. Short texts like
    // "std::bad_alloc" need no memory of their own.
    try {
        if (line.front() == ':') {
            return bw_py_control(table, bw_py_split(line.substr(1)));
        }
        return ControlResult{bw_py_call(table, bw_py_split(line), buffer)};
    } catch (const std::exception& e) {
        return ControlResult{CallResult::error(e.what())};
    } catch (...) {
        return ControlResult{CallResult::error("unexpected failure while answering the call")};
    }
}

bool bw_py_handle_line(StoredValueTable& table, std::string_view line, std::string& reply) {
    // The mark first, so that a result text written after it goes out with
    // it in one piece.
    reply.assign(1, '=');
    const std::optional<ControlResult> answer = bw_py_answer_line(table, line, reply);
    if (!answer) {
        return true;
    }
    bw_py_write_result(answer->reply, reply);
    return answer->go_on;
}

}  // namespace bridge
