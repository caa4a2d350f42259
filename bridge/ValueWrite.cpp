#include "bridge/ValueWrite.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "bridge/FloatDigits.h"

namespace bridge {

using physics2d::Body;

namespace {

// Each writer below puts its text at `out`, which has room for the longest
// text of its kind and some more, and returns the end of what it wrote;
// within the room, bytes past that end may have been written over. The
// longest Float is "(-1.23456789e-38)", 17 characters: nine digits, a
// two-digit negative exponent and the parentheses of a negative number in an
// alternative's argument. Its digits are copied in blocks of eight or nine,
// which may write up to 18 characters from its start, so it has room for 24.
constexpr std::size_t float_room = 24;
constexpr std::size_t pair_room = 2 * float_room + 3;
constexpr std::size_t triple_room = 3 * float_room + 4;
constexpr std::size_t shape_room = 2 + std::string_view("Right ").size() + pair_room;
constexpr std::size_t body_room = 2 + 3 * pair_room + shape_room + 3;

char* put(char* out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

// "00" to "99".
constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The two decimal digits of `pair` (below 100) at out[0] and out[1].
void put_two_digits(char* out, std::uint32_t pair) { std::memcpy(out, &digit_pairs[2 * pair], 2); }

// The nine decimal digits of `digits` (below 10^9), leading zeros included,
// at out[0] to out[8]; in 32 bits, where dividing is cheaper, and the leading
// zeros of a short one without dividing.
void put_nine_digits(char* out, std::uint64_t digits) {
    const auto all = static_cast<std::uint32_t>(digits);
    if (all < 100) {
        std::memset(out, '0', 7);
        put_two_digits(out + 7, all);
        return;
    }
    const std::uint32_t high = all / 10000;  // five digits
    const std::uint32_t low = all % 10000;
    put_two_digits(out + 7, low % 100);
    put_two_digits(out + 5, low / 100);
    put_two_digits(out + 3, high % 100);
    put_two_digits(out + 1, high / 100 % 100);
    out[0] = static_cast<char>('0' + high / 10000);
}

// A Float's decimal exponent, -46 to 38, by the integer rule.
char* put_exponent(char* out, int e) {
    if (e < 0) {
        *out++ = '-';
        e = -e;
    }
    if (e >= 10) {
        *out++ = static_cast<char>('0' + e / 10);
    }
    *out++ = static_cast<char>('0' + e % 10);
    return out;
}

// The digits d1 ... dn and exponent k of a finite x > 0, laid out in
// exponent form below 0.1 and from 10^7 on, in fixed form between.
char* put_positive(char* out, float x) {
    const FloatDigits fd = float_digits(x);
    const auto n = static_cast<std::size_t>(fd.n);
    const int k = fd.k;
    // d1 ... dn at the end of nine digits, and room after them for the
    // copies of eight (or nine) at a time below.
    char nine[24] = {};
    put_nine_digits(nine, fd.digits);
    const char* const d = nine + 9 - n;
    if (k < 0 || k > 7) {
        out[0] = d[0];
        out[1] = '.';
        if (n == 1) {
            out[2] = '0';
            out += 3;
        } else {
            std::memcpy(out + 2, d + 1, 8);
            out += n + 1;
        }
        *out++ = 'e';
        return put_exponent(out, k - 1);
    }
    if (k == 0) {
        out[0] = '0';
        out[1] = '.';
        std::memcpy(out + 2, d, 9);
        return out + 2 + n;
    }
    const auto whole = static_cast<std::size_t>(k);  // 1 to 7 digits before the point
    std::memcpy(out, d, 8);
    if (n <= whole) {
        std::memset(out + n, '0', 8);
        out[whole] = '.';
        out[whole + 1] = '0';
        return out + whole + 2;
    }
    out[whole] = '.';
    std::memcpy(out + whole + 1, d + whole, 8);
    return out + n + 1;
}

char* put_float(char* out, float x, int prec) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const std::uint32_t magnitude = bits & 0x7FFFFFFFu;
    if (magnitude > 0x7F800000u) {
        return put(out, "NaN");
    }
    const bool negative = bits != magnitude;
    const bool parens = negative && prec > 6;
    if (parens) {
        *out++ = '(';
    }
    if (negative) {
        *out++ = '-';
    }
    if (magnitude == 0x7F800000u) {
        out = put(out, "Infinity");
    } else if (magnitude == 0) {
        out = put(out, "0.0");
    } else {
        out = put_positive(out, std::bit_cast<float>(magnitude));
    }
    if (parens) {
        *out++ = ')';
    }
    return out;
}

char* put_pair(char* out, float a, float b) {
    *out++ = '(';
    out = put_float(out, a, 0);
    *out++ = ',';
    out = put_float(out, b, 0);
    *out++ = ')';
    return out;
}

char* put_shape(char* out, const physics2d::BodyShape& shape, int prec) {
    const bool parens = prec >= 11;
    if (parens) {
        *out++ = '(';
    }
    if (const auto* c = std::get_if<physics2d::Circle>(&shape)) {
        out = put(out, "Left ");
        out = put_float(out, c->radius, 11);
    } else {
        const auto& b = std::get<physics2d::Box>(shape);
        out = put(out, "Right ");
        out = put_pair(out, b.width, b.height);
    }
    if (parens) {
        *out++ = ')';
    }
    return out;
}

char* put_body(char* out, const Body& body) {
    *out++ = '(';
    out = put_pair(out, body.pos.x, body.pos.y);
    *out++ = ',';
    out = put_pair(out, body.vel.x, body.vel.y);
    *out++ = ',';
    out = put_shape(out, body.shape, 0);
    *out++ = ',';
    out = put_pair(out, body.material.friction, body.material.bounce);
    *out++ = ')';
    return out;
}

// Makes room for `max` characters at the end of `out`, has `put` write
// there and keeps what it wrote.
template <class Put>
void append(std::string& out, std::size_t max, Put put_text) {
    const std::size_t at = out.size();
    out.resize(at + max);
    char* const end = put_text(out.data() + at);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace

void write_value(std::string& out, float x, int prec) {
    append(out, float_room, [&](char* p) { return put_float(p, x, prec); });
}

void write_value(std::string& out, physics2d::Vec v, int) {
    append(out, pair_room, [&](char* p) { return put_pair(p, v.x, v.y); });
}

void write_value(std::string& out, physics2d::Material m, int) {
    append(out, pair_room, [&](char* p) { return put_pair(p, m.friction, m.bounce); });
}

void write_value(std::string& out, const physics2d::BodyShape& shape, int prec) {
    append(out, shape_room, [&](char* p) { return put_shape(p, shape, prec); });
}

void write_value(std::string& out, const Body& body, int) {
    append(out, body_room, [&](char* p) { return put_body(p, body); });
}

// Room is made for a run of bodies at a time, so that a long list never
// asks for much more than its text.
void write_value(std::string& out, const std::vector<Body>& bodies, int) {
    constexpr std::size_t run = 64;
    out += '[';
    for (std::size_t start = 0; start < bodies.size(); start += run) {
        const std::size_t stop = std::min(bodies.size(), start + run);
        append(out, (stop - start) * (1 + body_room), [&](char* p) {
            for (std::size_t i = start; i < stop; ++i) {
                if (i != 0) {
                    *p++ = ',';
                }
                p = put_body(p, bodies[i]);
            }
            return p;
        });
    }
    out += ']';
}

void write_value(std::string& out, physics2d::GroundContact g, int) {
    append(out, triple_room, [&](char* p) {
        *p++ = '(';
        p = put_float(p, g.nx, 0);
        *p++ = ',';
        p = put_float(p, g.ny, 0);
        *p++ = ',';
        p = put_float(p, g.friction, 0);
        *p++ = ')';
        return p;
    });
}

void write_int(std::string& out, std::int64_t n) {
    constexpr std::size_t int_max = 20;  // "-9223372036854775808"
    append(out, int_max, [&](char* p) { return std::to_chars(p, p + int_max, n).ptr; });
}

}  // namespace bridge
