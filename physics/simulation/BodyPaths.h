// What the event search expects of each moving body: its bits now (as the
// search last saw them, moved by every flight since), a version that changes
// with those bits, and the straight path it follows from its start to the
// end of its window, with the box that holds that path.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/Physics2D.h"
#include "physics/simulation/BodyOps.h"
#include "physics/simulation/PathBounds.h"

namespace physics2d {

class BodyPaths {
   public:
    // A body is started afresh after this many moves, so that the rounding of
    // its float moves stays within the drift its boxes and bounds allow for.
    static constexpr std::uint32_t max_moves = 256;

    // The box of a start with room and without, the extents for pairing
    // each with other bodies, and whether its numbers are tame
    // (bounds::tame_path).
    struct Start {
        bounds::PathBox box, bare;
        bounds::Half ext, bare_ext;
        bool tame;
    };

    void reset(std::size_t n);
    std::size_t size() const { return expect_.size(); }

    // Starts body i afresh at now with the bits of b, followed until `until`
    // within a horizon that searches may look at (bounds::tame_path): a new
    // drift, and the version changed if the bits did. Gives the box of the
    // path, widened on every side by room_share of its size (room for small
    // turns later), which the caller keeps or not (keep()).
    Start start(std::size_t i, const Body& b, double now, double until, double horizon,
                double room_share);
    // The box and extents with which body i is paired from now on.
    void keep(std::size_t i, const Start& s);
    // Whether a start's path, without room, lies inside the box body i is
    // paired with, on both axes, for the static bodies and for the other
    // bodies: then every pair that the start could give is paired already.
    bool holds(std::size_t i, const Start& s) const;

    // Bits, not values: -0.0 and 0.0 differ, and NaN equals itself.
    bool same(std::size_t i, const Body& b) const;

    // Every expectation moved by t, as the caller's move(t, body) does; f(i)
    // for each body whose bits changed. Counts a move for every body.
    template <class F>
    void advance(float t, F changed);

    // Body i's path from now to the end of its window.
    bounds::Path path(std::size_t i, double now) const {
        const Body& b = expect_[i];
        return {static_cast<double>(b.pos.x),
                static_cast<double>(b.pos.y),
                static_cast<double>(b.vel.x),
                static_cast<double>(b.vel.y),
                drift_[i],
                until_[i] - now,
                shape_[i].x,
                shape_[i].y,
                static_cast<double>(radius_[i])};
    }

    const Body& expect(std::size_t i) const { return expect_[i]; }
    // The half extents of the box about the body's shape.
    const bounds::Half& own(std::size_t i) const { return shape_[i]; }
    std::uint32_t version(std::size_t i) const { return version_[i]; }
    double until(std::size_t i) const { return until_[i]; }
    bool worn(std::size_t i) const { return moves_[i] > max_moves; }
    const bounds::PathBox& box(std::size_t i) const { return box_[i]; }
    const bounds::Half& ext(std::size_t i) const { return ext_[i]; }
    bool wild(std::size_t i) const { return wild_[i] != 0; }
    // The bounding radius as the reach test has it.
    float radius(std::size_t i) const { return radius_[i]; }
    // Whether the last flight left the body's bits as they were (or, before
    // any flight, whether it is at rest): a pair of still bodies found dead
    // can wait until one of them changes.
    bool still(std::size_t i) const { return still_[i] != 0; }

   private:
    std::vector<Body> expect_;
    std::vector<std::uint32_t> version_;
    std::vector<std::uint32_t> moves_;
    std::vector<double> until_;
    std::vector<double> drift_;
    std::vector<bounds::PathBox> box_;
    std::vector<bounds::Half> ext_;
    std::vector<bounds::Half> own_;    // the own half extents the box was made for
    std::vector<bounds::Half> shape_;  // the own half extents now
    std::vector<std::uint8_t> wild_;
    std::vector<float> radius_;
    std::vector<std::uint8_t> still_;
};

template <class F>
void BodyPaths::advance(float t, F changed) {
    for (std::size_t i = 0; i < expect_.size(); ++i) {
        // The very move of the caller; it changes the position only.
        Body& e = expect_[i];
        const Vec p = move(t, e).pos;
        ++moves_[i];
        const bool moved = std::bit_cast<std::uint64_t>(p) != std::bit_cast<std::uint64_t>(e.pos);
        still_[i] = moved ? 0 : 1;
        if (moved) {
            e.pos = p;
            ++version_[i];
            changed(i);
        }
    }
}

}  // namespace physics2d
