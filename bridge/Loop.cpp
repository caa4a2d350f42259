#include "bridge/Loop.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bridge/HandleLine.h"
#include "bridge/Reply.h"
#include "bridge/Utf8.h"

namespace bridge {

namespace {

// Lines from std::cin through a buffer of its own, so that running out of
// memory while a line grows is seen here (the stream would only report a
// read error) and the rest of that line can be passed over.
class LineReader {
   public:
    enum class Got { line, too_large, end };

    // The next line without its LF into `line`, or too_large with the line's
    // length in `length` and the offset of its first byte that is not UTF-8
    // in `bad` (or npos; its bytes are gone, `line` is left empty), or end.
    Got next(std::string& line, std::uint64_t& length, std::uint64_t& bad) {
        line.clear();
        for (;;) {
            if (pos_ == size_ && !fill()) {
                return line.empty() ? Got::end : Got::line;
            }
            const std::string_view rest(chunk_ + pos_, size_ - pos_);
            const std::size_t lf = rest.find('\n');
            const std::size_t n = lf == std::string_view::npos ? rest.size() : lf;
            try {
                line.append(rest.data(), n);
            } catch (const std::bad_alloc&) {
                // Still judged as UTF-8 on the way, so a line that is not
                // ends the worker whether it could be held or not.
                Utf8Checker check;
                check.feed(line);
                length = line.size();
                std::string().swap(line);
                length += skip_rest(check);
                bad = check.finish() ? std::string_view::npos : check.bad();
                return Got::too_large;
            }
            pos_ += n;
            if (lf != std::string_view::npos) {
                ++pos_;
                return Got::line;
            }
        }
    }

   private:
    // At least one more byte in the buffer; false at the end of the input.
    // Takes what has arrived, so a line is handled as soon as its LF is in.
    bool fill() {
        pos_ = size_ = 0;
        if (std::cin.peek() == std::char_traits<char>::eof()) {
            if (std::cin.bad()) {
                throw std::runtime_error("cannot read standard input");
            }
            return false;
        }
        std::streamsize got = std::cin.readsome(chunk_, sizeof chunk_);
        if (got <= 0) {
            std::cin.read(chunk_, 1);
            got = std::cin.gcount();
        }
        if (std::cin.bad() || got <= 0) {
            throw std::runtime_error("cannot read standard input");
        }
        size_ = static_cast<std::size_t>(got);
        return true;
    }

    // Passes over the rest of the line in the buffer and beyond, up to and
    // with its LF, feeding it to `check`; the number of bytes before the LF.
    std::uint64_t skip_rest(Utf8Checker& check) {
        std::uint64_t skipped = 0;
        for (;;) {
            if (pos_ == size_ && !fill()) {
                return skipped;
            }
            const std::string_view rest(chunk_ + pos_, size_ - pos_);
            const std::size_t lf = rest.find('\n');
            const std::size_t n = lf == std::string_view::npos ? rest.size() : lf;
            check.feed(rest.substr(0, n));
            skipped += n;
            pos_ += n;
            if (lf != std::string_view::npos) {
                ++pos_;
                return skipped;
            }
        }
    }

    char chunk_[1 << 16];
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
};

// Built without the heap, which has just run out.
void answer_too_large(std::uint64_t length) {
    constexpr std::string_view head = "request line of ";
    constexpr std::string_view tail = " bytes is too large for the memory at hand; skipped";
    char message[head.size() + 24 + tail.size()];
    char* p = std::copy(head.begin(), head.end(), message);
    p = std::to_chars(p, p + 24, length).ptr;
    p = std::copy(tail.begin(), tail.end(), p);
    bw_py_error(std::string_view(message, static_cast<std::size_t>(p - message)));
}

// Past this, a buffer left by one huge line or reply is given back rather
// than kept for the rest of the worker's life. Up to it, the room is kept: a
// host that sends a level of some megabytes with every request would
// otherwise have the buffer grown, and its pages faulted in, every time.
constexpr std::size_t keep_capacity = std::size_t{1} << 24;

void give_back_if_large(std::string& buffer) {
    if (buffer.capacity() > keep_capacity) {
        std::string().swap(buffer);
    }
}

}  // namespace

void bw_py_loop(StoredValueTable& table) {
    const auto reader = std::make_unique<LineReader>();  // too large for the stack
    std::string line;
    std::string result_text;  // every reply's, its room kept from one to the next
    for (std::uint64_t number = 1;; ++number) {
        std::uint64_t length = 0;
        std::uint64_t bad = std::string_view::npos;
        const LineReader::Got got = reader->next(line, length, bad);
        if (got == LineReader::Got::end) {
            return;
        }
        // Judged only now, so bytes read ahead after `:quit` never count.
        if (got == LineReader::Got::line) {
            bad = bw_py_find_invalid_utf8(line);
        }
        if (bad != std::string_view::npos) {
            throw std::runtime_error("standard input line " + std::to_string(number) +
                                     " is not valid UTF-8 (at byte " + std::to_string(bad + 1) +
                                     " of the line)");
        }
        if (got == LineReader::Got::too_large) {
            answer_too_large(length);
            continue;
        }
        if (!bw_py_handle_line(table, bw_py_strip_cr(line), result_text)) {
            return;
        }
        give_back_if_large(line);
        give_back_if_large(result_text);
    }
}

}  // namespace bridge
