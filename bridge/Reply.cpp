#include "bridge/Reply.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void write_failed() {
    const int error = errno;
    std::string message = "cannot write standard output";
    if (error != 0) {
        message += ": ";
        message += std::strerror(error);
    }
    throw std::runtime_error(message);
}

void put(std::string_view bytes) {
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
        write_failed();
    }
}

}  // namespace

void bw_py_reply(char mark, std::string_view text, bool blank_line_ends) {
    errno = 0;
    if (std::fputc(mark, stdout) == EOF) write_failed();
    if (blank_line_ends) {
        // Written in runs between line ends, so a long message is not copied.
        for (std::size_t end; (end = text.find_first_of("\r\n")) != std::string_view::npos;) {
            put(text.substr(0, end));
            if (std::fputc(' ', stdout) == EOF) write_failed();
            text.remove_prefix(end + 1);
        }
    }
    put(text);
    if (std::fputc('\n', stdout) == EOF || std::fflush(stdout) != 0) write_failed();
}
