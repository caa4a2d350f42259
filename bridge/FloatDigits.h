// The decimal digits by which a float is written.
#pragma once

#include <cstdint>

namespace bridge {

// digits (n of them, the first not 0, n <= 9) and k such that
// 0.d1...dn * 10^k is the shortest decimal strictly inside the interval
// between the midpoints from x to its two neighbouring floats; of two
// candidates for the last digit the nearer one, an exact half taking the
// upper. A value on a midpoint is never produced, even where it would read
// back as x.
struct FloatDigits {
    std::uint64_t digits;
    int n;
    int k;
};

// Only for a finite x > 0 (subnormals included).
FloatDigits float_digits(float x);

}  // namespace bridge
