// A collision found within a span of time, and how the update step picks the
// one to handle first.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "physics/Physics2D.h"

namespace physics2d {

// Body i hits static body s: the sweep's hit (time, normal from s towards the
// body, the body's position at impact) and a copy of s, whose material the
// response reads.
struct StaticEvent {
    std::int64_t i;
    Hit hit;
    StaticBody s;
};

// Bodies i < j meet at time t; the normal points from j towards i.
struct PairEvent {
    std::int64_t i;
    std::int64_t j;
    float t;
    Vec normal;
};

// Bodies are named by their index in the list the event was found in.
using Event = std::variant<StaticEvent, PairEvent>;

// The time of impact of the event.
float event_time(const Event& e);

// The first event of least time: a later event replaces the current one only
// when strictly earlier, so ties keep list order and a NaN time neither
// replaces nor is replaced. Nothing for an empty list.
std::optional<Event> earliest(const std::vector<Event>& evs);

}  // namespace physics2d
