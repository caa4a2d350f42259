#include "physics/Physics2D.h"

namespace physics2d {

float cap_friction(float x) {
    // Written as two >= tests so that NaN falls through to 0.
    if (x >= 1.0f) {
        return 1.0f;
    }
    if (x >= 0.0f) {
        return x;
    }
    return 0.0f;
}

}  // namespace physics2d
