#include "bridge/NumberToken.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int digit_of(char c, int base) {
    int d;
    if (c >= '0' && c <= '9') {
        d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        d = c - 'A' + 10;
    } else {
        return -1;
    }
    return d < base ? d : -1;
}

int base_of(char c) {
    switch (c) {
        case 'x':
        case 'X':
            return 16;
        case 'o':
        case 'O':
            return 8;
        case 'b':
        case 'B':
            return 2;
        default:
            return 0;
    }
}

// An integer written in base 2, 8 or 16 by the digits [p, end), rounded to
// float. The leading 57 or more bits are kept, the rest only as "some bit is
// set", which is all a 24-bit rounding needs.
float based_value(const char* p, const char* end, int base) {
    const int bits_per_digit = base == 16 ? 4 : base == 8 ? 3 : 1;
    std::uint64_t acc = 0;
    std::int64_t shift = 0;  // acc is the value's top part, scaled by 2^-shift
    bool sticky = false;
    for (; p != end; ++p) {
        const auto d = static_cast<std::uint64_t>(digit_of(*p, base));
        if ((acc >> 56) == 0) {
            acc = (acc << bits_per_digit) | d;
        } else {
            sticky |= d != 0;
            shift += bits_per_digit;
        }
    }
    if (acc == 0) {
        return 0.0f;
    }
    const int width = static_cast<int>(std::bit_width(acc));
    std::uint64_t mant = acc;
    if (width > 24) {
        const int drop = width - 24;
        mant = acc >> drop;
        const std::uint64_t rest = acc & ((std::uint64_t{1} << drop) - 1);
        const std::uint64_t half = std::uint64_t{1} << (drop - 1);
        if (rest > half || (rest == half && (sticky || (mant & 1) != 0))) {
            ++mant;  // may become 2^24, still exact in a float
        }
        shift += drop;
    }
    // mant < 2^25 and the value is mant * 2^shift, at least 1.
    if (shift + static_cast<std::int64_t>(std::bit_width(mant)) > 128) {
        return infinity;
    }
    return std::ldexp(static_cast<float>(mant), static_cast<int>(shift));
}

// Significant digits kept for the normalised form: more than any midpoint
// between two floats has (at most 112), so a tail beyond them only matters
// as "not zero", written as one more digit 1.
constexpr std::size_t kept_digits = 120;

// The value 0.S * 10^q of the decimal digits [first, last) (a '.' among them
// is skipped, `first` is the first non-zero digit), by handing a short
// normalised text to std::from_chars.
float normalised_value(const char* first, const char* last, std::int64_t q) {
    char buf[kept_digits + 32];
    std::size_t n = 0;
    const char* p = first;
    for (; p != last && n < kept_digits; ++p) {
        if (*p != '.') {
            buf[n++] = *p;
        }
    }
    for (; p != last; ++p) {
        if (*p != '.' && *p != '0') {
            buf[n++] = '1';
            break;
        }
    }
    buf[n] = 'e';
    // |q| <= 131 here, so the exponent is small.
    const auto [eend, eec] =
        std::to_chars(buf + n + 1, buf + sizeof buf, q - static_cast<std::int64_t>(n));
    (void)eec;
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(buf, eend, value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        return q > 0 ? infinity : 0.0f;
    }
    return value;
}

}  // namespace

float read_number_token(const char*& p, const char* end) {
    const char* const begin = p;
    if (*p == '0' && end - p >= 3) {
        const int base = base_of(p[1]);
        if (base != 0 && digit_of(p[2], base) >= 0) {
            const char* q = p + 2;
            while (q != end && digit_of(*q, base) >= 0) {
                ++q;
            }
            p = q;
            return based_value(begin + 2, q, base);
        }
    }

    // Decimal: integer digits, optional fraction, optional exponent.
    const char* q = p;
    while (q != end && is_digit(*q)) {
        ++q;
    }
    const char* const int_end = q;
    const char* frac_end = int_end;
    if (end - q >= 2 && *q == '.' && is_digit(q[1])) {
        q += 2;
        while (q != end && is_digit(*q)) {
            ++q;
        }
        frac_end = q;
    }
    const char* exp_digits = nullptr;  // first digit of the exponent
    bool exp_negative = false;
    if (q != end && (*q == 'e' || *q == 'E')) {
        const char* r = q + 1;
        if (r != end && (*r == '+' || *r == '-')) {
            exp_negative = *r == '-';
            ++r;
        }
        if (r != end && is_digit(*r)) {
            exp_digits = r;
            while (r != end && is_digit(*r)) {
                ++r;
            }
            q = r;
        }
    }
    p = q;
    const char* const token_end = q;
    const char* const mant_end = frac_end;  // digits (and '.') of the mantissa

    // Position of the first non-zero digit: value = 0.S * 10^pos.
    const char* first = begin;
    while (first != int_end && *first == '0') {
        ++first;
    }
    std::int64_t pos;
    if (first != int_end) {
        pos = int_end - first;
    } else {
        first = int_end == frac_end ? frac_end : int_end + 1;
        while (first != frac_end && *first == '0') {
            ++first;
        }
        if (first == frac_end) {
            return 0.0f;  // every digit is zero, whatever the exponent
        }
        pos = -(first - (int_end + 1));
    }

    if (exp_digits == nullptr) {
        float value = 0.0f;
        const auto [ptr, ec] = std::from_chars(begin, token_end, value);
        (void)ptr;
        if (ec == std::errc::result_out_of_range) {
            return pos > 0 ? infinity : 0.0f;
        }
        return value;
    }

    // The exponent, saturated: beyond 10^17 only its sign matters, since the
    // position of the first digit is bounded by the text's length.
    const char* d = exp_digits;
    while (d != token_end && *d == '0') {
        ++d;
    }
    std::int64_t exp = 0;
    if (token_end - d > 17) {
        exp = 100'000'000'000'000'000;
    } else {
        for (; d != token_end; ++d) {
            exp = exp * 10 + (*d - '0');
        }
    }
    if (exp_negative) {
        exp = -exp;
    }
    const std::int64_t decimal_pos = pos + exp;
    if (decimal_pos > 131) {
        return infinity;  // the value is at least 10^131
    }
    if (decimal_pos < -128) {
        return 0.0f;  // the value is below 10^-128
    }
    if (token_end - exp_digits <= 4) {
        float value = 0.0f;
        const auto [ptr, ec] = std::from_chars(begin, token_end, value);
        (void)ptr;
        if (ec == std::errc::result_out_of_range) {
            return decimal_pos > 0 ? infinity : 0.0f;
        }
        return value;
    }
    // A long exponent balanced by many digits: hand over a normalised text.
    return normalised_value(first, mant_end, decimal_pos);
}
