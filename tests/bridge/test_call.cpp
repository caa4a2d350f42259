// Dispatch: the order of the checks, and what decoding leaves in the table
// when a call fails.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "bridge/Call.h"
#include "tests/bridge/Lines.h"

namespace {

using bridge::bw_py_call;
using bridge::bw_py_split;
using bridge::CallResult;
using bridge::StoredValueTable;

// Chosen to meet the wall at an exact time: the circle's top at 0.5 rises at 2 toward the box's
// underside at 5 - 1 = 4, so they touch after 3.5 / 2 = 1.75. The cases below use 1.75 and a value
// just under it.
const std::string body = "((0,0),(0,2),Left 0.5,(0.5,0.3))";
const std::string wall = "((0,5),Right (Left (2,2)),(1,0))";

// Sends the fields through the split and the call as one line. The prefix, ! for an error and =
// for a result, keeps equal texts of the two kinds apart.
std::string answer(StoredValueTable& table, const std::vector<std::string_view>& fields) {
    // line and buffer are named locals so that both outlive the copying of the reply.
    const std::string line = line_of(fields);
    std::string buffer;
    const CallResult r = bw_py_call(table, bw_py_split(line), buffer);
    std::string reply = r.is_error ? "!" : "=";
    reply += r.whole();
    return reply;
}

struct Case {
    std::vector<std::string> fields;
    std::string reply;
};

TEST(Call, NameThenCountThenFirstFailedArgument) {
    // Rows with several faults pin the order. An unknown name wins over a wrong count, a wrong
    // count over the unparsable "x", and of two bad arguments the lower index is reported. An
    // empty field still counts as an argument.
    const Case cases[] = {
        {{"Check_collision", "x"}, "!Function: Check_collision not found!"},
        {{"check_collision "}, "!Function: check_collision  not found!"},
        {{""}, "!Function:  not found!"},
        {{"check_collision", "x", "y"}, "!check_collision expects 3 arguments, got 2"},
        {{"check_collision", "1", wall, body, ""}, "!check_collision expects 3 arguments, got 4"},
        {{"is_on_ground"}, "!is_on_ground expects 4 arguments, got 0"},
        {{"update_objects", ""}, "!update_objects expects 4 arguments, got 1"},
        {{"check_collision", "x", wall, "y"}, "!could not parse argument 0: x"},
        {{"check_collision", "1", "@nope", "y"}, "!argument 1: no stored value named \"nope\""},
        {{"is_on_ground", "0.1", "[]", "[]", wall}, "!could not parse argument 3: " + wall},
        {{"update_objects", "1", "2", "[]", "[" + wall + "]"},
         "!could not parse argument 3: [" + wall + "]"},
        {{"check_collision", "1.75", wall, body}, "=True"},
        {{"check_collision", "1.7499999", wall, body}, "=False"},
        {{"is_on_ground", "0.1", "[]", "[]", body}, "=Nothing"},
        {{"update_objects", "1", "2", "[]", "[]"}, "=[]"},
    };
    for (const Case& c : cases) {
        // With an empty table for each row, "@nope" has nothing to find.
        StoredValueTable table;
        // These views point into the strings of c, which outlive the call.
        const std::vector<std::string_view> fields(c.fields.begin(), c.fields.end());
        EXPECT_EQ(answer(table, fields), c.reply) << c.fields.front();
    }
}

// Every argument is decoded even after an earlier one failed, so a stored
// value referred to later is cached all the same.
TEST(Call, LaterReferencesAreCachedWhenAnEarlierArgumentFails) {
    StoredValueTable table;
    table.store("b", body);
    table.store("s", wall);
    EXPECT_EQ(answer(table, {"check_collision", "x", "@s", "@b"}),
              "!could not parse argument 0: x");
    // Checked with ASSERT because the next line indexes the cache.
    ASSERT_EQ(table.find("s")->cache.size(), 1u);
    // The type cached follows from the argument's position: StaticBody for the second, Body for
    // the third.
    EXPECT_TRUE(std::holds_alternative<physics2d::StaticBody>(table.find("s")->cache[0]));
    ASSERT_EQ(table.find("b")->cache.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<physics2d::Body>(table.find("b")->cache[0]));
}

// "@g" twice: read once for argument 0, argument 1 takes the cached Float.
TEST(Call, OneStoredTextServesSeveralArguments) {
    StoredValueTable table;
    table.store("e", "[]");
    table.store("g", "0.5");
    EXPECT_EQ(answer(table, {"update_objects", "@g", "@g", "@e", "@e"}), "=[]");
    EXPECT_EQ(table.find("g")->cache.size(), 1u);
    // "@e" served as two different list types, so it holds two values, while both uses of "@g"
    // share one.
    EXPECT_EQ(table.find("e")->cache.size(), 2u);
    // A second function on the same table asks for the same two list types, so the cache must stay
    // at two values.
    EXPECT_EQ(answer(table, {"is_on_ground", "@g", "@e", "@e", body}), "=Nothing");
    EXPECT_EQ(table.find("e")->cache.size(), 2u);
}

}  // namespace
