// Checks every one of the 2^32 float bit patterns, on all cores: the written
// text reads back as the same bits (a NaN as a NaN), std::from_chars reads
// finite texts the same way, and the digits of every positive finite value
// are those of the literal big-integer digit loop.
//
// Usage: roundtrip_all [threads]. Prints the failures (at most 20) and a
// summary; exit status 0 when nothing failed.
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bridge/FloatDigits.h"
#include "bridge/ValueRead.h"
#include "bridge/ValueWrite.h"
#include "tests/bridge/ReferenceDigits.h"

namespace {

using bridge::float_digits;
using bridge::FloatDigits;
using bridge::read_value;
using bridge::write_value;

// Worker threads claim blocks of bit patterns from a shared counter until all are handed out, and
// run each pattern through writing, reading back and the digit comparison. The atomics and the
// print mutex are the only state they share. The totals are final only after main has joined every
// worker; the summary and exit status depend on that order.
std::atomic<std::uint64_t> next_block{0};
// Counts failed checks, not patterns: one pattern can add several.
std::atomic<std::uint64_t> failures{0};
std::atomic<std::uint64_t> checked_digits{0};
std::mutex print_mutex;

// Divides 2^32 evenly into 65536 blocks, so no block runs past the last pattern and wraps round to
// the first ones.
constexpr std::uint64_t block = 1 << 16;
constexpr std::uint64_t total = std::uint64_t{1} << 32;

void fail(std::uint32_t u, const char* what, const std::string& text) {
    // fetch_add returns the count before this failure, so 0 to 19 print and later ones are only
    // counted.
    if (failures.fetch_add(1) < 20) {
        std::lock_guard<std::mutex> lock(print_mutex);
        std::printf("FAIL %08X %s: \"%s\"\n", static_cast<unsigned>(u), what, text.c_str());
    }
}

void check(std::uint32_t u, std::string& text) {
    const float x = std::bit_cast<float>(u);
    text.clear();
    write_value(text, x);
    const std::optional<float> back = read_value<float>(text);
    if (!back) {
        fail(u, "not read back", text);
        return;
    }
    // Any NaN will do for a NaN; otherwise the bits must match, so -0.0 read back as 0.0 fails.
    if (std::isnan(x) ? !std::isnan(*back) : std::bit_cast<std::uint32_t>(*back) != u) {
        fail(u, "read back as other bits", text);
    }
    if (!std::isfinite(x)) {
        return;
    }
    float lib = 0.0f;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), lib);
    // from_chars also succeeds on a prefix, so the end pointer must show that the whole text was
    // used.
    if (ec != std::errc() || ptr != text.data() + text.size() ||
        std::bit_cast<std::uint32_t>(lib) != u) {
        fail(u, "std::from_chars disagrees", text);
    }
    // Leaves out both zeros and the negatives. If every text reads back, 2139095039 values get
    // here, which the summary should show.
    if (x > 0.0f) {
        const FloatDigits fast = float_digits(x);
        const refdigits::Result ref = refdigits::reference_digits(x);
        if (!ref.ok) {
            fail(u, "exponent estimate above k", text);
        }
        if (fast.digits != ref.digits.digits || fast.n != ref.digits.n || fast.k != ref.digits.k) {
            fail(u, "digits differ from the big-integer loop", text);
        }
        // Relaxed order is enough, since the count is read only after the joins.
        checked_digits.fetch_add(1, std::memory_order_relaxed);
    }
}

void worker() {
    std::string text;
    for (;;) {
        // Each call gets a different block. Every worker steps the counter once more past the end,
        // so it must be wider than 32 bits.
        const std::uint64_t start = next_block.fetch_add(block);
        if (start >= total) {
            return;
        }
        for (std::uint64_t u = start; u < start + block; ++u) {
            check(static_cast<std::uint32_t>(u), text);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    unsigned threads = std::thread::hardware_concurrency();
    if (argc > 1) {
        threads = static_cast<unsigned>(std::atoi(argv[1]));
    }
    // hardware_concurrency may return 0 when the core count is unknown, and atoi gives 0 for text
    // that is no number.
    if (threads == 0) {
        threads = 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i) {
        pool.emplace_back(worker);
    }
    // Destroying a thread that is still joinable would end the program.
    for (auto& t : pool) {
        t.join();
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%llu patterns on %u threads in %.0f s; digits compared for %llu; %llu failures\n",
                static_cast<unsigned long long>(total), threads, secs,
                static_cast<unsigned long long>(checked_digits.load()),
                static_cast<unsigned long long>(failures.load()));
    // Not the count itself, which a system that keeps only eight bits of the status would turn
    // from 256 into 0.
    return failures.load() == 0 ? 0 : 1;
}
