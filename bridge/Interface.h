// The physics operations under the names the host knows them by. Nothing in
// the worker calls these and no request line reaches them; they are for C++
// code that wants the host's vocabulary.
#pragma once

#include <optional>
#include <vector>

#include "physics/Physics2D.h"
#include "physics/collision/Collision.h"
#include "physics/simulation/Simulation.h"

namespace Interface {

// update_list: the bodies one step of dt later under gravity g.
inline std::vector<physics2d::Body> update_objects(
    float dt, float g, const std::vector<physics2d::StaticBody>& statics,
    const std::vector<physics2d::Body>& bodies) {
    return physics2d::update_list(dt, g, statics, bodies);
}

// does_collide: whether b hits s within the time limit.
inline bool check_collision(float limit, const physics2d::StaticBody& s, const physics2d::Body& b) {
    return physics2d::does_collide(limit, s, b);
}

// is_on_ground: the ground under b, if any, with its normal and friction.
inline std::optional<physics2d::GroundContact> is_on_ground(
    float probe, const std::vector<physics2d::StaticBody>& statics,
    const std::vector<physics2d::Body>& bodies, const physics2d::Body& b) {
    return physics2d::is_on_ground(probe, statics, bodies, b);
}

// min_pos: the least non-negative value of xs, if any.
inline std::optional<float> min_pos(const std::vector<float>& xs) { return physics2d::min_pos(xs); }

// get_collision_time: when b hits s, if it does.
inline std::optional<float> get_collision_time(const physics2d::StaticBody& s,
                                               const physics2d::Body& b) {
    return physics2d::get_collision_time(s, b);
}

// is_collision_horizontal: whether b hits s on a floor or ceiling. The body
// comes first.
inline bool is_collision_horizontal(const physics2d::Body& b, const physics2d::StaticBody& s) {
    return physics2d::is_collision_horizontal(b, s);
}

}  // namespace Interface
