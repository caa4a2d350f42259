// The worker process: answers request lines from the host on standard input
// with reply lines on standard output until the input ends or `:quit`.
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>

#include "bridge/Loop.h"
#include "bridge/StoredValueTable.h"

int main() {
    // Both streams carry raw bytes: the loop checks UTF-8 itself, lines end at
    // LF and replies end in LF alone. cin gets its own buffer, read as far as
    // the data at hand, so a line is handled as soon as its LF arrives.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    // A buffer of our own: given none, the C library picks the pipe's block
    // size and a reply of more than 4 KiB leaves in several writes.
    static char output_buffer[1 << 16];
    std::setvbuf(stdout, output_buffer, _IOLBF, sizeof output_buffer);
#ifdef SIGPIPE
    // A host that closes our output must see a failed write and status 1, not
    // a worker killed by a signal.
    std::signal(SIGPIPE, SIG_IGN);
#endif

    bridge::StoredValueTable table;
    try {
        bridge::bw_py_loop(table);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "worker: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fflush(stdout);
        std::fputs("worker: unexpected failure\n", stderr);
        return 1;
    }
    if (std::fflush(stdout) != 0) {
        std::fputs("worker: cannot write standard output\n", stderr);
        return 1;
    }
    return 0;
}
