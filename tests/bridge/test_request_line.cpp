// Cutting request lines into fields and dropping the trailing CR.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "bridge/Split.h"
#include "bridge/StripCr.h"

using namespace std::string_view_literals;

TEST(Split, FieldsBetweenSeparators) {
    struct Case {
        std::string_view line;
        std::vector<std::string_view> fields;
    };
    const Case cases[] = {
        {""sv, {""sv}},
        {"a\x1f" "b"sv, {"a"sv, "b"sv}},
        {"a\x1f"sv, {"a"sv, ""sv}},
        {"\x1f"sv, {""sv, ""sv}},
        {"\x1f\x1f"sv, {""sv, ""sv, ""sv}},
        {"\x1f" "a\x1f\x1f" "b\x1f"sv, {""sv, "a"sv, ""sv, "b"sv, ""sv}},
        // Nothing else is special: spaces, CRs and NULs stay in their field.
        {" a \r\x1f\0b"sv, {" a \r"sv, "\0b"sv}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bw_py_split(c.line), c.fields) << testing::PrintToString(std::string(c.line));
    }
}

TEST(Split, FieldsViewTheLine) {
    const std::string line = "name\x1f" "arg";
    const auto fields = bw_py_split(line);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[1].data(), line.data() + 5);
}

TEST(StripCr, RemovesOneTrailingCrOnly) {
    struct Case {
        std::string_view line;
        std::string_view stripped;
    };
    const Case cases[] = {
        {""sv, ""sv},
        {"\r"sv, ""sv},
        {"a\r"sv, "a"sv},
        {"a\r\r"sv, "a\r"sv},
        {"a\rb"sv, "a\rb"sv},
        {"\ra"sv, "\ra"sv},
        {"a\n"sv, "a\n"sv},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bw_py_strip_cr(c.line), c.stripped) << testing::PrintToString(std::string(c.line));
    }
}
