#include "bridge/ValueWrite.h"

#include <bit>
#include <charconv>
#include <cmath>

#include "bridge/FloatDigits.h"
#include "bridge/Utf8.h"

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
    char d[9] = {};  // every digit below n is written; the rest stays unread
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
    const Utf8Lead lead = utf8_lead(static_cast<unsigned char>(s[i]));
    if (lead.length == 1) {
        ++i;
        return lead.bits;
    }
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

void write_value(std::string& out, float x, int prec) {
    if (std::isnan(x)) {
        out += "NaN";
        return;
    }
    if (std::signbit(x)) {
        const bool parens = prec > 6;
        if (parens) {
            out += '(';
        }
        out += '-';
        write_magnitude(out, -x);
        if (parens) {
            out += ')';
        }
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
    if (parens) {
        out += '(';
    }
    if (const auto* c = std::get_if<physics2d::Circle>(&shape)) {
        out += "Left ";
        write_value(out, c->radius, 11);
    } else {
        const auto& b = std::get<physics2d::Box>(shape);
        out += "Right ";
        write_pair(out, b.width, b.height);
    }
    if (parens) {
        out += ')';
    }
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
        if (i != 0) {
            out += ',';
        }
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

std::size_t quote_piece(char* out, std::string_view name, std::size_t& i) {
    const char32_t c = next_code_point(name, i);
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
        if (next >= '0' && next <= '9') {
            put("\\&");
        }
    } else {
        out[n++] = '\\';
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
