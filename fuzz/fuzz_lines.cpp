// Arbitrary bytes as the worker's standard input: the read loop runs on them
// with one stored-value table for the whole input, so `:store` lines feed
// later "@name" arguments. Besides the sanitizers' reports, the replies are
// checked against the request lines: exactly one line per non-empty request
// (none for an empty one), in order, beginning with "=" or "!", UTF-8, a
// success text that reads back; the loop stops after `:quit` and fails, with
// nothing written for it, at the first line that is not UTF-8.
// Every field of every line is also read as each argument type and, where it
// reads, written again, so the reader and writer see the raw bytes too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/HandleLine.h"
#include "bridge/Loop.h"
#include "bridge/QuoteName.h"
#include "bridge/Split.h"
#include "bridge/StoredValueTable.h"
#include "bridge/Utf8.h"
#include "bridge/ValueRead.h"
#include "bridge/ValueWrite.h"

using bridge::bw_py_find_invalid_utf8;
using bridge::bw_py_loop;
using bridge::bw_py_split;
using bridge::bw_py_strip_cr;
using bridge::Fields;
using bridge::quote_name;
using bridge::read_value;
using bridge::StoredValue;
using bridge::StoredValueTable;
using bridge::write_value;
using physics2d::Body;
using physics2d::BodyShape;
using physics2d::Material;
using physics2d::StaticBody;
using physics2d::StaticShape;
using physics2d::Vec;

namespace {

// Replies go to memory instead of the terminal, so they can be checked.
char* reply_buffer = nullptr;
std::size_t reply_size = 0;
FILE* replies = nullptr;

[[noreturn]] void fail(const char* what, std::string_view line, std::string_view reply) {
    std::fprintf(stderr, "fuzz_lines: %s\n  line (%zu bytes): %.*s\n  reply (%zu bytes): %.*s\n",
                 what, line.size(), static_cast<int>(std::min<std::size_t>(line.size(), 400)),
                 line.data(), reply.size(),
                 static_cast<int>(std::min<std::size_t>(reply.size(), 400)), reply.data());
    std::abort();
}

std::size_t position() {
    std::fflush(replies);
    return static_cast<std::size_t>(ftello(replies));
}

void check_reply(std::string_view line, std::string_view reply) {
    if (line.empty()) {
        if (!reply.empty()) {
            fail("reply to an empty line", line, reply);
        }
        return;
    }
    if (reply.size() < 2 || reply.back() != '\n') {
        fail("no complete reply line", line, reply);
    }
    if (reply.find('\n') != reply.size() - 1) {
        fail("more than one reply line", line, reply);
    }
    if (reply.find('\r') != std::string_view::npos) {
        fail("CR in a reply", line, reply);
    }
    if (reply.front() != '=' && reply.front() != '!') {
        fail("reply without = or !", line, reply);
    }
    if (bw_py_find_invalid_utf8(reply) != std::string_view::npos) {
        fail("reply is not UTF-8", line, reply);
    }
    if (line.front() == ':' || reply.front() != '=') {
        return;
    }

    // A success text is a value of the function's result type.
    const std::string_view text = reply.substr(1, reply.size() - 2);
    const Fields fields = bw_py_split(line);
    const std::string_view name = fields.front();
    if (name == "check_collision") {
        if (text != "True" && text != "False") {
            fail("not a truth value", line, reply);
        }
    } else if (name == "is_on_ground") {
        if (text != "Nothing" && !text.starts_with("Just (")) {
            fail("not a ground", line, reply);
        }
    } else if (name == "update_objects") {
        const auto after = read_value<std::vector<Body>>(text);
        if (!after) {
            fail("update_objects reply does not read back", line, reply);
        }
        // A literal list of bodies gives as many bodies back.
        if (fields.size() == 5 && !fields[4].starts_with("@")) {
            const auto before = read_value<std::vector<Body>>(fields[4]);
            if (!before || before->size() != after->size()) {
                fail("update_objects changed the number of bodies", line, reply);
            }
        }
    } else {
        fail("success reply from an unknown function", line, reply);
    }
}

// At most one entry per name, each found through the index, at most one
// cached value per argument type.
void check_table(const StoredValueTable& table, std::string_view line) {
    std::size_t count = 0;
    for (const StoredValue& entry : table) {
        ++count;
        if (table.find(entry.name) != &entry) {
            fail("an entry the index does not find", line, entry.name);
        }
        const auto& cache = entry.cache;
        for (std::size_t a = 0; a < cache.size(); ++a) {
            for (std::size_t b = a + 1; b < cache.size(); ++b) {
                if (cache[a].index() == cache[b].index()) {
                    fail("two cached values of one type", line, entry.name);
                }
            }
        }
    }
    if (count != table.size()) {
        fail("the table's size is not its number of entries", line, "");
    }
}

void exercise_values(std::string_view field, std::string& scratch) {
    scratch.clear();
    if (auto f = read_value<float>(field)) {
        write_value(scratch, *f, 11);
    }
    if (auto b = read_value<Body>(field)) {
        write_value(scratch, *b);
    }
    if (auto bs = read_value<std::vector<Body>>(field)) {
        write_value(scratch, *bs);
    }
    (void)read_value<StaticBody>(field);
    (void)read_value<std::vector<StaticBody>>(field);
    (void)read_value<Vec>(field);
    (void)read_value<Material>(field);
    (void)read_value<BodyShape>(field);
    (void)read_value<StaticShape>(field);
    quote_name(scratch, field);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    replies = open_memstream(&reply_buffer, &reply_size);
    if (replies == nullptr) {
        std::abort();
    }
    stdout = replies;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    StoredValueTable table;
    std::string scratch;

    // The real read loop, on the input instead of standard input.
    std::stringbuf source{std::string(input), std::ios::in};
    std::streambuf* const saved = std::cin.rdbuf(&source);
    std::cin.clear();
    std::fseek(replies, 0, SEEK_SET);
    bool threw = false;
    try {
        bw_py_loop(table);
    } catch (const std::runtime_error&) {
        threw = true;
    }
    std::cin.rdbuf(saved);
    std::string_view out(reply_buffer, position());

    // What it must have done: one reply per non-empty line, in order, up to
    // `:quit` or the first line that is not UTF-8 (which ends it with a throw).
    bool must_throw = false;
    std::string_view rest = input;
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        const std::string_view raw = rest.substr(0, lf);
        quote_name(scratch, raw);  // names may hold any bytes before the check
        if (bw_py_find_invalid_utf8(raw) != std::string_view::npos) {
            must_throw = true;
            break;
        }
        const std::string_view line = bw_py_strip_cr(raw);
        std::string_view reply;
        if (!line.empty()) {
            const std::size_t end = out.find('\n');
            if (end == std::string_view::npos) {
                fail("no reply", line, out);
            }
            reply = out.substr(0, end + 1);
            out.remove_prefix(end + 1);
        }
        check_reply(line, reply);
        for (std::string_view field : bw_py_split(line)) {
            exercise_values(field, scratch);
        }
        if (line == ":quit" || lf == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(lf + 1);
    }
    if (!out.empty()) {
        fail("replies beyond the requests", input.substr(0, 400), out);
    }
    if (threw != must_throw) {
        fail("the loop's end does not match the input", input.substr(0, 400), "");
    }
    check_table(table, input.substr(0, 400));
    return 0;
}
