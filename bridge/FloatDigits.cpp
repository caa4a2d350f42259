#include "bridge/FloatDigits.h"

#include <array>
#include <bit>

namespace {

// A GCC and Clang extension, the one place the bridge needs more than 64 bits.
__extension__ typedef unsigned __int128 u128;

constexpr std::array<u128, 64> powers_of_5 = [] {
    std::array<u128, 64> p{};
    u128 v = 1;
    for (auto& x : p) {
        x = v;
        v *= 5;
    }
    return p;
}();

constexpr std::array<std::uint64_t, 11> powers_of_10 = {
    1ull,       10ull,       100ull,       1000ull,       10000ull,      100000ull,
    1000000ull, 10000000ull, 100000000ull, 1000000000ull, 10000000000ull};

struct Scaled {
    std::uint64_t floor;
    bool exact;  // no fraction below the floor
};

// floor(m * 2^b * 10^c) for m < 2^28, where the result is below 2^40. The
// exact product needs up to about 160 bits; it is formed in three 64-bit
// limbs.
Scaled scale(std::uint64_t m, int b, int c) {
    const int t = b + c;  // 10^c = 5^c * 2^c
    if (c >= 0) {
        const u128 p5 = powers_of_5[static_cast<unsigned>(c)];
        const u128 lo = static_cast<u128>(m) * static_cast<std::uint64_t>(p5);
        const u128 hi = static_cast<u128>(m) * static_cast<std::uint64_t>(p5 >> 64);
        // product = limb2:limb1:limb0
        const std::uint64_t limb0 = static_cast<std::uint64_t>(lo);
        const u128 mid = (lo >> 64) + static_cast<std::uint64_t>(hi);
        const std::uint64_t limb1 = static_cast<std::uint64_t>(mid);
        const std::uint64_t limb2 = static_cast<std::uint64_t>((mid >> 64) + (hi >> 64));
        if (t >= 0) {
            return {limb0 << t, true};  // then the product is small
        }
        const int s = -t;
        std::uint64_t fl;
        bool exact;
        if (s < 64) {
            fl = (limb0 >> s) | (s == 0 ? 0 : limb1 << (64 - s));
            exact = s == 0 || (limb0 << (64 - s)) == 0;
        } else if (s < 128) {
            const int r = s - 64;
            fl = (limb1 >> r) | (r == 0 ? 0 : limb2 << (64 - r));
            exact = limb0 == 0 && (r == 0 || (limb1 << (64 - r)) == 0);
        } else {
            const int r = s - 128;
            fl = limb2 >> r;
            exact = limb0 == 0 && limb1 == 0 && (r == 0 || (limb2 << (64 - r)) == 0);
        }
        return {fl, exact};
    }
    // c < 0: only for values above 10^10, where t >= 0.
    u128 num = static_cast<u128>(m);
    u128 den = powers_of_5[static_cast<unsigned>(-c)];
    if (t >= 0) {
        num <<= t;
    } else {
        den <<= -t;
    }
    return {static_cast<std::uint64_t>(num / den), num % den == 0};
}

}  // namespace

FloatDigits float_digits(float x) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const int E = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint32_t F = bits & 0x7FFFFF;
    std::uint64_t f;
    int e;
    if (E == 0) {
        f = F;
        e = -149;
    } else {
        f = F + (1u << 23);
        e = E - 150;
    }
    // In units of 2^(e-2): the value, and the midpoints to the neighbours.
    // A power of two above the smallest normal value has its lower
    // neighbour half as far away.
    const std::uint64_t v = 4 * f;
    const std::uint64_t hi = v + 2;
    const std::uint64_t lo = (F == 0 && E > 1) ? v - 1 : v - 2;
    const int b = e - 2;

    // k: the smallest with hi * 2^b <= 10^k, from an estimate never above it.
    const int width = static_cast<int>(std::bit_width(f));
    const int l = 23 + e - (24 - width);  // x lies in [2^l, 2^(l+1))
    int k = l * 8651 / 28738 + (l >= 0 ? 1 : 0);
    // At scale 10^(10-k) the upper midpoint is at most 10^10 exactly when k
    // is large enough.
    Scaled H;
    for (;;) {
        H = scale(hi, b, 10 - k);
        if (H.floor < powers_of_10[10] || (H.floor == powers_of_10[10] && H.exact)) {
            break;
        }
        ++k;
    }
    const std::uint64_t X = scale(v, b, 10 - k).floor;
    const std::uint64_t L = scale(lo, b, 10 - k).floor;

    // Digit n is the first at which the truncation T, or T + 1 in its last
    // place, lies strictly inside (L, H). With the unit m = 10^(10-n) even,
    // floors decide every comparison: T*m > L exactly when T*m > floor(L),
    // and the remainder is below half a unit exactly when 2*(X - T*m) < m.
    for (int n = 1;; ++n) {
        const std::uint64_t m = powers_of_10[static_cast<std::size_t>(10 - n)];
        const std::uint64_t t = X / m;
        const bool low = t * m > L;
        const std::uint64_t up = (t + 1) * m;
        const bool high = H.exact ? up < H.floor : up <= H.floor;
        if (low || high || n == 9) {
            std::uint64_t d = t;
            if (high && (!low || 2 * (X - t * m) >= m)) {
                d = t + 1;
            }
            return FloatDigits{static_cast<std::uint32_t>(d), n, k};
        }
    }
}
