// Control commands and the stored-value table they change. Their reply lines
// go to standard output; the end-to-end tests check those.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "bridge/Control.h"
#include "bridge/StoredValueTable.h"
#include "bridge/Without.h"

namespace {

using Fields = std::vector<std::string_view>;

// Names and texts of the table, newest first.
std::vector<std::string> contents(const StoredValueTable& table) {
    std::vector<std::string> out;
    for (const StoredValue& entry : table.entries) out.push_back(entry.name + "=" + entry.text);
    return out;
}

void store(StoredValueTable& table, std::string_view name, std::string_view text) {
    ASSERT_TRUE(bw_py_control(table, Fields{"store", name, text}));
}

}  // namespace

TEST(Without, DropsEveryEntryOfTheNameAndKeepsTheOrder) {
    const std::vector<StoredValue> entries{{"a", "1", {}}, {"b", "2", {}}, {"a", "3", {}},
                                           {"c", "4", {}}};
    const auto rest = bw_py_without("a", entries);
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(rest[0].name, "b");
    EXPECT_EQ(rest[1].name, "c");
    EXPECT_EQ(entries.size(), 4u);  // a copy was passed: unchanged
    EXPECT_EQ(bw_py_without("A", entries).size(), 4u);
    EXPECT_EQ(bw_py_without("", entries).size(), 4u);
}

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
}

TEST(Control, StoreOfTheSameNameDropsTheCache) {
    StoredValueTable table;
    store(table, "g", "0.5");
    store(table, "h", "[]");
    table.entries[0].cache.assign(1, std::vector<physics2d::Body>{});
    table.entries[1].cache.assign(1, 0.5f);
    store(table, "g", "0.5");  // same text, fresh entry
    ASSERT_EQ(contents(table), (std::vector<std::string>{"g=0.5", "h=[]"}));
    EXPECT_TRUE(table.entries[0].cache.empty());
    EXPECT_EQ(table.entries[1].cache.size(), 1u);
}

TEST(Control, DeleteAndClear) {
    StoredValueTable table;
    store(table, "a", "1");
    store(table, "b", "2");
    store(table, "c", "3");
    EXPECT_TRUE(bw_py_control(table, Fields{"delete", "b"}));
    EXPECT_EQ(contents(table), (std::vector<std::string>{"c=3", "a=1"}));
    EXPECT_TRUE(bw_py_control(table, Fields{"delete", "never"}));
    EXPECT_EQ(contents(table), (std::vector<std::string>{"c=3", "a=1"}));
    EXPECT_TRUE(bw_py_control(table, Fields{"clear"}));
    EXPECT_TRUE(table.entries.empty());
    EXPECT_TRUE(bw_py_control(table, Fields{"clear"}));
}

TEST(Control, OnlyQuitStopsAndUnknownCommandsLeaveTheTable) {
    StoredValueTable table;
    store(table, "a", "1");
    const Fields unknown[] = {
        {},
        {""},
        {"clear", "x"},
        {"delete"},
        {"delete", "a", "b"},
        {"store", "a"},
        {"store", "a", "b", "c"},
        {"Store", "a", "b"},
        {"quit", ""},
        {"ping", ""},
    };
    for (const Fields& fields : unknown) {
        EXPECT_TRUE(bw_py_control(table, fields)) << testing::PrintToString(fields);
        EXPECT_EQ(contents(table), (std::vector<std::string>{"a=1"}));
    }
    EXPECT_TRUE(bw_py_control(table, Fields{"ping"}));
    EXPECT_FALSE(bw_py_control(table, Fields{"quit"}));
    EXPECT_EQ(contents(table), (std::vector<std::string>{"a=1"}));
}
