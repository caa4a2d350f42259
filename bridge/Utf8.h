// Strict UTF-8: checking input lines, and the one table of lead bytes that
// every decoder here uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bridge {

// What the first byte of a sequence allows: its length (0 when the byte
// starts none: ASCII is 1), the value bits it carries, and the range of the
// second byte, which rules out overlong forms, surrogates and values above
// U+10FFFF. Later bytes are 0x80..0xBF.
struct Utf8Lead {
    std::size_t length;
    char32_t bits;
    unsigned char low;
    unsigned char high;
};

constexpr Utf8Lead utf8_lead(unsigned char b) {
    if (b < 0x80) {
        return {1, b, 0, 0};
    }
    if (b >= 0xC2 && b <= 0xDF) {
        return {2, b & 0x1Fu, 0x80, 0xBF};
    }
    if (b >= 0xE0 && b <= 0xEF) {
        // No overlong forms after E0, no surrogates after ED.
        return {3, b & 0x0Fu, static_cast<unsigned char>(b == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(b == 0xED ? 0x9F : 0xBF)};
    }
    if (b >= 0xF0 && b <= 0xF4) {
        // Nothing above U+10FFFF after F4.
        return {4, b & 0x07u, static_cast<unsigned char>(b == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(b == 0xF4 ? 0x8F : 0xBF)};
    }
    return {0, 0, 0, 0};
}

// The offset of the first byte of `bytes` that does not belong to well-formed
// UTF-8 (stray continuation byte, overlong form, surrogate, value above
// U+10FFFF, sequence cut off at the end), or npos when all of it is
// well-formed.
std::size_t bw_py_find_invalid_utf8(std::string_view bytes);

// The same check on bytes that arrive in pieces, a sequence possibly cut
// between two of them; keeps at most the three bytes of a cut sequence.
class Utf8Checker {
   public:
    // False once a byte has been found that does not belong to well-formed
    // UTF-8; bad() then gives its offset from the first byte fed.
    bool feed(std::string_view piece);
    // The end of the bytes: false when they end inside a sequence.
    bool finish();
    std::uint64_t bad() const { return bad_; }

   private:
    unsigned char pending_[4] = {};
    std::size_t pending_size_ = 0;
    std::uint64_t offset_ = 0;  // of pending_[0], or of the next byte when none pends
    std::uint64_t bad_ = 0;
    bool failed_ = false;
};

}  // namespace bridge
