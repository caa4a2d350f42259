// Size classes for the grids of every broad phase: the static index, the
// event search's grid of body paths and the separation pass. A uniform grid
// suits objects of about one size; a few huge ones (a floor, a fast body's
// path) would make every cell huge, and many tiny ones crowd a cell. So each
// grid keeps one level per class, with cells fitted to its class.
//
// The classes only choose where an object is filed and which cells a query
// walks: no result depends on them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace physics2d {

class SizeClasses {
   public:
    // Grids kept at the most; sizes beyond the largest class (spread over
    // more than 4^count of the typical size) go to a list tested one by one.
    static constexpr std::size_t count = 8;
    // Each class holds sizes up to this many times the cap of the one below.
    static constexpr double ratio = 4.0;

    SizeClasses() = default;
    // Classes for objects of the given typical size (a half extent): the
    // first holds up to ratio times it.
    explicit SizeClasses(double typical) {
        // A floor keeps cells finite for objects of no size at all.
        const double base = typical > 1e-30 ? typical : 1e-30;
        double cap = ratio * base;
        for (double& c : caps_) {
            c = cap;
            cap *= ratio;
        }
    }

    // The first class whose cap holds size, or count (none: the list). NaN
    // and infinities give count.
    std::size_t of(double size) const {
        std::size_t k = 0;
        while (k < count && !(size <= caps_[k])) {
            ++k;
        }
        return k;
    }

    // The largest size that class k holds.
    double cap(std::size_t k) const { return caps_[k]; }

    // The typical size of n objects: the median of a strided sample of the
    // finite sizes that size_of(k) gives, 0 for none. scratch is reused.
    template <class SizeOf>
    static double typical(std::size_t n, SizeOf size_of, std::vector<double>& scratch) {
        constexpr std::size_t samples = 64;
        scratch.clear();
        const std::size_t stride = std::max<std::size_t>(1, n / samples);
        for (std::size_t k = 0; k < n; k += stride) {
            const double s = size_of(k);
            if (std::isfinite(s)) {
                scratch.push_back(s);
            }
        }
        if (scratch.empty()) {
            return 0.0;
        }
        const auto mid = scratch.begin() + static_cast<std::ptrdiff_t>(scratch.size() / 2);
        std::nth_element(scratch.begin(), mid, scratch.end());
        return *mid;
    }

   private:
    double caps_[count] = {};
};

}  // namespace physics2d
