#include "bridge/Loop.h"

#include <cstdint>
#include <iostream>
#include <stdexcept>
#include <string>

#include "bridge/HandleLine.h"
#include "bridge/StripCr.h"
#include "bridge/Utf8.h"

void bw_py_loop(StoredValueTable& table) {
    // Past this, a buffer left by one huge line is given back rather than
    // kept for the rest of the worker's life.
    constexpr std::size_t keep_capacity = std::size_t{1} << 20;
    std::string line;
    for (std::uint64_t number = 1;; ++number) {
        // getline stops at the LF, so the worker never waits for more than
        // the next line.
        if (!std::getline(std::cin, line)) {
            if (std::cin.bad()) throw std::runtime_error("cannot read standard input");
            return;  // end of input
        }
        // Judged only now, so bytes read ahead after `:quit` never count.
        const std::size_t bad = bw_py_find_invalid_utf8(line);
        if (bad != std::string::npos) {
            throw std::runtime_error("standard input line " + std::to_string(number) +
                                     " is not valid UTF-8 (at byte " + std::to_string(bad + 1) +
                                     " of the line)");
        }
        if (!bw_py_handle_line(table, bw_py_strip_cr(line))) return;
        if (line.capacity() > keep_capacity) std::string().swap(line);
    }
}
