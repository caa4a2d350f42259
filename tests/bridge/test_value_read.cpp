// Reading argument texts: tokens, white space, extra parentheses, numbers
// rounded once to float, and the structure of each argument type.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/ValueRead.h"
#include "tests/support/Bits.h"

using bridge::read_value;
using physics2d::Body;
using physics2d::BodyShape;
using physics2d::Material;
using physics2d::StaticBody;
using physics2d::StaticShape;
using physics2d::Vec;
using testbits::from_bits;

namespace {

// One text and the exact bit pattern it must read as. Bits keep the expectation independent of how
// the compiler itself would round a decimal literal.
struct FloatCase {
    std::string text;
    std::optional<std::uint32_t> bits;  // nullopt: rejected
};

// Runs the whole table even after a failure, naming the text at fault, so one bad entry does not
// hide the others.
void expect_float_cases(const std::vector<FloatCase>& cases) {
    for (const FloatCase& c : cases) {
        const std::optional<float> got = read_value<float>(c.text);
        if (!c.bits) {
            // The streamed part of a gtest assertion is evaluated only when it fails, so *got is
            // reached here only when it holds a value.
            EXPECT_FALSE(got) << "accepted \"" << c.text << "\" as " << testbits::show(*got);
        } else if (!got) {
            ADD_FAILURE() << "rejected \"" << c.text << "\"";
        } else {
            EXPECT_SAME_FLOAT(*got, from_bits(*c.bits)) << "text \"" << c.text << "\"";
        }
    }
}

// 1.5 has a clear sign bit, the exponent field 127 and the top fraction bit set. The negative
// constant below differs only in the sign bit.
constexpr std::uint32_t one_and_a_half = 0x3FC00000;
constexpr std::uint32_t minus_one_and_a_half = 0xBFC00000;
constexpr std::uint32_t nan_bits = 0x7FC00000;
// Lets a table put this name where other rows have a hex word; both convert to the optional in
// FloatCase.
const std::nullopt_t rejected = std::nullopt;

// Accepted white space may stand before, after and between tokens, even between a minus and its
// digits. The text with a NUL is built with an explicit length of 4, since a plain C string would
// end before it. The \x1F and \x1C rows split their literals because the escape would otherwise
// swallow the digits that follow.
TEST(ReadFloat, WhiteSpaceIsAsciiControlsSpaceAndUnicodeSpaceSeparatorsOnly) {
    expect_float_cases({
        {"1.5", one_and_a_half},
        {" 1.5 ", one_and_a_half},
        {"\t1.5\r", one_and_a_half},
        {"\n\v\f1.5", one_and_a_half},
        {"\u00A01.5\u3000", one_and_a_half},
        {"\u16801.5\u2000\u200A\u202F\u205F", one_and_a_half},
        {"( \u00A0- 1.5 )", minus_one_and_a_half},
        {"\u20281.5", rejected},  // line separator
        {"1.5\u2029", rejected},  // paragraph separator
        {"\u200B1.5", rejected},  // zero-width space
        {"\uFEFF1.5", rejected},
        {"\u00851.5", rejected},
        {"\u180E1.5", rejected},
        {"\x1F"
         "1.5",
         rejected},
        {"\x1C"
         "1.5",
         rejected},
        {std::string("1.5\0", 4), rejected},
        {"\u22121.5", rejected},  // minus sign, not "-"
        {"\xC2", rejected},       // truncated sequences
        {"1.5\xE2\x80", rejected},
        {"", rejected},
        {" \t ", rejected},
    });
}

// The minus is a token of its own, so white space may follow it, but the next token must be a
// number, NaN or Infinity: "-(1.5)" is rejected while "(-1.5)" reads. Only one minus is allowed
// and a plus never is. The words are case-sensitive and must match whole, so "NaN1" is another
// word. "-NaN" is expected to have the same bits as "NaN", with no sign bit.
TEST(ReadFloat, SignParenthesesAndWordTokens) {
    expect_float_cases({
        {"-1.5", minus_one_and_a_half},
        {"- 1.5", minus_one_and_a_half},
        {"(-1.5)", minus_one_and_a_half},
        {"((1.5))", one_and_a_half},
        {"-0", 0x80000000},
        {"-(1.5)", rejected},
        {"--1.5", rejected},
        {"- -1.5", rejected},
        {"+1.5", rejected},
        {"-.5", rejected},
        {"-+1", rejected},
        {"-=1", rejected},
        {"-", rejected},
        {"NaN", nan_bits},
        {"-NaN", nan_bits},
        {"Infinity", 0x7F800000},
        {"-Infinity", 0xFF800000},
        {"- Infinity", 0xFF800000},
        {"nan", rejected},
        {"inf", rejected},
        {"Inf", rejected},
        {"infinity", rejected},
        {"+Infinity", rejected},
        {"NaN1", rejected},
        {"Infinity'", rejected},
        {"Left", rejected},
        {"(1.5", rejected},
        {"1.5)", rejected},
        {"()", rejected},
        {"1.5 2", rejected},
        {"1.5,", rejected},
        {"[1.5]", rejected},
    });
}

// A decimal point needs digits on both sides, and an exponent needs at least one digit. Whatever
// the longest token leaves over makes the text fail: "0x1.8" ends its number at 0x1 and ".8"
// remains. Leading zeros do not mean octal, so "007" is 7, while "0o17" is 15 and "0b101" is 5.
TEST(ReadFloat, NumberTokenIsTheLongestDecimalOrBasedForm) {
    expect_float_cases({
        {"1", 0x3F800000},         {"007", 0x40E00000},   {"00.50", 0x3F000000},
        {"1e3", 0x447A0000},       {"1E+3", 0x447A0000},  {"1000e-3", 0x3F800000},
        {"1.5e0", one_and_a_half}, {"1.", rejected},      {".5", rejected},
        {"1e", rejected},          {"1e+", rejected},     {"1.5e+", rejected},
        {"1_000", rejected},       {"1 .5", rejected},    {"1. 5", rejected},
        {"1e 5", rejected},        {"1.5f", rejected},    {"0x1F", 0x41F80000},
        {"0X1f", 0x41F80000},      {"0o17", 0x41700000},  {"0O17", 0x41700000},
        {"0b101", 0x40A00000},     {"0B101", 0x40A00000}, {"-0x10", 0xC1800000},
        {"0x0", 0x00000000},       {"0x", rejected},      {"0x1.8", rejected},
        {"0x1p3", rejected},       {"0o8", rejected},     {"0b2", rejected},
        {"0b102", rejected},       {"00x1", rejected},    {"0xG", rejected},
    });
}

TEST(ReadFloat, RoundsOnceToNearestTiesToEven) {
    // These are all the decimal digits of 2^-150, half the smallest subnormal. The exponent is
    // kept apart so that a further digit can be appended below, which lifts the value just above
    // the tie.
    const std::string half_min_subnormal_digits =
        "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
        "094181060791015625";
    const std::string half_min_subnormal = half_min_subnormal_digits + "e-46";
    // Exactly 3 * 2^-150, halfway between the subnormals with bits 1 and 2. The tie goes to the
    // even one, 2.
    const std::string three_halves_min_subnormal =
        "2.10194769648722560638559437493487419692039291281477365763560242583468662402879090222995"
        "7282543182373046875e-45";
    const std::string below_min_normal =  // midpoint of the largest subnormal and 2^-126
        "1.17549431578982589984830976412900609557076227476553897459585741235171016220995010570504"
        "746283404529094696044921875e-38";
    // Floats from 2^24 on are 2 apart, so 16777217 lies midway between 16777216 and 16777218 and
    // takes the even significand, the lower one; 16777219 goes up to 16777220 by the same rule. At
    // the top of the range, the midpoint between the largest float and 2^128 already rounds to
    // infinity. Results too small for a subnormal become zero but keep their sign.
    expect_float_cases({
        {"0.1", 0x3DCCCCCD},
        {"9.81", 0x411CF5C3},
        {"16777217", 0x4B800000},  // tie, down to the even significand
        {"16777219", 0x4B800002},  // tie, up to the even significand
        {"3.4028235e38", 0x7F7FFFFF},
        {"340282356779733661637539395458142568447",
         0x7F7FFFFF},  // just below the midpoint to 2^128
        {"340282356779733661637539395458142568448", 0x7F800000},  // the midpoint itself
        {"3.4028236e38", 0x7F800000},
        {"1e39", 0x7F800000},
        {"-1e39", 0xFF800000},
        {"1e-45", 0x00000001},
        {"7e-46", 0x00000000},
        {half_min_subnormal, 0x00000000},                   // exactly half of 2^-149: a tie, to +0
        {half_min_subnormal_digits + "1e-46", 0x00000001},  // a little above the half
        {three_halves_min_subnormal, 0x00000002},           // tie between 2^-149 and 2^-148
        {below_min_normal, 0x00800000},
        {"1.1754942e-38", 0x007FFFFF},
        {"1e-400", 0x00000000},
        {"-1e-400", 0x80000000},
        {"0e999999999", 0x00000000},
        {"0.000e-99999999999999999999999", 0x00000000},
        // Exactly the midpoint of 1 and the next float: a tie, to 1.0. A hair
        // above it reads as the next float, which rounding through double
        // would miss.
        {"1.000000059604644775390625", 0x3F800000},
        {"1.00000005960464477539062500001", 0x3F800001},
        {"1000000059604644775390625e-24", 0x3F800000},
        {"1000000059604644775390625000001e-30", 0x3F800001},
        // Sixteen digits whose nearest double is exactly a midpoint between
        // two floats, the text a little above it and a little below: through
        // double, the tie would go to the even neighbour both times.
        {"32.61575508117676", 0x42027689},
        {"35.43471336364746", 0x420DBD25},
    });
}

// Digits far below the float's precision must still count. 0x10000010000000000000001 is the tie
// 0x1000001 moved up by 16 hex digits, plus 1, so it rounds up instead of to even. Near the top,
// 32 hex digits fill 128 bits: 0xFFFFFF followed by zeros is the largest float, a 7 next stays
// below the midpoint to 2^128, and an 8 next reaches it and gives infinity. Leading zeros add
// length but no value, so 5000 of them before a 2 still read as 2.
TEST(ReadFloat, BasedIntegersRoundLikeDecimals) {
    expect_float_cases({
        {"0x1000001", 0x4B800000},                  // 2^24 + 1: tie, to even
        {"0x1000003", 0x4B800002},                  // 2^24 + 3: tie, up to even
        {"0x10000010000000000000001", 0x6B800001},  // above the tie by a bit far below
        {"0b1000000000000000000000001", 0x4B800000},
        {"0o100000001", 0x4B800000},
        {"0xFFFFFF" + std::string(26, '0'), 0x7F7FFFFF},
        {"0xFFFFFF7" + std::string(25, 'F'), 0x7F7FFFFF},
        {"0xFFFFFF8" + std::string(25, '0'), 0x7F800000},  // midpoint to 2^128
        {"0x" + std::string(40, 'F'), 0x7F800000},
        {"0b" + std::string(200, '1'), 0x7F800000},
        {"0x" + std::string(5000, '0') + "2", 0x40000000},
    });
}

TEST(ReadFloat, TextsOfAnyLengthReadExactly) {
    const std::string zeros(100000, '0');
    // Neither the digit count nor the exponent may decide the result alone. In "0." + zeros +
    // "15e100001" the digits stand for 15 * 10^-100002, and the exponent brings them back to 1.5.
    // The row ending in "1e-5025" has 5026 digits, so it is the midpoint above 1 plus a last digit
    // that breaks the tie upwards. Exponents thousands of digits long do not fit any built-in
    // integer, yet must still give infinity or a zero with the right sign.
    expect_float_cases({
        // A tie broken only by a digit far to the right.
        {"1.000000059604644775390625" + zeros, 0x3F800000},
        {"1.000000059604644775390625" + zeros + "1", 0x3F800001},
        {"1" + zeros, 0x7F800000},
        {"0." + zeros + "1", 0x00000000},
        {zeros + "1.5", one_and_a_half},
        // Exponents that the digits balance; exponents of any length.
        {"0." + zeros + "15e100001", one_and_a_half},
        {"15" + zeros + "e-100001", one_and_a_half},
        {"1.5e" + zeros + "0", one_and_a_half},
        {"0." + std::string(5000, '0') + "15e5001", one_and_a_half},
        {"1000000059604644775390625" + std::string(5000, '0') + "1e-5025", 0x3F800001},
        {"15e-" + zeros + "1", one_and_a_half},
        {"1e" + std::string(5000, '9'), 0x7F800000},
        {"1e-" + std::string(5000, '9'), 0x00000000},
        {"-1e-" + std::string(5000, '9'), 0x80000000},
        {"0.0001e132", 0x7F800000},  // the short-cut bounds
        {"0.001e-125", 0x00000000},
        {"1e38", 0x7E967699},
        {"0.00000000000000000000000000000000000000000000000000001e8", 0x00000001},
    });
}

// A million nested parentheses must read like none at all. A reader that called itself for each of
// them could exhaust the stack, which would end the test program instead of failing one check.
TEST(ReadFloat, DeepParenthesesCostNoStack) {
    const std::size_t depth = 1000000;
    const std::string open(depth, '(');
    const std::string close(depth, ')');
    std::optional<float> got = read_value<float>(open + "-1.5" + close);
    ASSERT_TRUE(got);
    EXPECT_SAME_FLOAT(*got, from_bits(minus_one_and_a_half));
    // The parentheses must balance exactly: one closing too few, one too many, and a balanced run
    // around nothing are all refused at this depth.
    EXPECT_FALSE(read_value<float>(open + "1.5" + close.substr(1)));
    EXPECT_FALSE(read_value<float>(open + "1.5" + close + ")"));
    EXPECT_FALSE(read_value<float>(open + close));
    // Other openings repeated without end, list brackets here and alternatives below, must come
    // back as a plain rejection too.
    EXPECT_FALSE(read_value<float>(std::string(depth, '[')));
    std::string alternatives;
    for (int i = 0; i < 200000; ++i) {
        alternatives += "Right (";
    }
    EXPECT_FALSE(read_value<StaticShape>(alternatives));
}

// Extra parentheses may surround the pair or either element, but the pair's own are required:
// "1,2" fails and "((1,2))" reads. Parentheses around a single value do not make a tuple, so "(1)"
// is just a number and no Vec. In "((1,2),3)" the first element is itself a pair where a number is
// needed.
TEST(ReadVec, PairsAndExtraParentheses) {
    struct Case {
        const char* text;
        bool ok;
    };
    for (const Case& c : std::vector<Case>{{"(1,2)", true},
                                           {"( 1 , 2 )", true},
                                           {"((1,2))", true},
                                           {"((1),2)", true},
                                           {"(1,(2))", true},
                                           {"(((1)),((2)))", true},
                                           {"(-1,-2)", true},
                                           {"(1,2,3)", false},
                                           {"(1)", false},
                                           {"()", false},
                                           {"(1,)", false},
                                           {"(,1)", false},
                                           {"1,2", false},
                                           {"(1 2)", false},
                                           {"((1,2)", false},
                                           {"[1,2]", false},
                                           {"(1,2)(3,4)", false},
                                           {"((1,2),3)", false}}) {
        EXPECT_EQ(read_value<Vec>(c.text).has_value(), c.ok) << c.text;
    }
    const auto v = read_value<Vec>("((1),-2)");
    ASSERT_TRUE(v);
    EXPECT_SAME_VEC(*v, (physics2d::Vec{1.0f, -2.0f}));
    // A Material is read from the same pair form, friction first and bounce second.
    const auto m = read_value<Material>("(0.2,0.8)");
    ASSERT_TRUE(m);
    EXPECT_SAME_FLOAT(m->friction, 0.2f);
    EXPECT_SAME_FLOAT(m->bounce, 0.8f);
}

TEST(ReadBodyShape, AlternativesAndTheirArguments) {
    struct Case {
        const char* text;
        std::optional<physics2d::BodyShape> shape;
    };
    using physics2d::Box;
    using physics2d::Circle;
    for (const Case& c :
         std::vector<Case>{{"Left 0.5", Circle{0.5f}},          {"Left(0.5)", Circle{0.5f}},
                           {"(Left 0.5)", Circle{0.5f}},        {"Left (0.5)", Circle{0.5f}},
                           {"Left (-0.5)", Circle{-0.5f}},      {"Left -0.5", Circle{-0.5f}},
                           {"Left-0.5", Circle{-0.5f}},         {"Left\u00A00.5", Circle{0.5f}},
                           {"Left NaN", Circle{testbits::nan}}, {"Right(2,1)", Box{2.0f, 1.0f}},
                           {"Right ((2,1))", Box{2.0f, 1.0f}},  {"Right (2,1)", Box{2.0f, 1.0f}},
                           {"Left1.0", std::nullopt},           {"Left\u00E9 0.5", std::nullopt},
                           {"Left0.5", std::nullopt},           {"left 0.5", std::nullopt},
                           {"LEFT 0.5", std::nullopt},          {"Left", std::nullopt},
                           {"Right 2", std::nullopt},           {"Left (0.5,1)", std::nullopt},
                           {"Right (2,1,0)", std::nullopt},     {"Left (Left 0.5)", std::nullopt},
                           {"Left Left 0.5", std::nullopt},     {"Left 0.5 0.5", std::nullopt},
                           {"Just 0.5", std::nullopt}}) {
        const auto got = read_value<BodyShape>(c.text);
        // Fatal checks, because the code after them depends on both: an empty got ends this round,
        // and std::get on the expected shape throws if the two hold different alternatives.
        ASSERT_EQ(got.has_value(), c.shape.has_value()) << c.text;
        if (!got) {
            continue;
        }
        ASSERT_EQ(got->index(), c.shape->index()) << c.text;
        if (const auto* circle = std::get_if<Circle>(&*got)) {
            EXPECT_SAME_FLOAT(circle->radius, std::get<Circle>(*c.shape).radius) << c.text;
        } else {
            EXPECT_SAME_FLOAT(std::get<Box>(*got).width, std::get<Box>(*c.shape).width) << c.text;
            EXPECT_SAME_FLOAT(std::get<Box>(*got).height, std::get<Box>(*c.shape).height) << c.text;
        }
    }
}

// The outer Left is a circle, while the outer Right holds a second choice: Left with a pair for a
// box, or Right with a triple for a rotated box. That inner choice must be in parentheses, so
// "Right Left (2,1)" fails. "Right (2,1)" is a box only when read as a BodyShape.
TEST(ReadStaticShape, BoxAlternativeNeedsItsParentheses) {
    struct Case {
        const char* text;
        int index;
    };  // -1: rejected
    for (const Case& c : std::vector<Case>{{"Left 3", 0},
                                           {"Right (Left (2,1))", 1},
                                           {"Right(Left(2,1))", 1},
                                           {"(Right ((Left ((2,1)))))", 1},
                                           {"Right (Right (2,1,45))", 2},
                                           {"Right Left (2,1)", -1},
                                           {"Right (Left 2)", -1},
                                           {"Right (2,1)", -1},
                                           {"Right (Right (2,1))", -1},
                                           {"Right (Left (2,1,0))", -1},
                                           {"Left (2,1)", -1},
                                           {"Right (Right (Left (2,1)))", -1}}) {
        const auto got = read_value<StaticShape>(c.text);
        // The variant index becomes an int so that -1 can stand for a rejected text in the same
        // comparison.
        EXPECT_EQ(got ? static_cast<int>(got->index()) : -1, c.index) << c.text;
    }
    // Three different numbers show the order width, height, angle, and the angle comes through as
    // written, with no conversion.
    const auto rotated = read_value<StaticShape>("Right (Right (20,1,15))");
    ASSERT_TRUE(rotated);
    const auto& r = std::get<physics2d::RotatedBox>(*rotated);
    EXPECT_SAME_FLOAT(r.width, 20.0f);
    EXPECT_SAME_FLOAT(r.height, 1.0f);
    EXPECT_SAME_FLOAT(r.angle, 15.0f);
}

// Covers bodies with a circle only; any other shape fails at the variant check before std::get
// could throw. A fatal assertion leaves just this helper, so the calling test goes on with its
// next text.
void expect_body(const std::optional<physics2d::Body>& b, physics2d::Vec pos, physics2d::Vec vel,
                 float radius, physics2d::Material m) {
    ASSERT_TRUE(b);
    EXPECT_SAME_VEC(b->pos, pos);
    EXPECT_SAME_VEC(b->vel, vel);
    ASSERT_TRUE(std::holds_alternative<physics2d::Circle>(b->shape));
    EXPECT_SAME_FLOAT(std::get<physics2d::Circle>(b->shape).radius, radius);
    EXPECT_SAME_FLOAT(b->material.friction, m.friction);
    EXPECT_SAME_FLOAT(b->material.bounce, m.bounce);
}

// The order is position, velocity, shape, material. Position, velocity and material are all pairs
// of numbers, so reading them in the wrong order would raise no error; only the differing values
// checked here reveal it.
TEST(ReadBody, FourTupleInFieldOrder) {
    // Different spellings of one body: with and without spaces, whole numbers in place of
    // decimals, and extra parentheses around elements and around the whole tuple.
    for (const char* text : {"((0.0,-0.5),(1.0,-9.81),Left 0.5,(0.2,0.8))",
                             "((0.0, -0.5), (1.0, -9.81), Left 0.5, (0.2, 0.8))",
                             "((0,-0.5),(1,-9.81),Left 0.5,(0.2,0.8))",
                             " ( ((0),-0.5) ,(1,(-9.81)),(Left (0.5)),((0.2,0.8))) "}) {
        expect_body(read_value<Body>(text), {0.0f, -0.5f}, {1.0f, -9.81f}, 0.5f, {0.2f, 0.8f});
    }
    const auto box = read_value<Body>("((1,2),(3,4),Right (5,6),(7,8))");
    ASSERT_TRUE(box);
    EXPECT_SAME_FLOAT(std::get<physics2d::Box>(box->shape).width, 5.0f);
    EXPECT_SAME_FLOAT(std::get<physics2d::Box>(box->shape).height, 6.0f);
    EXPECT_SAME_FLOAT(box->material.bounce, 8.0f);
    // Near misses in the number, kind and grouping of elements. In "(Left 1,(0,0))" the added
    // parentheses join shape and material into one element, which leaves three where four are
    // needed.
    for (const char* text : {"((0,0),(0,0),Left 1,(0,0),(0,0))",        // fifth element
                             "((0,0),Left 1,(0,0))",                    // a StaticBody
                             "((0,0),(0,0),Right (Left (1,1)),(0,0))",  // a static shape
                             "((0,0),(0,0),Left 1,(0,0),)", "((0,0),(0,0),Left 1)",
                             "((0,0),(0,0),(Left 1,(0,0)))", "[((0,0),(0,0),Left 1,(0,0))]"}) {
        EXPECT_FALSE(read_value<Body>(text)) << text;
    }
}

// A static body has no velocity, so it is a triple of position, shape and material, and its shape
// follows the StaticShape form.
TEST(ReadStaticBody, TripleWithStaticShape) {
    const auto sb = read_value<StaticBody>("((0,10),Right (Right (20,1,15)),(0.8,0.1))");
    ASSERT_TRUE(sb);
    EXPECT_SAME_VEC(sb->pos, (physics2d::Vec{0.0f, 10.0f}));
    ASSERT_TRUE(std::holds_alternative<physics2d::RotatedBox>(sb->shape));
    EXPECT_SAME_FLOAT(std::get<physics2d::RotatedBox>(sb->shape).angle, 15.0f);
    EXPECT_SAME_FLOAT(sb->material.friction, 0.8f);
    EXPECT_SAME_FLOAT(sb->material.bounce, 0.1f);
    const auto circle = read_value<StaticBody>("((0,0),Left 1,(0.5,0.5))");
    ASSERT_TRUE(circle);
    EXPECT_SAME_FLOAT(std::get<physics2d::Circle>(circle->shape).radius, 1.0f);
    // The texts of the two body types are not interchangeable: this Right (2,1) would suit a Body,
    // the next text is a complete Body, and the last has the right count but numbers in place of
    // the elements.
    EXPECT_FALSE(read_value<StaticBody>("((0,0),Right (2,1),(0.5,0.5))"));
    EXPECT_FALSE(read_value<StaticBody>("((0,0),(0,0),Left 1,(0,0))"));
    EXPECT_FALSE(read_value<StaticBody>("(1,2,3)"));
}

// An empty list carries nothing that tells its element type, so the same text must read as either
// vector. White space may stand between the brackets, and extra parentheses around the list or
// around a single element are allowed.
TEST(ReadLists, ElementsInOrderAndTheEmptyListOfEitherType) {
    const std::string b1 = "((1,0),(0,0),Left 1,(0,0))";
    const std::string b2 = "((2,0),(0,0),Right (1,1),(0,0))";
    const std::string s1 = "((0,0),Left 1,(0,0))";
    for (const char* empty : {"[]", "[ ]", "([])", " ( [\u3000] ) "}) {
        const auto bodies = read_value<std::vector<Body>>(empty);
        const auto statics = read_value<std::vector<StaticBody>>(empty);
        ASSERT_TRUE(bodies && statics) << empty;
        EXPECT_TRUE(bodies->empty() && statics->empty());
    }
    const auto two = read_value<std::vector<Body>>("[" + b1 + ", (" + b2 + ")]");
    ASSERT_TRUE(two);
    ASSERT_EQ(two->size(), 2u);
    EXPECT_SAME_FLOAT((*two)[0].pos.x, 1.0f);
    EXPECT_SAME_FLOAT((*two)[1].pos.x, 2.0f);
    const auto statics = read_value<std::vector<StaticBody>>("[" + s1 + "," + s1 + "]");
    ASSERT_TRUE(statics);
    EXPECT_EQ(statics->size(), 2u);
    // Commas stand only between elements: leading, trailing, doubled and missing ones fail. One
    // element of the wrong type rejects the whole list, even after a good one. A body without
    // brackets is not taken as a list of one, and nothing may follow the closing bracket.
    for (const std::string& text : std::vector<std::string>{
             "[," + b1 + "," + b2 + "]", "[" + b1 + "," + b2 + ",]", "[" + b1 + " " + b2 + "]",
             "[" + b1 + ",," + b2 + "]", "[" + s1 + "]", "[" + b1 + "," + s1 + "]", "[]]", "[[]]",
             "[" + b1, b1, "[1]", "[],[]", "([],)", "[()]"}) {
        EXPECT_FALSE(read_value<std::vector<Body>>(text)) << text;
    }
    EXPECT_FALSE(read_value<std::vector<StaticBody>>("[" + b1 + "]"));
    EXPECT_FALSE(read_value<std::vector<StaticBody>>("1.5"));
}

// The reader gives up on a text once more constructs are open than any
// readable text needs. The deepest readable one, a list of static bodies with
// rotated boxes and runs of extra parentheses (some split by white space)
// around every value at every level, must still read.
TEST(ReadLists, DeepestReadableNestingStillReads) {
    // Wraps a value in four pairs of parentheses, split unevenly by spaces so that they do not
    // form a single unbroken run.
    const auto extra = [](const std::string& value) { return "( ((  (" + value + ") ) ))"; };
    const std::string number = extra("-2.5");
    const std::string pair = extra("(" + number + "," + number + ")");
    const std::string triple = extra("(" + number + "," + number + "," + extra("15") + ")");
    const std::string shape =
        extra("Right " + extra("Right " + extra(triple)));  // Right (Right (w,h,angle))
    const std::string body = extra("(" + pair + "," + shape + "," + pair + ")");
    const std::string list = extra("[" + body + "," + body + "]");
    const auto statics = read_value<std::vector<StaticBody>>(list);
    ASSERT_TRUE(statics);
    ASSERT_EQ(statics->size(), 2u);
    // Looking at the second element shows that closing the first one lets the reader go just as
    // deep again. A depth count that was not given back would reject this list.
    const auto* box = std::get_if<physics2d::RotatedBox>(&(*statics)[1].shape);
    ASSERT_NE(box, nullptr);
    EXPECT_SAME_FLOAT(box->angle, 15.0f);
    EXPECT_SAME_FLOAT((*statics)[1].material.bounce, -2.5f);

    // Tuples inside tuples inside tuples, and alternatives in parentheses in
    // alternatives, read as nothing, however deep.
    std::string tuples;
    // Both texts open 100000 constructs and close none. Unlike redundant parentheses, these cannot
    // be skipped as having no meaning, so the reader has to stop by itself and report no value.
    std::string alternatives;
    for (int i = 0; i < 100000; ++i) {
        tuples += "(1,";
        alternatives += "Left (";
    }
    EXPECT_FALSE(read_value<StaticBody>(tuples));
    EXPECT_FALSE(read_value<BodyShape>(alternatives + "1"));
    // This one is balanced and shallow, but tuples are no number at any depth, so it fails on its
    // structure and not on its nesting.
    EXPECT_FALSE(read_value<float>("((1,(1,(1,2)),3),4)"));
}

// The template argument alone picks the expected form; the text is never used to guess a type. So
// "1.5" reads as a float and not as a Body, and "[]" reads as either list but not as a float.
TEST(ReadValue, DispatchesOnTheArgumentType) {
    EXPECT_TRUE(read_value<float>("1.5"));
    EXPECT_FALSE(read_value<Body>("1.5"));
    EXPECT_TRUE(read_value<StaticBody>("((0,0),Left 1,(0,0))"));
    EXPECT_TRUE(read_value<std::vector<Body>>("[]"));
    EXPECT_TRUE(read_value<std::vector<StaticBody>>("[]"));
    EXPECT_FALSE(read_value<float>("[]"));
}

}  // namespace
