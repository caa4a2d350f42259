// A value decoded from a stored text, kept so that later calls need not read
// the text again.
#pragma once

#include <variant>
#include <vector>

#include "physics/Physics2D.h"

// The alternative held is the argument type the text was read as: Float,
// static body, body, list of static bodies, list of bodies. A cache holds at
// most one value of each alternative.
using CachedValue = std::variant<float, physics2d::StaticBody, physics2d::Body,
                                 std::vector<physics2d::StaticBody>,
                                 std::vector<physics2d::Body>>;
