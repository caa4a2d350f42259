#include "bridge/FloatDigits.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace bridge {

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

// The estimate of k for a float in [2^l, 2^(l+1)), l from -149 to 127:
// l * 8651 / 28738, truncated towards zero, and 1 more when l >= 0.
constexpr int lowest_binade = -149;
constexpr std::array<int, 277> k_estimates = [] {
    std::array<int, 277> k{};
    for (int l = lowest_binade; l <= 127; ++l) {
        k[static_cast<std::size_t>(l - lowest_binade)] = l * 8651 / 28738 + (l >= 0 ? 1 : 0);
    }
    return k;
}();

struct Scaled {
    std::uint64_t floor;
    bool exact;  // no fraction below the floor
};

// floor(m * 2^b * 10^c) for m < 2^28, where the result is below 2^40. The
// exact product needs up to about 160 bits; it is formed in three 64-bit
// limbs.
Scaled scale_wide(std::uint64_t m, int b, int c) {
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

// The scaling m -> m * 2^b * 10^c of float_digits at one scale, in one
// 64-bit word where it fits: for c from 0 to 15 (5^15 * 2^28 < 2^64), the
// scales of values from about 10^-6 to 10^10; scale_wide otherwise.
class Scaler {
   public:
    Scaler(int b, int c) : b_(b), c_(c), word_(c >= 0 && c <= 15 && b + c > -64), shift_(b + c) {
        if (word_) {
            power_ = static_cast<std::uint64_t>(powers_of_5[static_cast<std::size_t>(c)]);
        }
    }

    Scaled operator()(std::uint64_t m) const {
        if (!word_) {
            return scale_wide(m, b_, c_);
        }
        const std::uint64_t product = m * power_;
        if (shift_ >= 0) {
            return {product << shift_, true};
        }
        const int s = -shift_;
        return {product >> s, (product & ((std::uint64_t{1} << s) - 1)) == 0};
    }

   private:
    int b_;
    int c_;
    bool word_;
    int shift_;
    std::uint64_t power_ = 0;
};

// A float and the midpoints to its neighbours at the scale of float_digits:
// the floors of the value and of the lower midpoint, and the largest integer
// strictly below the upper midpoint.
struct Interval {
    std::uint64_t value;
    std::uint64_t below;
    std::uint64_t above;
};

// With the unit m = 10^j, a truncation T = floor(value / m) or T + 1 lies
// strictly between the midpoints exactly when the floors of below / m and
// above / m differ, that is when a multiple of m lies in (below, above]:
// the unit fits. Once a unit fails, every larger one does,
// and the shortest form is that of the largest unit that fits.
template <std::size_t J>
bool fits(const Interval& s) {
    constexpr std::uint64_t unit = powers_of_10[J];
    return s.above - s.above % unit > s.below;  // the largest multiple up to above
}

// The digits for the unit 10^J, which fits: of the two candidates the one
// between the midpoints, or the nearer when both are, an exact half going
// up; the unit is even, so floors decide that too.
template <std::size_t J>
FloatDigits digits_at(const Interval& s, int k) {
    constexpr std::uint64_t unit = powers_of_10[J];
    std::uint64_t t = s.value / unit;
    const bool low = t > s.below / unit;
    const bool high = t + 1 <= s.above / unit;
    if (high && (!low || s.value - t * unit >= unit / 2)) {
        ++t;
    }
    return FloatDigits{t, 10 - static_cast<int>(J), k};
}

// The digits for the largest unit 10^j that fits, by bisection of
// Lo <= j <= Hi: 10^Lo is known to fit, and 10^(Hi + 1) not to.
template <std::size_t Lo, std::size_t Hi>
FloatDigits shortest_digits(const Interval& s, int k) {
    if constexpr (Lo == Hi) {
        return digits_at<Lo>(s, k);
    } else {
        constexpr std::size_t mid = (Lo + Hi + 1) / 2;
        if (fits<mid>(s)) {
            return shortest_digits<mid, Hi>(s, k);
        }
        return shortest_digits<Lo, mid - 1>(s, k);
    }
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
    int k = k_estimates[static_cast<std::size_t>(l - lowest_binade)];
    // At the scale 10^(10-k) the upper midpoint is at most 10^10 exactly when
    // k is large enough.
    for (;; ++k) {
        const Scaler scale(b, 10 - k);
        const Scaled H = scale(hi);
        if (H.floor < powers_of_10[10] || (H.floor == powers_of_10[10] && H.exact)) {
            const Interval s{scale(v).floor, scale(lo).floor, H.exact ? H.floor - 1 : H.floor};
            // At this scale the interval is some 60 units wide at least, so a
            // unit of 10 always fits; one of 10^10 never does, the upper
            // midpoint being at most 10^10.
            return shortest_digits<1, 9>(s, k);
        }
    }
}

}  // namespace bridge
