#include "bridge/ValueWrite.h"

#include <bit>
#include <charconv>
#include <cmath>

#include "bridge/FloatDigits.h"

using physics2d::Body;

namespace {

// A finite or infinite x >= 0 with its sign bit clear.
void write_magnitude(std::string& out, float x) {
    if (std::isinf(x)) {
        out += "Infinity";
        return;
    }
    if (x == 0.0f) {
        out += "0.0";
        return;
    }
    const FloatDigits fd = float_digits(x);
    char d[9];
    std::uint32_t rest = fd.digits;
    for (int i = fd.n - 1; i >= 0; --i) {
        d[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    const int n = fd.n;
    const int k = fd.k;
    if (k < 0 || k > 7) {
        out += d[0];
        out += '.';
        if (n == 1) {
            out += '0';
        } else {
            out.append(d + 1, static_cast<std::size_t>(n - 1));
        }
        out += 'e';
        write_int(out, k - 1);
    } else if (k == 0) {
        out += "0.";
        out.append(d, static_cast<std::size_t>(n));
    } else if (n <= k) {
        out.append(d, static_cast<std::size_t>(n));
        out.append(static_cast<std::size_t>(k - n), '0');
        out += ".0";
    } else {
        out.append(d, static_cast<std::size_t>(k));
        out += '.';
        out.append(d + k, static_cast<std::size_t>(n - k));
    }
}

void write_pair(std::string& out, float a, float b) {
    out += '(';
    write_value(out, a);
    out += ',';
    write_value(out, b);
    out += ')';
}

// The next code point of well-formed UTF-8 at s[i], advancing i; a byte that
// starts no well-formed sequence gives U+FFFD and is skipped alone.
char32_t next_code_point(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len;
    char32_t cp;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        ++i;
        return 0xFFFD;
    }
    if (s.size() - i < static_cast<std::size_t>(len)) {
        ++i;
        return 0xFFFD;
    }
    for (int j = 1; j < len; ++j) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(j)]);
        if (b < (j == 1 ? lo : 0x80) || b > (j == 1 ? hi : 0xBF)) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

constexpr const char* control_names[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",   "b",  "t",  "n",
    "v",   "f",   "r",   "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

}  // namespace

void write_value(std::string& out, float x, int prec) {
    if (std::isnan(x)) {
        out += "NaN";
        return;
    }
    if (std::signbit(x)) {
        const bool parens = prec > 6;
        if (parens) out += '(';
        out += '-';
        write_magnitude(out, -x);
        if (parens) out += ')';
        return;
    }
    write_magnitude(out, x);
}

std::string write_value(float x, int prec) {
    std::string out;
    write_value(out, x, prec);
    return out;
}

void write_value(std::string& out, physics2d::Vec v, int) { write_pair(out, v.x, v.y); }

void write_value(std::string& out, physics2d::Material m, int) {
    write_pair(out, m.friction, m.bounce);
}

void write_value(std::string& out, const physics2d::BodyShape& shape, int prec) {
    const bool parens = prec >= 11;
    if (parens) out += '(';
    if (const auto* c = std::get_if<physics2d::Circle>(&shape)) {
        out += "Left ";
        write_value(out, c->radius, 11);
    } else {
        const auto& b = std::get<physics2d::Box>(shape);
        out += "Right ";
        write_pair(out, b.width, b.height);
    }
    if (parens) out += ')';
}

void write_value(std::string& out, const Body& body, int) {
    out += '(';
    write_value(out, body.pos);
    out += ',';
    write_value(out, body.vel);
    out += ',';
    write_value(out, body.shape);
    out += ',';
    write_value(out, body.material);
    out += ')';
}

std::string write_value(const Body& body, int prec) {
    std::string out;
    write_value(out, body, prec);
    return out;
}

void write_value(std::string& out, const std::vector<Body>& bodies, int) {
    out += '[';
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (i != 0) out += ',';
        write_value(out, bodies[i]);
    }
    out += ']';
}

std::string write_value(const std::vector<Body>& bodies, int prec) {
    std::string out;
    // About 40 characters a body; one allocation for a typical list.
    out.reserve(2 + 48 * bodies.size());
    write_value(out, bodies, prec);
    return out;
}

void write_value(std::string& out, physics2d::GroundContact g, int) {
    out += '(';
    write_value(out, g.nx);
    out += ',';
    write_value(out, g.ny);
    out += ',';
    write_value(out, g.friction);
    out += ')';
}

std::string write_value(physics2d::GroundContact g, int prec) {
    std::string out;
    write_value(out, g, prec);
    return out;
}

void write_int(std::string& out, std::int64_t n) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
    (void)ec;
    out.append(buf, end);
}

void quote_name(std::string& out, std::string_view name) {
    out += '"';
    std::size_t i = 0;
    while (i < name.size()) {
        const char32_t c = next_code_point(name, i);
        const char next = i < name.size() ? name[i] : '"';
        if (c == '"') {
            out += "\\\"";
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c <= 0x7E) {
            out += static_cast<char>(c);
        } else if (c == 0x7F) {
            out += "\\DEL";
        } else if (c > 0x7F) {
            out += '\\';
            write_int(out, static_cast<std::int64_t>(c));
            if (next >= '0' && next <= '9') out += "\\&";
        } else {
            out += '\\';
            out += control_names[c];
            if (c == 0x0E && next == 'H') out += "\\&";  // "\SOH" would be another character
        }
    }
    out += '"';
}

std::string quote_name(std::string_view name) {
    std::string out;
    quote_name(out, name);
    return out;
}
