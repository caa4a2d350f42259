// Cutting request lines into fields and dropping the trailing CR.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "bridge/HandleLine.h"
#include "bridge/Split.h"

using bridge::bw_py_split;
using bridge::bw_py_strip_cr;
using bridge::Fields;
using namespace std::string_view_literals;

TEST(Split, FieldsBetweenSeparators) {
    struct Case {
        std::string_view line;
        std::vector<std::string_view> fields;
    };
    // Literals such as "a\x1f" "b" are written in two pieces because a hex escape takes in every
    // hex digit that follows it, and b is one. The sv suffix keeps the length, so an embedded NUL
    // does not end the text. A line with n separators gives n + 1 fields, so the empty line still
    // has one empty field.
    const Case cases[] = {
        {""sv, {""sv}},
        {"a\x1f"
         "b"sv,
         {"a"sv, "b"sv}},
        {"a\x1f"sv, {"a"sv, ""sv}},
        {"\x1f"sv, {""sv, ""sv}},
        {"\x1f\x1f"sv, {""sv, ""sv, ""sv}},
        {"\x1f"
         "a\x1f\x1f"
         "b\x1f"sv,
         {""sv, "a"sv, ""sv, "b"sv, ""sv}},
        // Nothing else is special: spaces, CRs and NULs stay in their field.
        {" a \r\x1f\0b"sv, {" a \r"sv, "\0b"sv}},
        // Past the first few fields, which are looked up at once, the rest
        // are found by walking on.
        {"0\x1f"
         "1\x1f"
         "2\x1f"
         "3\x1f"
         "4\x1f"
         "5\x1f"
         "6\x1f\x1f"
         "8"sv,
         {"0"sv, "1"sv, "2"sv, "3"sv, "4"sv, "5"sv, "6"sv, ""sv, "8"sv}},
        {"\x1f\x1f\x1f\x1f\x1f\x1f\x1f"sv, std::vector<std::string_view>(8, ""sv)},
    };
    for (const Case& c : cases) {
        const Fields fields = bw_py_split(c.line);
        // PrintToString escapes control characters, which keeps separators, CRs and NULs visible
        // in a failure message.
        const std::string shown = testing::PrintToString(std::string(c.line));
        EXPECT_EQ(fields.to_vector(), c.fields) << shown;
        // The sizes must agree before the loop, which indexes both sequences up to the expected
        // size.
        ASSERT_EQ(fields.size(), c.fields.size()) << shown;
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(fields[i], c.fields[i]) << shown << " field " << i;
        }
    }
}

TEST(Split, FieldsViewTheLine) {
    const std::string line =
        "name\x1f"
        "arg";
    const auto fields = bw_py_split(line);
    ASSERT_EQ(fields.size(), 2u);
    // Field 1 starts at offset 5, after the four letters of "name" and the separator. Pointer
    // equality shows that fields are views and not copies, so the line has to outlive them.
    EXPECT_EQ(fields[1].data(), line.data() + 5);
}

TEST(Split, JoinedWithGlueAndNoMemoryPerField) {
    // The ">" already in the string must survive, since joining appends. The fields a, empty, b,
    // empty get three spaces between them, two of which meet around the empty field.
    std::string out = ">";
    bw_py_split(
        "a\x1f\x1f"
        "b\x1f")
        .append_joined(out, ' ');
    EXPECT_EQ(out, ">a  b ");

    // A million empty fields: counted, visited, and the view stays small.
    const std::string line(1 << 20, '\x1f');
    const Fields fields = bw_py_split(line);
    EXPECT_EQ(fields.size(), (std::size_t{1} << 20) + 1);
    // The last field lies after the final separator, so it is an empty view whose data points at
    // the end of the line.
    EXPECT_EQ(fields[std::size_t{1} << 20].data(), line.data() + line.size());
    std::size_t visited = 0;
    for (const std::string_view field : fields) {
        visited += field.empty() ? 1u : 0u;
    }
    // Counting only empty fields and comparing with size() checks at once that iteration visits as
    // many fields as were counted and that none of them has content.
    EXPECT_EQ(visited, fields.size());
    EXPECT_LT(sizeof(Fields), 256u);
}

// A CR counts only as the last character, and just one is taken: "a\r\r" keeps its first. A
// trailing line feed is left alone.
TEST(StripCr, RemovesOneTrailingCrOnly) {
    struct Case {
        std::string_view line;
        std::string_view stripped;
    };
    const Case cases[] = {
        {""sv, ""sv},         {"\r"sv, ""sv},     {"a\r"sv, "a"sv},   {"a\r\r"sv, "a\r"sv},
        {"a\rb"sv, "a\rb"sv}, {"\ra"sv, "\ra"sv}, {"a\n"sv, "a\n"sv},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bw_py_strip_cr(c.line), c.stripped)
            << testing::PrintToString(std::string(c.line));
    }
}
