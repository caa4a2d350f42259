// A slow, literal version of the float digit generation on 256-bit
// integers: the scaled value r / s, the half gaps m+ and m-, the exponent k
// and the digit loop with its low / high tests. The fast one in the bridge is
// checked against it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "bridge/FloatDigits.h"

namespace refdigits {

// An unsigned 256-bit integer whose operations return new values and drop whatever carries out of
// the top limb. The digit generation below stays well inside that width: its largest values come
// from scaling by about 10^45 or 2^150, then by 10.
struct Big {
    std::array<std::uint32_t, 8> w{};  // little-endian limbs

    static Big of(std::uint64_t v) {
        Big b;
        b.w[0] = static_cast<std::uint32_t>(v);
        b.w[1] = static_cast<std::uint32_t>(v >> 32);
        return b;
    }
    // n must not be negative. The limb index moves by n / 32 and the remaining bits are taken from
    // two neighbouring limbs: for n = 33, limb 2 is limb 1 shifted left by 1 plus the top bit of
    // limb 0.
    Big shl(int n) const {  // times 2^n
        Big r;
        const int limbs = n / 32, bits = n % 32;
        for (int i = 7; i >= 0; --i) {
            std::uint64_t v = 0;
            if (i - limbs >= 0) {
                v = static_cast<std::uint64_t>(w[static_cast<std::size_t>(i - limbs)]) << bits;
            }
            // Without the test of bits, a multiple of 32 would shift a 32-bit limb by 32, which is
            // undefined.
            if (bits != 0 && i - limbs - 1 >= 0) {
                v |= w[static_cast<std::size_t>(i - limbs - 1)] >> (32 - bits);
            }
            r.w[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(v);
        }
        return r;
    }
    Big mul(std::uint32_t m) const {
        Big r;
        std::uint64_t carry = 0;
        for (int i = 0; i < 8; ++i) {
            // The largest limb product plus the largest carry still fits 64 bits, so no carry is
            // lost between limbs.
            const std::uint64_t v =
                static_cast<std::uint64_t>(w[static_cast<std::size_t>(i)]) * m + carry;
            r.w[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        return r;
    }
    Big pow10(int k) const {  // times 10^k
        Big r = *this;
        for (int i = 0; i < k; ++i) {
            r = r.mul(10);
        }
        return r;
    }
    Big add(const Big& o) const {
        Big r;
        std::uint64_t carry = 0;
        for (int i = 0; i < 8; ++i) {
            const std::uint64_t v = static_cast<std::uint64_t>(w[static_cast<std::size_t>(i)]) +
                                    o.w[static_cast<std::size_t>(i)] + carry;
            r.w[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        return r;
    }
    Big sub(const Big& o) const {  // *this >= o
        Big r;
        std::int64_t borrow = 0;
        for (int i = 0; i < 8; ++i) {
            std::int64_t v = static_cast<std::int64_t>(w[static_cast<std::size_t>(i)]) -
                             o.w[static_cast<std::size_t>(i)] - borrow;
            // A negative limb borrows 2^32 from the next one. A borrow left after the top limb
            // would be lost, hence the precondition.
            borrow = v < 0;
            if (v < 0) {
                v += std::int64_t{1} << 32;
            }
            r.w[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(v);
        }
        return r;
    }
    friend int cmp(const Big& a, const Big& b) {
        for (int i = 7; i >= 0; --i) {
            if (a.w[static_cast<std::size_t>(i)] != b.w[static_cast<std::size_t>(i)]) {
                return a.w[static_cast<std::size_t>(i)] < b.w[static_cast<std::size_t>(i)] ? -1 : 1;
            }
        }
        return 0;
    }
};

// ok is false when the estimate of k turned out above k (it must not).
struct Result {
    bridge::FloatDigits digits;
    bool ok;
};

// For a finite x > 0.
inline Result reference_digits(float x) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const int E = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint64_t F = bits & 0x7FFFFF;
    // x is f * 2^e exactly. Subnormals lack the implicit bit and share the exponent -149 with the
    // smallest normal floats.
    const std::uint64_t f = E == 0 ? F : F + (1u << 23);
    const int e = E == 0 ? -149 : E - 150;
    // At a power of two the float below is half as far away as the one above, so the two half gaps
    // differ.
    const bool pow2 = f == (1u << 23);

    // x = r / s, with mp / s and mm / s the half gaps above and below it. The extra factors of 2
    // or 4 keep all four whole numbers.
    Big r, s, mp, mm;
    if (e >= 0) {
        if (!pow2) {
            r = Big::of(2 * f).shl(e), s = Big::of(2), mp = Big::of(1).shl(e), mm = mp;
        } else {
            r = Big::of(4 * f).shl(e), s = Big::of(4), mp = Big::of(2).shl(e),
            mm = Big::of(1).shl(e);
        }
    } else if (!pow2 || e == -149) {
        // The smallest normal float comes here too: the subnormals below it have the same spacing,
        // so its gaps are equal.
        r = Big::of(2 * f), s = Big::of(2).shl(-e), mp = Big::of(1), mm = Big::of(1);
    } else {
        r = Big::of(4 * f), s = Big::of(2).shl(1 - e), mp = Big::of(2), mm = Big::of(1);
    }

    // r + m+ <= s * 10^k
    auto fits = [&](int k) {
        // A negative k scales the left side up instead of dividing s, so the comparison stays
        // exact.
        if (k >= 0) {
            return cmp(r.add(mp), s.pow10(k)) <= 0;
        }
        return cmp(r.add(mp).pow10(-k), s) <= 0;
    };
    int ep = e;  // exponent with the significand normalised to 24 bits
    // Subnormals are shifted up to 24 bits here. A zero f would never leave this loop.
    for (std::uint64_t g = f; g < (1u << 23); g <<= 1) {
        --ep;
    }
    const int l = 23 + ep;
    // l is the binary exponent of x and 8651 / 28738 is close to log10(2). Division truncates
    // toward zero, so only l >= 0 needs the added 1. For x = 10, l = 3 gives k = 1, and the loop
    // below raises it to 2.
    int k = l * 8651 / 28738 + (l >= 0 ? 1 : 0);
    // The loop can only raise k, so an estimate that starts too high has to be caught here.
    const bool ok = !fits(k - 1);
    while (!fits(k)) {
        ++k;
    }

    // Brings everything to R / S = x / 10^k. Since k fits, R + U <= S, so each digit below is at
    // most 9.
    Big R, S, U, D;
    if (k >= 0) {
        R = r, S = s.pow10(k), U = mp, D = mm;
    } else {
        R = r.pow10(-k), S = s, U = mp.pow10(-k), D = mm.pow10(-k);
    }
    std::uint32_t digits = 0;
    int n = 0;
    for (;;) {
        Big q = R.mul(10);
        std::uint32_t d = 0;
        while (cmp(q, S) >= 0) {
            q = q.sub(S);
            ++d;
        }
        R = q;
        U = U.mul(10);
        D = D.mul(10);
        // low: stopping at this digit stays within the lower half gap. high: the next digit up
        // stays within the upper one. Exact boundaries count as neither.
        const bool low = cmp(R, D) < 0;
        const bool high = cmp(R.add(U), S) > 0;
        ++n;
        if (!low && !high) {
            digits = digits * 10 + d;
            continue;
        }
        // With both true the nearer digit wins and a tie goes up. d never becomes 10: R + U <= S
        // held before this round, which rules out high when d is 9.
        if (high && (!low || cmp(R.mul(2), S) >= 0)) {
            ++d;
        }
        digits = digits * 10 + d;
        // The value reads as 0.digits * 10^k. The float 2^-149 ends after one round with digits 1,
        // n 1, k -44, which is 1e-45.
        return {bridge::FloatDigits{digits, n, k}, ok};
    }
}

}  // namespace refdigits
