// Writing results: the digits and layouts of floats, negative numbers and
// alternatives in context, structures, and quoted names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bridge/FloatDigits.h"
#include "bridge/QuoteName.h"
#include "bridge/ValueWrite.h"
#include "tests/bridge/ReferenceDigits.h"
#include "tests/support/Bits.h"

using bridge::float_digits;
using bridge::FloatDigits;
using bridge::quote_name;
using bridge::write_int;
using bridge::write_value;
using testbits::from_bits;

namespace {

// Positional layout holds from 0.1 up to, but not including, 1e7; outside that range an exponent
// is written. Neighbouring floats pin the lower edge: 0x3DCCCCCD gives "0.1" and 0x3DCCCCCC gives
// "9.9999994e-2". A finite number has at least one digit after the point, and a NaN loses its sign
// and payload.
TEST(WriteFloat, DigitsAndLayouts) {
    struct Case {
        // Bit patterns fix the input exactly, with no decimal parsing in between, and can also
        // state a NaN's sign and payload.
        std::uint32_t bits;
        const char* text;
    };
    // Two rows worked through: 0x50061C46 is 8999999488 with a gap of 1024 to the next float, so
    // 9e9 is exactly 512 away, on the midpoint, while 8.999999e9 is 488 away and qualifies.
    // 0x3F848000 is 1.03515625, so 1.0351562 and 1.0351563 are equally far from it and both within
    // half a gap; the upper is expected.
    for (const Case& c : std::vector<Case>{
             {0x3F800000, "1.0"},
             {0x42C80000, "100.0"},
             {0x3F000000, "0.5"},
             {0x3DCCCCCD, "0.1"},
             {0x411CF5C3, "9.81"},
             {0x3EAAAAAB, "0.33333334"},
             {0x4996B438, "1234567.0"},
             {0x4B18967F, "9999999.0"},
             {0x4B189680, "1.0e7"},
             {0x4B3C614E, "1.2345678e7"},
             {0x4B800000, "1.6777216e7"},
             {0x501502F9, "1.0e10"},
             {0x3DCCCCCC, "9.9999994e-2"},
             {0x3D4CCCCD, "5.0e-2"},
             {0x3A83126F, "1.0e-3"},
             {0x3727C5AC, "1.0e-5"},
             {0x3A800000, "9.765625e-4"},
             {0x00000001, "1.0e-45"},
             {0x00800000, "1.1754944e-38"},
             {0x007FFFFF, "1.1754942e-38"},
             {0x7F7FFFFF, "3.4028235e38"},
             {0x00000000, "0.0"},
             {0x80000000, "-0.0"},
             {0x7F800000, "Infinity"},
             {0xFF800000, "-Infinity"},
             {0x7FC00000, "NaN"},
             {0xFFC00001, "NaN"},
             {0xBFC00000, "-1.5"},
             // 9e9 lies exactly on the midpoint above this value; a digit
             // string on a midpoint is never produced.
             {0x50061C46, "8.999999e9"},
             {0x4C8DD1E8, "7.4354496e7"},
             // Two last digits qualify and the remainder is exactly half:
             // the upper one.
             {0x3F848000, "1.0351563"},
             {0x43008400, "128.51563"},
             {0x3B200000, "2.4414063e-3"},
         }) {
        EXPECT_EQ(write_value(from_bits(c.bits)), c.text) << std::hex << c.bits;
    }
}

// The second argument is the context the number is written in. What counts is a written minus
// sign, so -0.0 and -Infinity get parentheses too, while a NaN with its sign bit set does not, as
// its text has no minus.
TEST(WriteFloat, NegativeNumbersAreParenthesisedAboveContextSix) {
    EXPECT_EQ(write_value(-1.5f, 6), "-1.5");
    EXPECT_EQ(write_value(-1.5f, 7), "(-1.5)");
    EXPECT_EQ(write_value(-0.0f, 11), "(-0.0)");
    EXPECT_EQ(write_value(-testbits::inf, 11), "(-Infinity)");
    EXPECT_EQ(write_value(from_bits(0xFFC00000), 11), "NaN");
    EXPECT_EQ(write_value(1.5f, 11), "1.5");
}

TEST(WriteFloat, DigitsMatchTheBigIntegerLoopAroundEveryBinade) {
    // The edges of each binade (gaps change there) and of the subnormals.
    for (std::uint32_t e = 0; e < 255; ++e) {
        for (std::uint32_t d = 0; d < 64; ++d) {
            // One pattern climbs from the bottom of the binade and the other descends from its
            // top: for e = 1 and d = 2 they are 0x00800002 and 0x00FFFFFD. With e = 0 the same
            // sums cover both ends of the subnormals.
            for (std::uint32_t u : {(e << 23) + d, (e << 23) + 0x7FFFFF - d}) {
                // Only e = 0 with d = 0 gives this pattern; zero has no significant digits to
                // compare.
                if (u == 0) {
                    continue;
                }
                const float x = from_bits(u);
                const FloatDigits fast = float_digits(x);
                const refdigits::Result ref = refdigits::reference_digits(x);
                // The reference must report success before its digits can serve as the expected
                // answer.
                ASSERT_TRUE(ref.ok) << std::hex << u;
                ASSERT_EQ(fast.digits, ref.digits.digits) << std::hex << u;
                ASSERT_EQ(fast.n, ref.digits.n) << std::hex << u;
                ASSERT_EQ(fast.k, ref.digits.k) << std::hex << u;
            }
        }
    }
}

TEST(WriteStructures, BodiesListsAndTriples) {
    using physics2d::Body;
    using physics2d::Box;
    using physics2d::Circle;
    // A circle is written as Left and a box as Right. The negative radius in b shows the context
    // at work: as the argument of Left it needs parentheses, whereas numbers between the commas of
    // a tuple stay bare.
    const Body a{{0.0f, -0.5f}, {1.0f, -9.81f}, Circle{0.5f}, {0.2f, 0.8f}};
    const Body b{{-1.0f, 2.0f}, {0.0f, -3.5f}, Circle{-0.5f}, {1.0f, 0.0f}};
    const Body c{{0.0f, 0.0f}, {0.0f, 0.0f}, Box{-1.0f, 2.0f}, {testbits::nan, testbits::inf}};
    EXPECT_EQ(write_value(a), "((0.0,-0.5),(1.0,-9.81),Left 0.5,(0.2,0.8))");
    EXPECT_EQ(write_value(b), "((-1.0,2.0),(0.0,-3.5),Left (-0.5),(1.0,0.0))");
    EXPECT_EQ(write_value(c), "((0.0,0.0),(0.0,0.0),Right (-1.0,2.0),(NaN,Infinity))");
    EXPECT_EQ(write_value(std::vector<Body>{}), "[]");
    EXPECT_EQ(write_value(std::vector<Body>{a, b}),
              "[((0.0,-0.5),(1.0,-9.81),Left 0.5,(0.2,0.8)),"
              "((-1.0,2.0),(0.0,-3.5),Left (-0.5),(1.0,0.0))]");
    EXPECT_EQ(write_value(physics2d::GroundContact{-0.0f, -1.0f, 0.5f}), "(-0.0,-1.0,0.5)");

    // The text already in the string must survive, which shows that this overload appends rather
    // than replaces.
    std::string out = "x";
    // Context 11 puts parentheses round the whole alternative, and the negative radius inside gets
    // its own pair. At context 10, below, the outer pair is gone and the parentheses left belong
    // to the box's own tuple.
    write_value(out, physics2d::BodyShape{Circle{-testbits::inf}}, 11);
    EXPECT_EQ(out, "x(Left (-Infinity))");
    out.clear();
    write_value(out, physics2d::BodyShape{Box{1.0f, 2.0f}}, 10);
    EXPECT_EQ(out, "Right (1.0,2.0)");
}

TEST(WriteInt, DecimalWithoutPlusOrLeadingZeros) {
    // INT64_MIN is the edge case: its magnitude, 9223372036854775808, does not fit in an int64_t,
    // so negating it before conversion would overflow.
    for (const auto& [n, text] : std::vector<std::pair<std::int64_t, const char*>>{
             {0, "0"}, {7, "7"}, {-45, "-45"}, {INT64_MIN, "-9223372036854775808"}}) {
        std::string out;
        write_int(out, n);
        EXPECT_EQ(out, text);
    }
}

// Characters beyond ASCII become their code point in decimal, so U+00E9 is \233. The separator \&
// appears only where the next character would change the meaning: \233 before "1" would read as
// 2331, and \SO before "H" would read as \SOH. \SOH before "2" needs none, since a name cannot
// absorb a digit.
TEST(QuoteName, EscapesToAsciiWithSeparatorsWhereNeeded) {
    struct Case {
        // A std::string rather than a C string, so that the name holding a single NUL byte keeps
        // its length of 1.
        std::string name;
        const char* quoted;
    };
    // Some inputs are split into two literals because a \x escape takes in every hex digit that
    // follows: "\x012" would be one character, not two.
    for (const Case& c : std::vector<Case>{
             {"", R"("")"},
             {"ab", R"("ab")"},
             {"a\"b", R"("a\"b")"},
             {"\\", R"("\\")"},
             {"caf\u00E9", R"("caf\233")"},
             {"\u00E91", R"("\233\&1")"},
             {"\u00E9x", R"("\233x")"},
             {"1\u00E9", R"("1\233")"},
             {"\u2603", R"("\9731")"},
             {"\U0001F600", R"("\128512")"},
             {"\x0EH", R"("\SO\&H")"},
             {"\x0EI", R"("\SOI")"},
             {"\x01"
              "2",
              R"("\SOH2")"},
             {"\x1F"
              "1",
              R"("\US1")"},
             {"\x7F", R"("\DEL")"},
             {"\t\r\a\b\n\v\f", R"("\t\r\a\b\n\v\f")"},
             {std::string("\0", 1), R"("\NUL")"},
             {"\x1B[", R"("\ESC[")"},
             {"~ ", R"("~ ")"},
             {"\xFF"
              "1",
              R"("\65533\&1")"},                           // not UTF-8: one replacement a byte
             {"\xED\xA0\x80", R"("\65533\65533\65533")"},  // an encoded surrogate
         }) {
        EXPECT_EQ(quote_name(c.name), c.quoted);
    }
}

}  // namespace
