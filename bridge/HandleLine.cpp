#include "bridge/HandleLine.h"

#include <exception>
#include <string>

#include "bridge/Call.h"
#include "bridge/Control.h"
#include "bridge/Error.h"
#include "bridge/Reply.h"
#include "bridge/Split.h"

bool bw_py_handle_line(StoredValueTable& table, std::string_view line) {
    if (line.empty()) return true;
    if (line.front() == ':') return bw_py_control(table, bw_py_split(line.substr(1)));

    // The whole result text exists before anything is written, so a failure
    // gives one error reply and never half a success reply.
    CallResult result;
    std::string failure;
    bool failed = false;
    try {
        result = bw_py_call(table, bw_py_split(line));
    } catch (const std::exception& e) {
        failed = true;
        failure = e.what();
    } catch (...) {
        failed = true;
        failure = "unexpected failure while answering the call";
    }

    if (failed) {
        bw_py_error(failure);
    } else if (result.is_error) {
        bw_py_error(result.text);
    } else {
        bw_py_reply('=', result.text, false);
    }
    return true;
}
