// Index-addressed access to a list that never fails: an index outside the
// list leaves it alone or gives nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace physics2d {

// True when 0 <= i < size: the one index check shared by every operation that
// addresses a list element.
inline bool valid_index(std::int64_t i, std::size_t size) {
    return i >= 0 && static_cast<std::uint64_t>(i) < size;
}

// A copy of xs whose element i is f(xs[i]); for an i outside the list the copy
// equals xs and f is never called.
template <class T, class F>
std::vector<T> update_at(std::int64_t i, F f, const std::vector<T>& xs) {
    std::vector<T> out = xs;
    if (valid_index(i, out.size())) {
        out[static_cast<std::size_t>(i)] = f(xs[static_cast<std::size_t>(i)]);
    }
    return out;
}

// xs[i], or nothing when i is negative or not less than the length.
template <class T>
std::optional<T> find_at(std::int64_t i, const std::vector<T>& xs) {
    if (!valid_index(i, xs.size())) {
        return std::nullopt;
    }
    return xs[static_cast<std::size_t>(i)];
}

}  // namespace physics2d
