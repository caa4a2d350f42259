// Strict UTF-8 checking of input lines.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "bridge/Utf8.h"

using bridge::bw_py_find_invalid_utf8;
using bridge::Utf8Checker;
using namespace std::string_view_literals;

namespace {
constexpr std::size_t valid = std::string_view::npos;

struct Case {
    std::string_view bytes;
    std::size_t first_bad;
};
const Case cases[] = {
    {""sv, valid},
    {"\0\x7f"sv, valid},
    // The smallest and largest value of each length, and around the
    // surrogates.
    {"\xc2\x80\xdf\xbf"sv, valid},
    {"\xe0\xa0\x80\xef\xbf\xbf"sv, valid},
    {"\xed\x9f\xbf\xee\x80\x80"sv, valid},
    {"\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"sv, valid},
    {"\xef\xbb\xbf:ping"sv, valid},
    // Stray continuation bytes and bytes that never occur.
    {"a\x80"sv, 1},
    {"\xbf"sv, 0},
    {"ab\xfe"sv, 2},
    {"\xff"sv, 0},
    {"\xf8\x88\x80\x80\x80"sv, 0},
    // Overlong forms.
    {"\xc0\x80"sv, 0},
    {"\xc1\xbf"sv, 0},
    {"\xe0\x9f\xbf"sv, 0},
    {"\xf0\x8f\xbf\xbf"sv, 0},
    // Surrogates and values above U+10FFFF.
    {"x\xed\xa0\x80"sv, 1},
    {"\xed\xbf\xbf"sv, 0},
    {"\xf4\x90\x80\x80"sv, 0},
    {"\xf5\x80\x80\x80"sv, 0},
    // Sequences cut off, by the end or by a byte that does not continue.
    {"\xc3"sv, 0},
    {"ab\xe2\x82"sv, 2},
    {"\xf0\x9f\x98"sv, 0},
    {"\xe2\x82x"sv, 0},
    {"\xf0\x9f\x98\x80\xf0\x9f\x98(x"sv, 4},
    {"\xc3\xa9\xc3("sv, 2},
};

}  // namespace

TEST(Utf8, FirstInvalidByte) {
    for (const Case& c : cases) {
        EXPECT_EQ(bw_py_find_invalid_utf8(c.bytes), c.first_bad)
            << testing::PrintToString(std::string(c.bytes));
    }
}

// ASCII is skipped in blocks; a bad byte must be found at every offset within
// and after a block, and a sequence may straddle a block edge.
TEST(Utf8, BadByteAtEveryOffsetOfLongAsciiRuns) {
    for (std::size_t length = 1; length <= 40; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            std::string bytes(length, 'a');
            bytes[at] = '\x80';
            EXPECT_EQ(bw_py_find_invalid_utf8(bytes), at) << length << " " << at;
            bytes.replace(at, 1, "\xe2\x82\xac");
            EXPECT_EQ(bw_py_find_invalid_utf8(bytes), valid) << length << " " << at;
        }
    }
}

// Cut anywhere into three pieces, every case gives the same verdict and the
// same offset as when checked whole.
TEST(Utf8, PiecesCutAnywhereJudgeAsTheWhole) {
    for (const Case& c : cases) {
        const std::string_view bytes = c.bytes;
        for (std::size_t i = 0; i <= bytes.size(); ++i) {
            for (std::size_t j = i; j <= bytes.size(); ++j) {
                Utf8Checker check;
                bool ok = check.feed(bytes.substr(0, i));
                ok = check.feed(bytes.substr(i, j - i)) && ok;
                ok = check.feed(bytes.substr(j)) && ok;
                ok = check.finish() && ok;
                const std::string shown = testing::PrintToString(std::string(bytes)) + " cut at " +
                                          std::to_string(i) + ", " + std::to_string(j);
                EXPECT_EQ(ok, c.first_bad == valid) << shown;
                if (!ok) {
                    EXPECT_EQ(check.bad(), c.first_bad) << shown;
                }
            }
        }
    }
}
