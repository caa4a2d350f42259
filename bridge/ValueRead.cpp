#include "bridge/ValueRead.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

#include "bridge/NumberToken.h"

using physics2d::Body;
using physics2d::StaticBody;

namespace {

// The reader works bottom up: every completed value gets the kind that its
// syntax gives it, and a tuple, alternative or list accepts only kinds that
// some argument type allows there. The grammar without types is unambiguous
// (a "(" is a tuple's once a "," follows its first element, an extra pair
// otherwise), so one left-to-right pass with an explicit stack decides
// everything, and no text can have two readings.
enum class Kind : std::uint8_t {
    scalar,  // a Float
    pair,
    triple,
    left_scalar,    // circle, of a Body or a StaticBody
    left_pair,      // box, inside "Right (...)" of a StaticBody
    right_pair,     // box of a Body
    right_triple,   // rotated box, inside "Right (...)" of a StaticBody
    right_box_alt,  // box or rotated box of a StaticBody; `inner` says which
    body,
    static_body,
    list,  // the one list of the text, kept in the reader
};

struct Val {
    Kind kind;
    Kind inner;  // right_box_alt: left_pair or right_triple; body, static_body: the shape's kind
    float f[8];
};

struct Frame {
    enum Type : std::uint8_t { paren, bracket, alt };
    Type type;
    bool right;          // Alt: "Right" rather than "Left"
    std::uint8_t count;  // paren: elements read so far (their values top the value stack)
    std::size_t run;     // paren with no element yet: how many "(" this frame stands for
};

// U+0009..U+000D, U+0020 and the Unicode space separators; the length in
// bytes of the one at p, or 0.
std::size_t white_space_at(const char* p, const char* end) {
    const auto b0 = static_cast<unsigned char>(*p);
    if (b0 == 0x20 || (b0 >= 0x09 && b0 <= 0x0D)) {
        return 1;
    }
    if (b0 < 0xC2) {
        return 0;
    }
    const std::ptrdiff_t left = end - p;
    const auto b1 = left >= 2 ? static_cast<unsigned char>(p[1]) : 0u;
    if (b0 == 0xC2) {
        return b1 == 0xA0 ? 2 : 0;  // U+00A0
    }
    if (left < 3) {
        return 0;
    }
    const auto b2 = static_cast<unsigned char>(p[2]);
    const bool space = (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80)                   // U+1680
                       || (b0 == 0xE2 && b1 == 0x80 && b2 >= 0x80 && b2 <= 0x8A)  // U+2000..U+200A
                       || (b0 == 0xE2 && b1 == 0x80 && b2 == 0xAF)                // U+202F
                       || (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F)                // U+205F
                       || (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80);               // U+3000
    return space ? 3 : 0;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Characters that make one symbol with a "-" in front of them.
bool is_symbol(char c) {
    switch (c) {
        case '!':
        case '#':
        case '$':
        case '%':
        case '&':
        case '*':
        case '+':
        case '.':
        case '/':
        case '<':
        case '=':
        case '>':
        case '?':
        case '@':
        case '\\':
        case '^':
        case '|':
        case '-':
        case '~':
        case ':':
            return true;
        default:
            return false;
    }
}

enum class Ident { left, right, nan, infinity, other };

float negated(float x) {
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) ^ 0x80000000u);
}

class Reader {
   public:
    // Reads the whole text; true when it is one value (left in result()).
    bool read(std::string_view text) {
        p_ = text.data();
        end_ = p_ + text.size();
        bool expect_value = true;    // otherwise a value has just completed
        bool after_bracket = false;  // the last token was "["
        for (;;) {
            skip_white_space();
            if (p_ == end_) {
                return !expect_value && frames_.empty();
            }
            const char c = *p_;
            if (expect_value) {
                if (c == '(') {
                    ++p_;
                    if (!frames_.empty() && frames_.back().type == Frame::paren &&
                        frames_.back().count == 0) {
                        ++frames_.back().run;
                    } else if (!open(Frame{Frame::paren, false, 0, 1})) {
                        return false;
                    }
                    after_bracket = false;
                    continue;
                }
                if (c == '[') {
                    // No argument type holds a list inside anything but
                    // parentheses, so a second list is never valid.
                    if (list_seen_) {
                        return false;
                    }
                    ++p_;
                    list_seen_ = true;
                    if (!open(Frame{Frame::bracket, false, 0, 0})) {
                        return false;
                    }
                    after_bracket = true;
                    continue;
                }
                if (c == ']' && after_bracket) {
                    ++p_;
                    frames_.pop_back();
                    if (!deliver(Val{Kind::list, Kind::list, {}})) {
                        return false;
                    }
                    expect_value = after_bracket = false;
                    continue;
                }
                after_bracket = false;
                float x;
                if (is_digit(c)) {
                    x = read_number_token(p_, end_);
                } else if (c == '-') {
                    ++p_;
                    if (p_ != end_ && is_symbol(*p_)) {
                        return false;  // "--", "-.", "-+" ... are other symbols
                    }
                    skip_white_space();
                    if (p_ == end_) {
                        return false;
                    }
                    if (is_digit(*p_)) {
                        x = read_number_token(p_, end_);
                    } else {
                        const Ident id = identifier();
                        if (id == Ident::nan) {
                            x = std::numeric_limits<float>::quiet_NaN();
                        } else if (id == Ident::infinity) {
                            x = std::numeric_limits<float>::infinity();
                        } else {
                            return false;
                        }
                    }
                    x = negated(x);
                } else {
                    const Ident id = identifier();
                    if (id == Ident::left || id == Ident::right) {
                        // The argument of an alternative is read in context
                        // 11, where a bare alternative is not allowed.
                        if (!frames_.empty() && frames_.back().type == Frame::alt) {
                            return false;
                        }
                        if (!open(Frame{Frame::alt, id == Ident::right, 0, 0})) {
                            return false;
                        }
                        continue;
                    }
                    if (id == Ident::nan) {
                        x = std::numeric_limits<float>::quiet_NaN();
                    } else if (id == Ident::infinity) {
                        x = std::numeric_limits<float>::infinity();
                    } else {
                        return false;
                    }
                }
                Val v{Kind::scalar, Kind::scalar, {x}};
                if (!deliver(v)) {
                    return false;
                }
                expect_value = false;
                continue;
            }

            // After a value: a separator or a closing bracket.
            if (frames_.empty()) {
                return false;
            }
            Frame& top = frames_.back();
            ++p_;
            if (c == ',') {
                if (top.type == Frame::paren) {
                    if (top.count >= 4 || vals_.back().kind == Kind::list) {
                        return false;
                    }
                } else if (top.type != Frame::bracket) {
                    return false;
                }
                expect_value = true;
            } else if (c == ')') {
                if (top.type != Frame::paren) {
                    return false;
                }
                Val v;
                if (top.count == 1) {
                    v = vals_.back();  // an extra pair around a value
                } else if (!tuple(top.count, v)) {
                    return false;
                }
                vals_.resize(vals_.size() - top.count);
                frames_.pop_back();
                if (!deliver(v)) {
                    return false;
                }
            } else if (c == ']') {
                if (top.type != Frame::bracket) {
                    return false;
                }
                frames_.pop_back();
                if (!deliver(Val{Kind::list, Kind::list, {}})) {
                    return false;
                }
            } else {
                return false;
            }
        }
    }

    const Val& result() const { return result_; }
    Kind list_kind() const { return list_kind_; }  // List until an element decides it
    std::vector<Body>& bodies() { return bodies_; }
    std::vector<StaticBody>& statics() { return statics_; }

   private:
    // No text that reads as a value holds more than about ten open frames at
    // once: values nest at most five deep (list, static body, its shape's two
    // alternatives, the rotated box's triple), each may stand in one run of
    // extra parentheses (a single frame however long the run), and a tuple's
    // own "(" is one more. So a deeper text fails at once, and the reader's
    // working memory stays the same whatever the text's nesting.
    static constexpr std::size_t max_frames = 64;

    bool open(Frame frame) {
        if (frames_.size() == max_frames) {
            return false;
        }
        frames_.push_back(frame);
        return true;
    }

    void skip_white_space() {
        while (p_ != end_) {
            const std::size_t n = white_space_at(p_, end_);
            if (n == 0) {
                return;
            }
            p_ += n;
        }
    }

    // The identifier at p_ (the longest run), or Other when there is none.
    Ident identifier() {
        const char* q = p_;
        if (q == end_ || !(is_letter(*q) || *q == '_')) {
            return Ident::other;
        }
        ++q;
        while (q != end_ && (is_letter(*q) || is_digit(*q) || *q == '_' || *q == '\'')) {
            ++q;
        }
        const std::string_view word(p_, static_cast<std::size_t>(q - p_));
        p_ = q;
        if (word == "Left") {
            return Ident::left;
        }
        if (word == "Right") {
            return Ident::right;
        }
        if (word == "NaN") {
            return Ident::nan;
        }
        if (word == "Infinity") {
            return Ident::infinity;
        }
        return Ident::other;
    }

    // Hands a completed value to the innermost open construct.
    bool deliver(Val v) {
        for (;;) {
            if (frames_.empty()) {
                result_ = v;
                return true;
            }
            Frame& top = frames_.back();
            switch (top.type) {
                case Frame::alt:
                    if (!alternative(top.right, v)) {
                        return false;
                    }
                    frames_.pop_back();
                    continue;
                case Frame::paren:
                    if (top.count == 0 && top.run > 1) {
                        // The innermost "(" of the run takes the value.
                        --top.run;
                        if (!open(Frame{Frame::paren, false, 1, 1})) {
                            return false;
                        }
                    } else {
                        ++top.count;
                    }
                    vals_.push_back(v);
                    return true;
                case Frame::bracket:
                    return list_element(v);
            }
        }
    }

    static bool alternative(bool right, Val& v) {
        if (!right) {
            if (v.kind == Kind::scalar) {
                v.kind = Kind::left_scalar;
            } else if (v.kind == Kind::pair) {
                v.kind = Kind::left_pair;
            } else {
                return false;
            }
        } else if (v.kind == Kind::pair) {
            v.kind = Kind::right_pair;
        } else if (v.kind == Kind::triple) {
            v.kind = Kind::right_triple;
        } else if (v.kind == Kind::left_pair || v.kind == Kind::right_triple) {
            v.inner = v.kind;
            v.kind = Kind::right_box_alt;
        } else {
            return false;
        }
        return true;
    }

    // The tuple of the top `count` values.
    bool tuple(std::size_t count, Val& out) const {
        const Val* e = vals_.data() + (vals_.size() - count);
        if (count == 2) {
            if (e[0].kind != Kind::scalar || e[1].kind != Kind::scalar) {
                return false;
            }
            out = Val{Kind::pair, Kind::pair, {e[0].f[0], e[1].f[0]}};
            return true;
        }
        if (count == 3) {
            if (e[0].kind == Kind::scalar && e[1].kind == Kind::scalar &&
                e[2].kind == Kind::scalar) {
                out = Val{Kind::triple, Kind::triple, {e[0].f[0], e[1].f[0], e[2].f[0]}};
                return true;
            }
            if (e[0].kind != Kind::pair || e[2].kind != Kind::pair) {
                return false;
            }
            Kind shape;
            if (e[1].kind == Kind::left_scalar) {
                shape = Kind::left_scalar;
            } else if (e[1].kind == Kind::right_box_alt) {
                shape = e[1].inner;
            } else {
                return false;
            }
            out =
                Val{Kind::static_body,
                    shape,
                    {e[0].f[0], e[0].f[1], e[1].f[0], e[1].f[1], e[1].f[2], e[2].f[0], e[2].f[1]}};
            return true;
        }
        if (count == 4) {
            if (e[0].kind != Kind::pair || e[1].kind != Kind::pair || e[3].kind != Kind::pair ||
                (e[2].kind != Kind::left_scalar && e[2].kind != Kind::right_pair)) {
                return false;
            }
            out = Val{Kind::body,
                      e[2].kind,
                      {e[0].f[0], e[0].f[1], e[1].f[0], e[1].f[1], e[2].f[0], e[2].f[1], e[3].f[0],
                       e[3].f[1]}};
            return true;
        }
        return false;
    }

    bool list_element(const Val& v) {
        if (v.kind == Kind::body && list_kind_ != Kind::static_body) {
            list_kind_ = Kind::body;
            bodies_.push_back(make_body(v));
            return true;
        }
        if (v.kind == Kind::static_body && list_kind_ != Kind::body) {
            list_kind_ = Kind::static_body;
            statics_.push_back(make_static_body(v));
            return true;
        }
        return false;
    }

   public:
    static physics2d::BodyShape make_body_shape(Kind kind, const float* f) {
        if (kind == Kind::left_scalar) {
            return physics2d::Circle{f[0]};
        }
        return physics2d::Box{f[0], f[1]};
    }

    static physics2d::StaticShape make_static_shape(Kind kind, const float* f) {
        if (kind == Kind::left_scalar) {
            return physics2d::Circle{f[0]};
        }
        if (kind == Kind::left_pair) {
            return physics2d::Box{f[0], f[1]};
        }
        return physics2d::RotatedBox{f[0], f[1], f[2]};
    }

    static Body make_body(const Val& v) {
        return Body{{v.f[0], v.f[1]},
                    {v.f[2], v.f[3]},
                    make_body_shape(v.inner, v.f + 4),
                    {v.f[6], v.f[7]}};
    }

    static StaticBody make_static_body(const Val& v) {
        return StaticBody{{v.f[0], v.f[1]}, make_static_shape(v.inner, v.f + 2), {v.f[5], v.f[6]}};
    }

   private:
    const char* p_ = nullptr;
    const char* end_ = nullptr;
    std::vector<Frame> frames_;
    std::vector<Val> vals_;
    Val result_{};
    bool list_seen_ = false;
    Kind list_kind_ = Kind::list;
    std::vector<Body> bodies_;
    std::vector<StaticBody> statics_;
};

// The value of the whole text when it has the kind `want`.
const Val* read_kind(Reader& reader, std::string_view text, Kind want) {
    if (!reader.read(text) || reader.result().kind != want) {
        return nullptr;
    }
    return &reader.result();
}

}  // namespace

std::optional<float> read_float(std::string_view text) {
    Reader reader;
    if (const Val* v = read_kind(reader, text, Kind::scalar)) {
        return v->f[0];
    }
    return std::nullopt;
}

std::optional<physics2d::Vec> read_vec(std::string_view text) {
    Reader reader;
    if (const Val* v = read_kind(reader, text, Kind::pair)) {
        return physics2d::Vec{v->f[0], v->f[1]};
    }
    return std::nullopt;
}

std::optional<physics2d::Material> read_material(std::string_view text) {
    Reader reader;
    if (const Val* v = read_kind(reader, text, Kind::pair)) {
        return physics2d::Material{v->f[0], v->f[1]};
    }
    return std::nullopt;
}

std::optional<physics2d::BodyShape> read_body_shape(std::string_view text) {
    Reader reader;
    if (!reader.read(text)) {
        return std::nullopt;
    }
    const Val& v = reader.result();
    if (v.kind != Kind::left_scalar && v.kind != Kind::right_pair) {
        return std::nullopt;
    }
    return Reader::make_body_shape(v.kind, v.f);
}

std::optional<physics2d::StaticShape> read_static_shape(std::string_view text) {
    Reader reader;
    if (!reader.read(text)) {
        return std::nullopt;
    }
    const Val& v = reader.result();
    if (v.kind == Kind::left_scalar) {
        return Reader::make_static_shape(v.kind, v.f);
    }
    if (v.kind == Kind::right_box_alt) {
        return Reader::make_static_shape(v.inner, v.f);
    }
    return std::nullopt;
}

std::optional<StaticBody> read_static_body(std::string_view text) {
    Reader reader;
    if (const Val* v = read_kind(reader, text, Kind::static_body)) {
        return Reader::make_static_body(*v);
    }
    return std::nullopt;
}

std::optional<Body> read_body(std::string_view text) {
    Reader reader;
    if (const Val* v = read_kind(reader, text, Kind::body)) {
        return Reader::make_body(*v);
    }
    return std::nullopt;
}

std::optional<std::vector<StaticBody>> read_static_bodies(std::string_view text) {
    Reader reader;
    if (read_kind(reader, text, Kind::list) == nullptr || reader.list_kind() == Kind::body) {
        return std::nullopt;
    }
    return std::move(reader.statics());
}

std::optional<std::vector<Body>> read_bodies(std::string_view text) {
    Reader reader;
    if (read_kind(reader, text, Kind::list) == nullptr || reader.list_kind() == Kind::static_body) {
        return std::nullopt;
    }
    return std::move(reader.bodies());
}
