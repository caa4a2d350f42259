#include "physics/geometry/Corners.h"

namespace physics2d {

namespace detail {
std::array<Vec, 4> corner_array(float w, float h) {
    // (size * -1) / 2 rather than -(size / 2): a zero size gives -0.0 either
    // way, but this is the form whose bits the callers rely on.
    const float lo_x = (w * -1.0f) / 2.0f;
    const float hi_x = w / 2.0f;
    const float lo_y = (h * -1.0f) / 2.0f;
    const float hi_y = h / 2.0f;
    return {Vec{lo_x, lo_y}, Vec{lo_x, hi_y}, Vec{hi_x, lo_y}, Vec{hi_x, hi_y}};
}
}  // namespace detail

std::vector<Vec> corners(float w, float h) {
    const std::array<Vec, 4> cs = detail::corner_array(w, h);
    return {cs.begin(), cs.end()};
}

}  // namespace physics2d
