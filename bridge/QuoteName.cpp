/*
 * Decodes a name one code point at a time and writes each as itself or as a short ASCII escape.
 * quote_name loops over quote_piece, which decodes through next_code_point; the index they share
 * moves past what was read and so ends the loop. Nothing is kept between pieces: whether an escape
 * needs a separator is settled by looking at the byte that follows.
 */
#include "bridge/QuoteName.h"

#include <charconv>
#include <cstdint>

#include "bridge/Utf8.h"

namespace bridge {

namespace {

// The next code point of well-formed UTF-8 at s[i], advancing i; a byte that
// starts no well-formed sequence gives U+FFFD and is skipped alone.
char32_t next_code_point(std::string_view s, std::size_t& i) {
    const Utf8Lead lead = utf8_lead(static_cast<unsigned char>(s[i]));
    if (lead.length == 1) {
        ++i;
        return lead.bits;
    }
    // Tested before any later byte is read: a sequence cut off by the end of the name gives U+FFFD
    // for its lead, and the bytes left are then judged one by one.
    if (lead.length == 0 || s.size() - i < lead.length) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = lead.bits;
    for (std::size_t j = 1; j < lead.length; ++j) {
        const auto b = static_cast<unsigned char>(s[i + j]);
        if (b < (j == 1 ? lead.low : 0x80) || b > (j == 1 ? lead.high : 0xBF)) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += lead.length;
    return cp;
}

constexpr const char* control_names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",
                                           "b",   "t",   "n",   "v",   "f",   "r",   "SO",  "SI",
                                           "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                           "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

}  // namespace

std::size_t quote_piece(char* out, std::string_view name, std::size_t& i) {
    const char32_t c = next_code_point(name, i);
    // Read after i has moved on. At the end of the name a quote stands in, being neither a digit
    // nor H.
    const char next = i < name.size() ? name[i] : '"';
    std::size_t n = 0;
    const auto put = [&](std::string_view s) {
        for (const char ch : s) {
            out[n++] = ch;
        }
    };
    if (c == '"') {
        put("\\\"");
    } else if (c == '\\') {
        put("\\\\");
    } else if (c >= 0x20 && c <= 0x7E) {
        out[n++] = static_cast<char>(c);
    } else if (c == 0x7F) {
        put("\\DEL");
    } else if (c > 0x7F) {
        out[n++] = '\\';
        const auto [end, ec] = std::to_chars(out + n, out + quote_piece_max, std::uint32_t{c});
        (void)ec;
        n = static_cast<std::size_t>(end - out);
        // U+00E9 before "1" gives \233\&1, as \2331 would read as one code point.
        if (next >= '0' && next <= '9') {
            put("\\&");
        }
    } else {
        out[n++] = '\\';
        // Only values below 0x20 get here, so the index stays within the 32 names.
        put(control_names[c]);
        if (c == 0x0E && next == 'H') {
            put("\\&");  // "\SOH" would be another character
        }
    }
    return n;
}

void quote_name(std::string& out, std::string_view name) {
    out += '"';
    char piece[quote_piece_max];
    for (std::size_t i = 0; i < name.size();) {
        out.append(piece, quote_piece(piece, name, i));
    }
    out += '"';
}

std::string quote_name(std::string_view name) {
    std::string out;
    quote_name(out, name);
    return out;
}

}  // namespace bridge
