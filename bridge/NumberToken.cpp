#include "bridge/NumberToken.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace bridge {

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

// The parts of a decimal token: integer digits [begin, int_end), fraction
// digits up to frac_end (after a '.'), exponent digits [exp_digits, end)
// when there is an exponent (exp_digits null otherwise). `mantissa` is the
// integer that the integer and fraction digits write when there are at most
// 19 of them (`digits`), so that with `fraction` of them after the '.' the
// value is exactly mantissa * 10^(exponent - fraction); beyond 19 it has
// wrapped and means nothing.
struct DecimalToken {
    const char* begin;
    const char* int_end;
    const char* frac_end;
    const char* exp_digits;
    const char* end;
    bool exp_negative;
    std::uint64_t mantissa;
    std::ptrdiff_t digits;
    std::ptrdiff_t fraction;
};

constexpr std::ptrdiff_t mantissa_digits = 19;  // 19 digits always fit in 64 bits

// The digits from p on, as long as they last, gathered into `value`.
const char* gather_digits(const char* p, const char* end, std::uint64_t& value) {
    for (; p != end; ++p) {
        const auto d = static_cast<unsigned char>(*p - '0');
        if (d > 9) {
            break;
        }
        value = value * 10 + d;
    }
    return p;
}

// The longest decimal token at p.
DecimalToken scan_decimal(const char* p, const char* end) {
    DecimalToken t{p, p, p, nullptr, p, false, 0, 0, 0};
    p = gather_digits(p, end, t.mantissa);
    t.int_end = p;
    if (end - p >= 2 && *p == '.' && is_digit(p[1])) {
        p = gather_digits(p + 1, end, t.mantissa);
        t.fraction = p - (t.int_end + 1);
    }
    t.frac_end = p;
    t.digits = (t.int_end - t.begin) + t.fraction;
    if (p != end && (*p == 'e' || *p == 'E')) {
        const char* r = p + 1;
        const bool negative = r != end && *r == '-';
        if (r != end && (*r == '+' || *r == '-')) {
            ++r;
        }
        if (r != end && is_digit(*r)) {
            t.exp_digits = r;
            t.exp_negative = negative;
            while (r != end && is_digit(*r)) {
                ++r;
            }
            p = r;
        }
    }
    t.end = p;
    return t;
}

constexpr std::array<float, 11> float_powers_of_10 = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                      1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr std::array<double, 23> double_powers_of_10 = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of a token whose mantissa and power of ten are exact in a
// floating-point type, by one correctly rounded multiplication or division
// there; nothing where that might not give the float nearest the token.
//  - In float: a mantissa up to 2^24 and 10^0 to 10^10 are exact, so the one
//    rounding is the float's own.
//  - In double: a mantissa up to 2^53 and 10^0 to 10^22 are exact, and the
//    double result rounds to the same float as the exact value, unless it
//    lies exactly on a midpoint between two floats. Float midpoints are
//    doubles, and rounding to double keeps every value on its side of each
//    double, so a result off every midpoint lies between the same two
//    midpoints as the exact value. The values here, 10^-22 to below 10^38,
//    are normal floats, whose midpoints have bit 28 of a double's fraction
//    set and the bits below it clear.
std::optional<float> quick_value(const DecimalToken& t) {
    if (t.digits > mantissa_digits) {
        return std::nullopt;
    }
    if (t.mantissa == 0) {
        return 0.0f;  // every digit is zero, whatever the exponent
    }
    int exponent = 0;
    if (t.exp_digits != nullptr) {
        if (t.end - t.exp_digits > 3) {
            return std::nullopt;
        }
        for (const char* d = t.exp_digits; d != t.end; ++d) {
            exponent = exponent * 10 + (*d - '0');
        }
        exponent = t.exp_negative ? -exponent : exponent;
    }
    const int power = exponent - static_cast<int>(t.fraction);
    if (t.mantissa <= (std::uint64_t{1} << 24) && power >= -10 && power <= 10) {
        const auto m = static_cast<float>(t.mantissa);
        return power >= 0 ? m * float_powers_of_10[static_cast<std::size_t>(power)]
                          : m / float_powers_of_10[static_cast<std::size_t>(-power)];
    }
    if (t.mantissa <= (std::uint64_t{1} << 53) && power >= -22 && power <= 22) {
        const auto m = static_cast<double>(t.mantissa);
        const double d = power >= 0 ? m * double_powers_of_10[static_cast<std::size_t>(power)]
                                    : m / double_powers_of_10[static_cast<std::size_t>(-power)];
        constexpr std::uint64_t below_float = (std::uint64_t{1} << 29) - 1;
        constexpr std::uint64_t half_float_unit = std::uint64_t{1} << 28;
        if ((std::bit_cast<std::uint64_t>(d) & below_float) != half_float_unit) {
            return static_cast<float>(d);
        }
    }
    return std::nullopt;
}

// std::from_chars of [first, last), whose value is 0.S * 10^q for some digits
// S; beyond the float range it reports only "out of range".
float library_value(const char* first, const char* last, std::int64_t q) {
    float value = 0.0f;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        return q > 0 ? infinity : 0.0f;
    }
    return value;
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
    return library_value(buf, eend, q);
}

// The value of any decimal token, exactly: by std::from_chars, correctly
// rounded for any number of digits, where the exponent is short; huge and
// tiny exponents are decided by the position of the first digit alone, and
// a long exponent that many digits balance is handed over normalised. Kept
// apart, so that its frame is not set up for every short token.
[[gnu::noinline]] float exact_value(DecimalToken t) {
    // Position of the first non-zero digit: value = 0.S * 10^pos.
    const char* first = t.begin;
    while (first != t.int_end && *first == '0') {
        ++first;
    }
    std::int64_t pos;
    if (first != t.int_end) {
        pos = t.int_end - first;
    } else {
        first = t.int_end == t.frac_end ? t.frac_end : t.int_end + 1;
        while (first != t.frac_end && *first == '0') {
            ++first;
        }
        if (first == t.frac_end) {
            return 0.0f;  // every digit is zero, whatever the exponent
        }
        pos = -(first - (t.int_end + 1));
    }
    if (t.exp_digits == nullptr) {
        return library_value(t.begin, t.end, pos);
    }

    // The exponent, saturated: beyond 10^17 only its sign matters, since the
    // position of the first digit is bounded by the text's length.
    const char* d = t.exp_digits;
    while (d != t.end && *d == '0') {
        ++d;
    }
    std::int64_t exp = 0;
    if (t.end - d > 17) {
        exp = 100'000'000'000'000'000;
    } else {
        for (; d != t.end; ++d) {
            exp = exp * 10 + (*d - '0');
        }
    }
    if (t.exp_negative) {
        exp = -exp;
    }
    const std::int64_t decimal_pos = pos + exp;
    if (decimal_pos > 131) {
        return infinity;  // the value is at least 10^131
    }
    if (decimal_pos < -128) {
        return 0.0f;  // the value is below 10^-128
    }
    if (t.end - t.exp_digits <= 4) {
        return library_value(t.begin, t.end, decimal_pos);
    }
    return normalised_value(first, t.frac_end, decimal_pos);
}

}  // namespace

float read_number_token(const char*& p, const char* end) {
    if (*p == '0' && end - p >= 3) {
        const int base = base_of(p[1]);
        if (base != 0 && digit_of(p[2], base) >= 0) {
            const char* const digits = p + 2;
            p = digits;
            while (p != end && digit_of(*p, base) >= 0) {
                ++p;
            }
            return based_value(digits, p, base);
        }
    }
    const DecimalToken token = scan_decimal(p, end);
    p = token.end;
    if (const std::optional<float> quick = quick_value(token)) {
        return *quick;
    }
    return exact_value(token);
}

}  // namespace bridge
