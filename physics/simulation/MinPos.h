// The smallest non-negative value of a list.
#pragma once

#include <optional>
#include <vector>

namespace physics2d {

// The least x >= 0 of xs (NaN dropped; -0.0 and +inf kept), the first of equal
// values winning, so (-0.0, 0.0) gives -0.0. Nothing when no element is >= 0.
std::optional<float> min_pos(const std::vector<float>& xs);

}  // namespace physics2d
