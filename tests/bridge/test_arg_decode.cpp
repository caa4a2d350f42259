// Argument decoding: literals, stored-value references, the cache and the
// three messages.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "bridge/ArgDecode.h"
#include "tests/support/Bits.h"

namespace {

using bridge::bw_py_arg;
using bridge::bw_py_arg_bodies;
using bridge::bw_py_arg_body;
using bridge::bw_py_arg_float;
using bridge::bw_py_arg_static_bodies;
using bridge::bw_py_arg_static_body;
using bridge::CachedValue;
using bridge::Decoded;
using bridge::StoredValue;
using bridge::StoredValueTable;
using physics2d::Body;
using physics2d::StaticBody;

// The table that holds the named texts, newest first.
void fill(StoredValueTable& table,
          const std::vector<std::pair<std::string, std::string>>& named_texts) {
    // Stored back to front because each store puts its entry first; the list then reads in table
    // order.
    for (auto it = named_texts.rbegin(); it != named_texts.rend(); ++it) {
        table.store(it->first, it->second);
    }
}

// The message of a failed decode, or a marker that equals none of the expected messages, so an
// unexpected success shows up as a mismatch.
template <class T>
std::string message_of(StoredValueTable& table, int index, std::string_view field) {
    const Decoded<T> arg = bw_py_arg<T>(table, index, field);
    return arg.ok() ? std::string("<decoded>") : arg.message();
}

// The tests read single numbers back out of these two texts: the vertical velocity -9.81 here and
// the angle 15 of the rotated box below.
const std::string body_text = "((0.0,-0.5),(1.0,-9.81),Left 0.5,(0.2,0.8))";
const std::string static_text = "((0,10),Right (Right (20,1,15)),(0.8,0.1))";

// One row of the failure table; what labels the row when an expectation fails.
struct FailureCase {
    const char* what;
    int index;
    std::string field;
    std::string message;
};

// Each field decoded as a Float against a table holding only "x" = "1.5" and
// "bad" = "(1,2)".
TEST(ArgDecode, FailureMessagesNameTheArgument) {
    // Only an @ in the very first position makes a reference, so " @x" fails as a literal although
    // x is stored. A literal is echoed raw, while a name is quoted and escaped: the two UTF-8
    // bytes C3 A9 come out as the one character \233.
    const FailureCase cases[] = {
        {"empty field is a literal", 2, "", "could not parse argument 2: "},
        {"field kept raw", 0, " @x", "could not parse argument 0:  @x"},
        {"two numbers", 1, "1.0 2.0", "could not parse argument 1: 1.0 2.0"},
        {"CR stays raw", 3, "1\r5", "could not parse argument 3: 1\r5"},
        {"empty name", 1, "@", "argument 1: no stored value named \"\""},
        {"name with a trailing space", 0, "@x ", "argument 0: no stored value named \"x \""},
        {"quote in the name", 1, "@a\"b", "argument 1: no stored value named \"a\\\"b\""},
        {"non-ASCII name", 0, "@\xC3\xA9", "argument 0: no stored value named \"\\233\""},
        {"CR in the name is escaped", 2, "@a\rb", "argument 2: no stored value named \"a\\rb\""},
        {"stored text of another type", 3, "@bad",
         "argument 3: stored value \"bad\" does not fit the type of this argument"},
    };
    // A fresh table per row, so that no row sees a cache filled by another.
    for (const FailureCase& c : cases) {
        StoredValueTable table;
        fill(table, {{"x", "1.5"}, {"bad", "(1,2)"}});
        EXPECT_EQ(message_of<float>(table, c.index, c.field), c.message) << c.what;
        // No failure may leave a cached value behind, neither in the entry that was named nor in
        // the other one.
        for (const StoredValue& e : table) {
            EXPECT_TRUE(e.cache.empty()) << c.what;
        }
    }
}

TEST(ArgDecode, LiteralsOfEachTypeAndNoTableChange) {
    StoredValueTable table;
    fill(table, {{"x", "1.5"}});
    // Spaces around a literal are accepted, unlike spaces in a name, which belong to it.
    EXPECT_SAME_FLOAT(bw_py_arg_float(table, 0, " 1.5 ").value(), 1.5f);
    EXPECT_SAME_FLOAT(bw_py_arg_body(table, 2, body_text).value().vel.y, -9.81f);
    EXPECT_SAME_FLOAT(
        std::get<physics2d::RotatedBox>(bw_py_arg_static_body(table, 1, static_text).value().shape)
            .angle,
        15.0f);
    EXPECT_EQ(bw_py_arg_bodies(table, 3, "[" + body_text + "," + body_text + "]").value().size(),
              2u);
    EXPECT_TRUE(bw_py_arg_static_bodies(table, 2, "([])").value().empty());
    // A StaticBody is no Body, a single Body no list.
    EXPECT_FALSE(bw_py_arg_body(table, 2, static_text).ok());
    EXPECT_FALSE(bw_py_arg_bodies(table, 3, body_text).ok());
    // The first literal above has the same value as the stored x, yet decoding it must not touch
    // that entry's cache.
    EXPECT_TRUE(table.find("x")->cache.empty());
}

// The cache is what answers a second reference: change the text behind the
// decoder's back and the cached value still comes out.
TEST(ArgDecode, SecondReferenceTakesTheCachedValue) {
    StoredValueTable table;
    // "other" stands ahead of g, so a value cached in the front entry instead of the matching one
    // would be noticed below.
    fill(table, {{"other", "2.5"}, {"g", "0.5"}});
    EXPECT_SAME_FLOAT(bw_py_arg_float(table, 0, "@g").value(), 0.5f);
    ASSERT_EQ(table.find("g")->cache.size(), 1u);
    // Writing the text directly goes around store, which would have dropped the cache. Reading the
    // text again would now give 7.0, so an answer of 0.5 can only come from the cache.
    table.find("g")->text = "7.0";
    EXPECT_SAME_FLOAT(bw_py_arg_float(table, 1, "@g").value(), 0.5f);
    // A hit must not add a second value of the same type.
    EXPECT_EQ(table.find("g")->cache.size(), 1u);
    EXPECT_TRUE(table.find("other")->cache.empty());
}

TEST(ArgDecode, OneCachedValuePerTypeAndFailuresNotCached) {
    StoredValueTable table;
    // "[]" reads as either kind of list, so this one text can fill two cache slots.
    fill(table, {{"e", "[]"}, {"n", "1.5"}});
    EXPECT_TRUE(bw_py_arg_static_bodies(table, 1, "@e").value().empty());
    EXPECT_TRUE(bw_py_arg_bodies(table, 2, "@e").value().empty());
    // Bodies are asked for a second time; the size of 2 below shows that the hit added nothing.
    EXPECT_TRUE(bw_py_arg_bodies(table, 2, "@e").ok());
    // A reference into the entry itself, usable here because "e" is neither replaced nor deleted
    // while it is in use.
    const std::vector<CachedValue>& e = table.find("e")->cache;
    ASSERT_EQ(e.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<std::vector<Body>>(e[0]));  // newest first
    EXPECT_TRUE(std::holds_alternative<std::vector<StaticBody>>(e[1]));

    // The failed Body must neither be cached nor keep the same text from decoding as a Float
    // afterwards.
    EXPECT_EQ(message_of<Body>(table, 2, "@n"),
              "argument 2: stored value \"n\" does not fit the type of this argument");
    EXPECT_TRUE(table.find("n")->cache.empty());
    EXPECT_SAME_FLOAT(bw_py_arg_float(table, 0, "@n").value(), 1.5f);
    EXPECT_EQ(table.find("n")->cache.size(), 1u);
}

// A value handed out from the cache must survive the cache growing under
// later arguments of the same call (the sanitizer build sees a dangling one).
TEST(ArgDecode, CachedValueSurvivesLaterCachingInTheSameEntry) {
    StoredValueTable table;
    fill(table, {{"w", "[" + body_text + "]"}});
    // Held across all the later decodes; its contents are checked only at the end, after the cache
    // has grown.
    const auto bodies = bw_py_arg_bodies(table, 0, "@w");
    ASSERT_TRUE(bodies.ok());
    // The text is swapped before each decode so that one entry collects four types. Going through
    // store would empty the cache, and it would not grow.
    table.find("w")->text = "1.0";
    EXPECT_TRUE(bw_py_arg_float(table, 1, "@w").ok());
    table.find("w")->text = static_text;
    EXPECT_TRUE(bw_py_arg_static_body(table, 2, "@w").ok());
    table.find("w")->text = body_text;
    EXPECT_TRUE(bw_py_arg_body(table, 3, "@w").ok());
    // Shows that every decode above did add to this cache; without that growth the last checks
    // would prove nothing.
    EXPECT_EQ(table.find("w")->cache.size(), 4u);
    ASSERT_EQ(bodies.value().size(), 1u);
    // The extra parentheses keep the preprocessor from splitting the braced value at its comma.
    EXPECT_SAME_VEC(bodies.value()[0].vel, (physics2d::Vec{1.0f, -9.81f}));
}

TEST(ArgDecode, LookupFindsTheFirstEntryOfTheName) {
    StoredValueTable table;
    // Names match byte for byte, including the empty one. "x " stands ahead of "x", so a lookup
    // that ignored trailing spaces would answer 4 for "@x".
    fill(table, {{"", "3"}, {"x ", "4"}, {"x", "5"}});
    EXPECT_SAME_FLOAT(bw_py_arg_float(table, 0, "@").value(), 3.0f);
    EXPECT_SAME_FLOAT(bw_py_arg_float(table, 0, "@x ").value(), 4.0f);
    EXPECT_SAME_FLOAT(bw_py_arg_float(table, 0, "@x").value(), 5.0f);
    EXPECT_EQ(message_of<float>(table, 0, "@X"), "argument 0: no stored value named \"X\"");
}

}  // namespace
