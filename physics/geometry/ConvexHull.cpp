#include "physics/geometry/ConvexHull.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace physics2d {

namespace {

// The sort's only test. Strict and exact: NaN makes it false both ways, and
// +0.0 and -0.0 do not separate.
inline bool belongs_after(Vec a, Vec b) { return a.x > b.x || (a.x == b.x && a.y > b.y); }

inline bool same_point(Vec a, Vec b) { return a.x == b.x && a.y == b.y; }

// Stable, and moves a point only past points the test puts after it, so it
// stays well defined when NaN breaks the ordering.
void insertion_sort(Vec* ps, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i) {
        const Vec p = ps[i];
        std::size_t j = i;
        while (j > 0 && belongs_after(ps[j - 1], p)) {
            ps[j] = ps[j - 1];
            --j;
        }
        ps[j] = p;
    }
}

constexpr std::size_t small_run = 32;

// Bottom-up merge sort over insertion-sorted runs, for long lists. Takes from
// the right run only when the left point belongs after it, so it is stable.
void merge_sort(Vec* ps, std::size_t n) {
    for (std::size_t lo = 0; lo < n; lo += small_run) {
        insertion_sort(ps + lo, std::min(small_run, n - lo));
    }
    std::vector<Vec> buf(n);
    Vec* src = ps;
    Vec* dst = buf.data();
    for (std::size_t width = small_run; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo;
            std::size_t j = mid;
            std::size_t k = lo;
            while (i < mid && j < hi) {
                dst[k++] = belongs_after(src[i], src[j]) ? src[j++] : src[i++];
            }
            while (i < mid) {
                dst[k++] = src[i++];
            }
            while (j < hi) {
                dst[k++] = src[j++];
            }
        }
        std::swap(src, dst);
    }
    if (src != ps) {
        std::copy(src, src + n, ps);
    }
}

// Keeps the first of every group of equal points and returns how many remain.
// Without NaN equal points are neighbours after the sort; a NaN point can sit
// between two equal ones, so then every kept point is checked.
std::size_t drop_duplicates(Vec* ps, std::size_t n) {
    bool any_nan = false;
    for (std::size_t i = 0; i < n; ++i) {
        any_nan = any_nan || std::isnan(ps[i].x) || std::isnan(ps[i].y);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec p = ps[i];
        bool seen = false;
        if (any_nan) {
            for (std::size_t k = 0; k < kept && !seen; ++k) {
                seen = same_point(ps[k], p);
            }
        } else {
            seen = kept > 0 && same_point(ps[kept - 1], p);
        }
        if (!seen) {
            ps[kept++] = p;
        }
    }
    return kept;
}

// The chain step on a stack stored in st[base, size) with its top at size - 1;
// returns the new size. The bottom point st[base] is never popped.
std::size_t add_into(Vec* st, std::size_t base, std::size_t size, Vec p) {
    while (size - base >= 2) {
        const Vec q = st[size - 1];
        const Vec h = st[size - 2];
        const float ax = q.x - h.x;
        const float ay = q.y - h.y;
        const float bx = p.x - h.x;
        const float by = p.y - h.y;
        const float t = ax * by - ay * bx;
        // Written so that a NaN turn keeps q: only a sure non-left turn pops.
        if (!(0.0f >= t)) {
            break;
        }
        --size;
    }
    st[size] = p;
    return size + 1;
}

}  // namespace

std::vector<Vec> add(const std::vector<Vec>& stack, Vec p) {
    std::vector<Vec> out(stack.size() + 1);
    std::copy(stack.begin(), stack.end(), out.begin());
    out.resize(add_into(out.data(), 0, stack.size(), p));
    return out;
}

namespace detail {

std::size_t convex_hull_into(std::span<Vec> pts, Vec* out) {
    const std::size_t len = pts.size();
    if (len <= small_run) {
        insertion_sort(pts.data(), len);
    } else {
        merge_sort(pts.data(), len);
    }
    const std::size_t n = drop_duplicates(pts.data(), len);
    if (n < 3) {
        std::copy(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(n), out);
        return n;
    }
    // Both chains share out: the lower chain, bottom first, then the upper
    // chain stacked on its last point, which is where the upper chain starts.
    std::size_t size = 0;
    for (std::size_t i = 0; i < n; ++i) {
        size = add_into(out, 0, size, pts[i]);
    }
    --size;
    const std::size_t base = size;
    for (std::size_t i = n; i-- > 0;) {
        size = add_into(out, base, size, pts[i]);
    }
    return size - 1;
}

}  // namespace detail

std::vector<Vec> convex_hull(const std::vector<Vec>& ps) {
    const std::size_t n = ps.size();
    if (n == 0) {
        return {};
    }
    // The lower chain holds at most n points and the upper chain at most n
    // more on top of n - 1 kept ones.
    std::vector<Vec> out(2 * n);
    std::size_t count = 0;
    if (n <= small_run) {
        std::array<Vec, small_run> work;
        std::copy(ps.begin(), ps.end(), work.begin());
        count = detail::convex_hull_into(std::span<Vec>(work.data(), n), out.data());
    } else {
        std::vector<Vec> work(ps);
        count = detail::convex_hull_into(work, out.data());
    }
    out.resize(count);
    return out;
}

}  // namespace physics2d
