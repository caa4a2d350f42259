// Running out of memory at every allocation in turn: each request still gets
// one answer, and a failed request leaves the table as it was. This test
// binary's operator new can be told to fail after a given number of
// allocations; it is a binary of its own so that no other test runs on it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bridge/ArgDecode.h"
#include "bridge/HandleLine.h"
#include "bridge/StoredValueTable.h"

namespace {

using bridge::bw_py_answer_line;
using bridge::bw_py_arg_bodies;
using bridge::bw_py_arg_float;
using bridge::StoredValue;
using bridge::StoredValueTable;

long allocations_left = -1;  // -1: no limit

// Allocations from now on succeed `n` times, then fail.
void fail_after(long n) { allocations_left = n; }
void no_limit() { allocations_left = -1; }

void* allocate(std::size_t size) {
    if (allocations_left == 0) {
        throw std::bad_alloc();
    }
    if (allocations_left > 0) {
        --allocations_left;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Names, texts and cache sizes, newest first.
std::vector<std::string> contents(const StoredValueTable& table) {
    std::vector<std::string> out;
    for (const StoredValue& entry : table) {
        out.push_back(entry.name + "=" + entry.text + "/" + std::to_string(entry.cache.size()));
    }
    return out;
}

void fill(StoredValueTable& table) {
    table.store("a", "1.5");
    table.store("b", "[]");
    table.store("x", "2.5");
    ASSERT_TRUE(bw_py_arg_float(table, 0, "@x").ok());
    ASSERT_TRUE(bw_py_arg_bodies(table, 0, "@b").ok());
}

const std::string long_text(100, '7');

TEST(OutOfMemory, FailedStoreLeavesTheTableAsItWas) {
    for (const std::string name : {"x", "new name that is not short"}) {
        StoredValueTable table;
        fill(table);
        const std::vector<std::string> before = contents(table);
        long failures = 0;
        for (long n = 0;; ++n) {
            fail_after(n);
            bool failed = false;
            try {
                table.store(name, long_text);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            no_limit();
            if (!failed) {
                break;
            }
            ++failures;
            ASSERT_EQ(contents(table), before) << name << ", failing allocation " << n;
            ASSERT_NE(table.find("x"), nullptr);
            EXPECT_EQ(table.find("x")->cache.size(), 1u);
        }
        EXPECT_GT(failures, 0) << name;
        ASSERT_NE(table.find(name), nullptr);
        EXPECT_EQ(table.find(name)->text, long_text);
        EXPECT_TRUE(table.find(name)->cache.empty());
        EXPECT_EQ(table.begin()->name, name);
    }
}

// Calls and commands, each failing at every allocation it makes in turn:
// one answer each time, the error of the failure or the answer it gets with
// memory enough, and for a command that failed, the table as it was.
TEST(OutOfMemory, EveryLineAnsweredAtEveryFailingAllocation) {
    const std::string body = "((0,0),(0,2),Left 0.5,(0.5,0.3))";
    const std::string wall = "((0,5),Right (Left (2,2)),(1,0))";
    struct Line {
        std::string text;
        // Needs no memory at all: a command that only drops entries or
        // answers, and a call on literals, which are read without a single
        // allocation and answered with a fixed text.
        bool needs_none;
    };
    const std::vector<Line> lines = {
        {":store\x1fx\x1f" + long_text, false},
        {":store\x1fsome new name\x1f" + long_text, false},
        {":delete\x1f"
         "a",
         true},
        {":clear", true},
        {":ping", true},
        {":store\x1fonly two fields, unknown", false},
        {"check_collision\x1f"
         "1.75\x1f" +
             wall + "\x1f" + body,
         true},
        {"update_objects\x1f@x\x1f@a\x1f[" + wall + "]\x1f[" + body + "," + body + "]", false},
        {"is_on_ground\x1f@x\x1f@b\x1f@b\x1f" + body, false},
        {"check_collision\x1f@nope\x1f" + wall + "\x1f" + body, false},
        {"no_such_function\x1f" + long_text, false},
    };
    for (const auto& [line, needs_none] : lines) {
        StoredValueTable reference;
        fill(reference);
        std::string expected_buffer;
        const auto expected = bw_py_answer_line(reference, line, expected_buffer);
        ASSERT_TRUE(expected.has_value());
        const std::string expected_text = expected->reply.whole();
        long failures = 0;
        for (long n = 0;; ++n) {
            StoredValueTable table;
            fill(table);
            const std::vector<std::string> before = contents(table);
            fail_after(n);
            std::string buffer;
            const auto answer = bw_py_answer_line(table, line, buffer);
            no_limit();
            ASSERT_TRUE(answer.has_value()) << line;
            const std::string text = answer->reply.whole();
            if (text == expected_text && answer->reply.is_error == expected->reply.is_error) {
                EXPECT_EQ(contents(table), contents(reference)) << line;
                break;
            }
            ++failures;
            ASSERT_TRUE(answer->reply.is_error) << line << ", failing allocation " << n;
            ASSERT_EQ(text, "std::bad_alloc") << line << ", failing allocation " << n;
            EXPECT_TRUE(answer->go_on);
            if (line.front() == ':') {
                EXPECT_EQ(contents(table), before) << line << ", failing allocation " << n;
            }
        }
        EXPECT_EQ(failures == 0, needs_none) << line;
    }
}

}  // namespace
