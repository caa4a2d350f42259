#include "bridge/ValueRead.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "bridge/NumberToken.h"

namespace bridge {

using physics2d::Body;
using physics2d::BodyShape;
using physics2d::Box;
using physics2d::Circle;
using physics2d::Material;
using physics2d::RotatedBox;
using physics2d::StaticBody;
using physics2d::StaticShape;
using physics2d::Vec;

namespace {

// U+0009..U+000D, U+0020 and the Unicode space separators; the length in
// bytes of the one at p (p < end), or 0.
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
bool is_identifier_char(char c) { return is_letter(c) || is_digit(c) || c == '_' || c == '\''; }

// Characters that make one symbol with a "-" in front of them, so that the
// "-" is no sign.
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

// The identifiers a text may hold; any other is `other`.
enum class Word { left, right, nan, infinity, other };

Word word_of(std::string_view w) {
    if (w == "Left") {
        return Word::left;
    }
    if (w == "Right") {
        return Word::right;
    }
    if (w == "NaN") {
        return Word::nan;
    }
    if (w == "Infinity") {
        return Word::infinity;
    }
    return Word::other;
}

float negated(float x) {
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) ^ 0x80000000u);
}

// One left-to-right pass over a text, reading it as the value of a type
// known in advance: each reader below takes the tokens of its type and
// writes the value into its place in the result, so nothing is built twice.
//
// Extra parentheses. Any value may stand in extra pairs of parentheses, and
// at a run of "(" the reader cannot yet tell which of them are extra: in
// "((1),2)" the outer one is the pair's own, in "((1,2))" the inner one. It
// does not need to. A "(" is a tuple's own exactly when a "," follows its
// first element, and an extra pair's otherwise, so the run is only counted,
// and each reader is handed the count `open` of the "(" read in front of it
// and not yet matched:
//   - a tuple takes one of them as its own and hands the rest to its first
//     element, which uses those inside it (the innermost) and hands back the
//     others, which then stand outside the tuple;
//   - every value, once complete, closes extra pairs with the ")" that
//     follow it, as many as `open` still holds, and leaves the count of the
//     rest in `open` for the value around it: a ")" straight after a
//     complete value can only close an extra pair around it, since a tuple
//     ends only after a ",".
// Every other element of a tuple or list, and the argument of an
// alternative, starts afresh with none and must close all of its own. So
// depth costs a counter, not a frame, and the recursion is only as deep as
// the types are.
class TextReader {
   public:
    explicit TextReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // The whole text as one T, with nothing but white space after it.
    template <class T>
    bool whole(T& out) {
        if (!complete(out)) {
            return false;
        }
        skip_white_space();
        return p_ == end_;
    }

   private:
    // A value that starts here, with all its parentheses its own.
    template <class T>
    bool complete(T& out) {
        std::size_t open = 0;
        return value(open, out) && open == 0;
    }

    bool value(std::size_t& open, float& x) {
        open += opens();
        return number(x) && close_extras(open);
    }

    bool value(std::size_t& open, Circle& c) { return value(open, c.radius); }
    bool value(std::size_t& open, Vec& v) { return tuple(open, v.x, v.y); }
    bool value(std::size_t& open, Material& m) { return tuple(open, m.friction, m.bounce); }
    bool value(std::size_t& open, Box& b) { return tuple(open, b.width, b.height); }
    bool value(std::size_t& open, RotatedBox& r) { return tuple(open, r.width, r.height, r.angle); }
    bool value(std::size_t& open, Body& b) {
        return tuple(open, b.pos, b.vel, b.shape, b.material);
    }
    bool value(std::size_t& open, StaticBody& s) { return tuple(open, s.pos, s.shape, s.material); }

    // "Left" radius (a circle) or "Right" (width,height) (a box).
    bool value(std::size_t& open, BodyShape& shape) {
        switch (alternative(open, false)) {
            case Word::left:
                return argument<Circle>(shape) && close_extras(open);
            case Word::right:
                return argument<Box>(shape) && close_extras(open);
            default:
                return false;
        }
    }

    // "Left" radius (a circle) or "Right" and the box alternative.
    bool value(std::size_t& open, StaticShape& shape) {
        switch (alternative(open, false)) {
            case Word::left:
                return argument<Circle>(shape) && close_extras(open);
            case Word::right:
                return box_alternative(shape) && close_extras(open);
            default:
                return false;
        }
    }

    // "[" "]", or "[" element { "," element } "]".
    template <class T>
    bool value(std::size_t& open, std::vector<T>& list) {
        open += opens();
        if (!take('[')) {
            return false;
        }
        if (!take(']')) {
            const char* const first = p_;
            if (!complete(list.emplace_back())) {
                return false;
            }
            make_room_like_first(list, p_ - first);
            while (take(',')) {
                if (!complete(list.emplace_back())) {
                    return false;
                }
            }
            if (!take(']')) {
                return false;
            }
        }
        return close_extras(open);
    }

    // Room for as many elements as the rest of the text holds if they are
    // as long as the first: a list's elements are mostly alike, and growing
    // by doubling would copy a long list several times over. Never more than
    // the text could hold, so about one and a half times its length at most
    // (the shortest element text, 21 bytes with its ",", makes a value of at
    // most 36), and only what is filled is ever touched.
    template <class T>
    void make_room_like_first(std::vector<T>& list, std::ptrdiff_t first_length) {
        const auto rest = static_cast<std::size_t>(end_ - p_);
        list.reserve(1 + rest / static_cast<std::size_t>(first_length + 1));
    }

    // "(" first { "," element } ")", the elements in field order.
    template <class First, class... Rest>
    bool tuple(std::size_t& open, First& first, Rest&... rest) {
        open += opens();
        if (open == 0) {
            return false;  // no "(" for the tuple itself
        }
        --open;  // the tuple's own; `first` takes those inside it
        return value(open, first) && (next_element(rest) && ...) && take(')') && close_extras(open);
    }

    template <class T>
    bool next_element(T& element) {
        return take(',') && complete(element);
    }

    // The word of an alternative, after the extra pairs in front of it. An
    // alternative that is the argument of another one (`in_argument`) is
    // read only inside parentheses, which reset the precedence.
    Word alternative(std::size_t& open, bool in_argument) {
        open += opens();
        if (in_argument && open == 0) {
            return Word::other;
        }
        const Word w = word();
        return w == Word::left || w == Word::right ? w : Word::other;
    }

    // The argument of an alternative, read straight into `shape` as its
    // alternative `Shape`.
    template <class Shape, class Variant>
    bool argument(Variant& shape) {
        return complete(shape.template emplace<Shape>());
    }

    // The argument of a StaticShape's "Right": "Left" (width,height) (a box)
    // or "Right" (width,height,angle) (a rotated box), in parentheses.
    bool box_alternative(StaticShape& shape) {
        std::size_t open = 0;
        switch (alternative(open, true)) {
            case Word::left:
                return argument<Box>(shape) && close_extras(open) && open == 0;
            case Word::right:
                return argument<RotatedBox>(shape) && close_extras(open) && open == 0;
            default:
                return false;
        }
    }

    // A Float: a number token, "NaN" or "Infinity", each perhaps after the
    // sign "-" and white space.
    bool number(float& x) {
        if (p_ == end_) {
            return false;
        }
        const bool negative = *p_ == '-';
        if (negative) {
            ++p_;
            if (p_ != end_ && is_symbol(*p_)) {
                return false;  // "--", "-.", "-+" ... are other symbols
            }
            skip_white_space();
            if (p_ == end_) {
                return false;
            }
        }
        if (is_digit(*p_)) {
            x = read_number_token(p_, end_);
        } else {
            switch (word()) {
                case Word::nan:
                    x = std::numeric_limits<float>::quiet_NaN();
                    break;
                case Word::infinity:
                    x = std::numeric_limits<float>::infinity();
                    break;
                default:
                    return false;
            }
        }
        if (negative) {
            x = negated(x);
        }
        return true;
    }

    // The identifier at p_, the longest run, or `other` when none starts
    // there.
    Word word() {
        const char* const start = p_;
        if (p_ == end_ || !(is_letter(*p_) || *p_ == '_')) {
            return Word::other;
        }
        ++p_;
        while (p_ != end_ && is_identifier_char(*p_)) {
            ++p_;
        }
        return word_of(std::string_view(start, static_cast<std::size_t>(p_ - start)));
    }

    // The "(" at p_ and after it, white space between them allowed; leaves
    // p_ at the next token.
    std::size_t opens() {
        std::size_t n = 0;
        while (take('(')) {
            ++n;
        }
        return n;
    }

    // Closes as many of the `open` extra pairs as there are ")" next; true,
    // so that a reader can end with it.
    bool close_extras(std::size_t& open) {
        while (open > 0 && take(')')) {
            --open;
        }
        return true;
    }

    // The next token is `c`: passes over it.
    bool take(char c) {
        skip_white_space();
        if (p_ != end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }

    void skip_white_space() {
        while (p_ != end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c > 0x20 && c < 0x80) {
                return;  // the common case: a token's first byte
            }
            const std::size_t n = white_space_at(p_, end_);
            if (n == 0) {
                return;
            }
            p_ += n;
        }
    }

    const char* p_;
    const char* const end_;
};

}  // namespace

template <class T>
std::optional<T> read_value(std::string_view text) {
    std::optional<T> value(std::in_place);
    if (!TextReader(text).whole(*value)) {
        value.reset();
    }
    return value;
}

template std::optional<float> read_value(std::string_view);
template std::optional<Vec> read_value(std::string_view);
template std::optional<Material> read_value(std::string_view);
template std::optional<BodyShape> read_value(std::string_view);
template std::optional<StaticShape> read_value(std::string_view);
template std::optional<Body> read_value(std::string_view);
template std::optional<StaticBody> read_value(std::string_view);
template std::optional<std::vector<Body>> read_value(std::string_view);
template std::optional<std::vector<StaticBody>> read_value(std::string_view);

}  // namespace bridge
