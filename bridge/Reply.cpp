#include "bridge/Reply.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "bridge/QuoteName.h"

namespace bridge {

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

void put_blanked(std::string_view text) {
    // Copied through a small buffer, so a long message is neither duplicated
    // nor written in tiny pieces.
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
}

// Quoting escapes every control character, so no CR or LF comes out.
void put_quoted(std::string_view name) {
    char buffer[1 << 14];
    std::size_t n = 0;
    buffer[n++] = '"';
    for (std::size_t i = 0; i < name.size();) {
        if (sizeof buffer - n < quote_piece_max) {
            put(std::string_view(buffer, n));
            n = 0;
        }
        n += quote_piece(buffer + n, name, i);
    }
    buffer[n++] = '"';
    put(std::string_view(buffer, n));
}

void start(char mark) {
    errno = 0;
    if (std::fputc(mark, stdout) == EOF) {
        write_failed();
    }
}

void flush() {
    if (std::fflush(stdout) != 0) {
        write_failed();
    }
}

void finish() {
    if (std::fputc('\n', stdout) == EOF) {
        write_failed();
    }
    flush();
}

}  // namespace

void bw_py_reply(char mark, std::string_view text, bool blank_line_ends) {
    start(mark);
    if (blank_line_ends) {
        put_blanked(text);
    } else {
        put(text);
    }
    finish();
}

void bw_py_error(std::string_view message) { bw_py_reply('!', message, true); }

void bw_py_write_result(const CallResult& result, std::string& line) {
    if (!result.is_error) {
        const bool in_line =
            result.text.data() == line.data() + 1 && result.text.size() == line.size() - 1;
        if (!in_line) {
            bw_py_reply('=', result.text, false);
            return;
        }
        // One piece that ends in its LF: a line-buffered stream then finds
        // the LF at once rather than searching the whole text for one. The
        // LF goes apart where adding it would need memory.
        errno = 0;
        if (line.size() < line.capacity()) {
            line += '\n';
            put(line);
            flush();
        } else {
            put(line);
            finish();
        }
        return;
    }
    start('!');
    put_blanked(result.message);
    if (result.quoted_name) {
        put_quoted(*result.quoted_name);
    }
    put_blanked(result.tail);
    finish();
}

}  // namespace bridge
