#include "bridge/Reply.h"

#include <algorithm>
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
        // Copied through a small buffer, so a long message is neither
        // duplicated nor written in tiny pieces.
        char buffer[1 << 14];
        while (!text.empty()) {
            const std::size_t n = std::min(text.size(), sizeof buffer);
            for (std::size_t i = 0; i < n; ++i) {
                const char c = text[i];
                buffer[i] = (c == '\r' || c == '\n') ? ' ' : c;
            }
            put(std::string_view(buffer, n));
            text.remove_prefix(n);
        }
    } else {
        put(text);
    }
    if (std::fputc('\n', stdout) == EOF || std::fflush(stdout) != 0) write_failed();
}
