// Control commands, their replies, and the stored-value table they change:
// its meaning (newest first, one entry per name, replace, delete, clear, the
// cache) as seen through its index.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "bridge/ArgDecode.h"
#include "bridge/Control.h"
#include "bridge/HandleLine.h"
#include "bridge/StoredValueTable.h"
#include "tests/bridge/Lines.h"

namespace {

using bridge::bw_py_answer_line;
using bridge::bw_py_arg_bodies;
using bridge::bw_py_arg_float;
using bridge::bw_py_arg_static_bodies;
using bridge::bw_py_control;
using bridge::bw_py_split;
using bridge::bw_py_without;
using bridge::ControlResult;
using bridge::StoredValue;
using bridge::StoredValueTable;
using Fields_ = std::vector<std::string_view>;

// Names and texts of the table, newest first.
std::vector<std::string> contents(const StoredValueTable& table) {
    std::vector<std::string> out;
    for (const StoredValue& entry : table) {
        out.push_back(entry.name + "=" + entry.text);
    }
    return out;
}

// The reply line the command gets, and whether the worker reads on.
std::string reply_to(StoredValueTable& table, const Fields_& fields, bool* go_on = nullptr) {
    const std::string line = line_of(fields);
    const ControlResult r = bw_py_control(table, bw_py_split(line));
    if (go_on != nullptr) {
        *go_on = r.go_on;
    }
    std::string reply = r.reply.is_error ? "!" : "=";
    reply += r.reply.whole();
    return reply;
}

void store(StoredValueTable& table, std::string_view name, std::string_view text) {
    ASSERT_EQ(reply_to(table, {"store", name, text}), "=ok");
}

}  // namespace

TEST(Control, StoreKeepsNewestFirstAndOneEntryPerName) {
    StoredValueTable table;
    store(table, "x", "1");
    store(table, "y", "2");
    store(table, "z", "3");
    EXPECT_EQ(contents(table), (std::vector<std::string>{"z=3", "y=2", "x=1"}));
    store(table, "x", "4");
    EXPECT_EQ(contents(table), (std::vector<std::string>{"x=4", "z=3", "y=2"}));
    // Names differ by any character: case, spaces, CRs; the empty name is one.
    store(table, "X", "");
    store(table, "x ", " 5\r");
    store(table, "", "6");
    EXPECT_EQ(contents(table),
              (std::vector<std::string>{"=6", "x = 5\r", "X=", "x=4", "z=3", "y=2"}));
    EXPECT_EQ(table.size(), 6u);
}

// Names one byte apart, anywhere in the name and of any length, are distinct
// entries: each finds its own text, and deleting one leaves the others.
TEST(StoredValueTable, NamesThatDifferInOneByte) {
    const std::string base = "name-of-some-length_" + std::string(40, 'q');
    std::vector<std::string> names = {"", "a", "A", "a ", " a", "\xc3\xa9", "\xc3\xa8", base};
    for (std::size_t i = 0; i < base.size(); i += 7) {
        std::string other = base;
        other[i] = static_cast<char>(other[i] ^ 0x20);
        names.push_back(other);
    }
    names.push_back(base + '\0');
    names.push_back(base.substr(0, base.size() - 1));

    StoredValueTable table;
    for (std::size_t i = 0; i < names.size(); ++i) {
        table.store(names[i], std::to_string(i));
    }
    ASSERT_EQ(table.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ASSERT_NE(table.find(names[i]), nullptr) << i;
        EXPECT_EQ(table.find(names[i])->text, std::to_string(i)) << i;
    }
    EXPECT_EQ(table.find("b"), nullptr);
    EXPECT_EQ(table.find(base + "q"), nullptr);

    bw_py_without(base, table);
    EXPECT_EQ(table.find(base), nullptr);
    EXPECT_EQ(table.size(), names.size() - 1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] != base) {
            EXPECT_EQ(table.find(names[i])->text, std::to_string(i)) << i;
        }
    }
}

// A cached value belongs to its entry: replacing the entry drops it (also for
// the same text), deleting and storing again starts afresh, and the others
// keep theirs.
TEST(StoredValueTable, CacheAcrossReplacementAndDeletion) {
    StoredValueTable table;
    store(table, "g", "0.5");
    store(table, "h", "[]");
    ASSERT_TRUE(bw_py_arg_float(table, 0, "@g").ok());
    ASSERT_TRUE(bw_py_arg_bodies(table, 0, "@h").ok());
    ASSERT_TRUE(bw_py_arg_static_bodies(table, 0, "@h").ok());
    EXPECT_EQ(table.find("g")->cache.size(), 1u);
    EXPECT_EQ(table.find("h")->cache.size(), 2u);

    const StoredValue* before = table.find("g");
    store(table, "g", "0.5");  // same text, fresh entry
    ASSERT_EQ(contents(table), (std::vector<std::string>{"g=0.5", "h=[]"}));
    EXPECT_TRUE(table.find("g")->cache.empty());
    EXPECT_EQ(table.find("h")->cache.size(), 2u);
    EXPECT_EQ(table.find("g"), before);  // replaced where it stands

    // The cache answers for the text it was read from, never for a new one.
    store(table, "h", "1.25");
    EXPECT_FALSE(bw_py_arg_bodies(table, 0, "@h").ok());
    EXPECT_TRUE(bw_py_arg_float(table, 0, "@h").ok());
    EXPECT_EQ(reply_to(table, {"delete", "h"}), "=ok");
    EXPECT_EQ(bw_py_arg_float(table, 1, "@h").message(), "argument 1: no stored value named \"h\"");
    store(table, "h", "[]");
    EXPECT_TRUE(table.find("h")->cache.empty());
    EXPECT_TRUE(bw_py_arg_bodies(table, 0, "@h").ok());
    EXPECT_EQ(table.find("h")->cache.size(), 1u);
}

TEST(Control, DeleteAndClear) {
    StoredValueTable table;
    store(table, "a", "1");
    store(table, "b", "2");
    store(table, "c", "3");
    EXPECT_EQ(reply_to(table, {"delete", "b"}), "=ok");
    EXPECT_EQ(contents(table), (std::vector<std::string>{"c=3", "a=1"}));
    EXPECT_EQ(reply_to(table, {"delete", "never"}), "=ok");
    EXPECT_EQ(reply_to(table, {"delete", "A"}), "=ok");
    EXPECT_EQ(contents(table), (std::vector<std::string>{"c=3", "a=1"}));
    EXPECT_EQ(reply_to(table, {"clear"}), "=ok");
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find("a"), nullptr);
    EXPECT_EQ(reply_to(table, {"clear"}), "=ok");
    // The index forgets what was cleared: the same names store afresh.
    store(table, "a", "5");
    store(table, "c", "6");
    EXPECT_EQ(contents(table), (std::vector<std::string>{"c=6", "a=5"}));
}

// The replies of the commands, below the process: each is the text the
// writer gets.
TEST(Control, RepliesAndOnlyQuitStops) {
    StoredValueTable table;
    store(table, "a", "1");
    struct Case {
        Fields_ fields;
        std::string reply;
        bool go_on;
    };
    const Case cases[] = {
        {{""}, "!unknown control command: :", true},
        {{"clear", "x"}, "!unknown control command: :clear x", true},
        {{"delete"}, "!unknown control command: :delete", true},
        {{"delete", "a", "b"}, "!unknown control command: :delete a b", true},
        {{"store", "a"}, "!unknown control command: :store a", true},
        {{"store", "a", "b", "c"}, "!unknown control command: :store a b c", true},
        {{"Store", "a", "b"}, "!unknown control command: :Store a b", true},
        {{"quit", ""}, "!unknown control command: :quit ", true},
        {{"ping", ""}, "!unknown control command: :ping ", true},
        {{"PING"}, "!unknown control command: :PING", true},
        {{"", "", ""}, "!unknown control command: :  ", true},
        // The writer turns the CR into a space; the text keeps it.
        {{"a\rb"}, "!unknown control command: :a\rb", true},
        {{"ping"}, "=pong", true},
        {{"quit"}, "=bye", false},
    };
    for (const Case& c : cases) {
        bool go_on = !c.go_on;
        EXPECT_EQ(reply_to(table, c.fields, &go_on), c.reply) << testing::PrintToString(c.fields);
        EXPECT_EQ(go_on, c.go_on) << testing::PrintToString(c.fields);
        EXPECT_EQ(contents(table), (std::vector<std::string>{"a=1"}));
    }
}

// One guard answers every line, control command or call: the answer exists
// before anything is written, and an empty line has none.
TEST(HandleLine, AnswersEveryKindOfLine) {
    StoredValueTable table;
    std::string buffer;
    EXPECT_FALSE(bw_py_answer_line(table, "", buffer).has_value());
    const auto stored = bw_py_answer_line(table,
                                          ":store\x1fg\x1f"
                                          "0.5",
                                          buffer);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->reply.whole(), "ok");
    const auto call = bw_py_answer_line(table, "update_objects\x1f@g\x1f@g\x1f[]\x1f[]", buffer);
    ASSERT_TRUE(call.has_value());
    EXPECT_FALSE(call->reply.is_error);
    EXPECT_EQ(call->reply.whole(), "[]");
    const auto missing = bw_py_answer_line(table,
                                           "is_on_ground\x1f@\x01\x1f[]\x1f[]\x1f"
                                           "1",
                                           buffer);
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->reply.is_error);
    EXPECT_EQ(missing->reply.whole(), "argument 0: no stored value named \"\\SOH\"");
    const auto quit = bw_py_answer_line(table, ":quit", buffer);
    ASSERT_TRUE(quit.has_value());
    EXPECT_FALSE(quit->go_on);
}
