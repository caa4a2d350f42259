// What the event search expects of each moving body: its bits as the search
// last saw them, moved by every flight since, and the straight path it
// follows from its start to the end of its window, with the box that holds
// that path. Flights are logged, not applied: a body's bits are moved only
// when they are asked for, so that a flight costs nothing per body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "physics/Physics2D.h"
#include "physics/simulation/PathBounds.h"

namespace physics2d {

class BodyPaths {
   public:
    // A body is started afresh after this many moves, so that the rounding of
    // its float moves stays within the drift its boxes and bounds allow for.
    static constexpr std::uint32_t max_moves = 256;

    // The box of a start, the extents for pairing it with other bodies, and
    // whether its numbers are tame (paths::tame_path).
    struct Start {
        paths::PathBox box;
        boxes::Half ext;
        bool tame;
    };

    // No bodies' paths yet, for bodies 0 .. n - 1, and no flights.
    void reset(std::size_t n);
    std::size_t size() const { return start_.size(); }

    // Starts body i afresh at now with the bits of b, followed until `until`
    // within a horizon that searches may look at (paths::tame_path): a new
    // drift, and a new version if the bits changed. Gives the box of the
    // path, which the caller checks against the box kept (holds()) and keeps
    // or not (keep()).
    Start start(std::size_t i, const Body& b, double now, double until, double horizon);
    // Whether a start's path lies inside the box body i is paired with, on
    // both axes, for the static bodies and for the other bodies: then every
    // pair that the start could give is paired already.
    bool holds(std::size_t i, const Start& s) const;
    // Body i with the bits of b from now on, its path kept for the searches
    // until `until` only, if b's path that far lies inside its box (and its
    // shape is the same): the bounds of its pairs no longer hold, the pairs
    // do. Otherwise nothing changes.
    bool turn(std::size_t i, const Body& b, double now, double until);
    // The start's box widened on every side by room_share of its size (room
    // for small turns later), kept as the box with which body i is paired
    // from now on.
    void keep(std::size_t i, const Start& s, double now, double room_share);

    // Every body flown by t >= 0, finite, as the caller's move(t, body) does.
    void fly(float t);

    // Whether b has the bits that body i is expected to have now (bits, not
    // values: -0.0 and 0.0 differ, and NaN equals itself).
    bool same(std::size_t i, const Body& b);

    // Body i's path from now to the end of its window: its position on the
    // exact straight line from its start, from which the float moves stray by
    // at most the drift.
    paths::Path path(std::size_t i, double now) const {
        const Body& b = start_[i];
        const double vx = static_cast<double>(b.vel.x);
        const double vy = static_cast<double>(b.vel.y);
        const double s = now - t0_[i];
        // At the start, the bits themselves (a line through NaN or infinity
        // stays there, where 0 * inf would not).
        return {s == 0 ? static_cast<double>(b.pos.x) : static_cast<double>(b.pos.x) + vx * s,
                s == 0 ? static_cast<double>(b.pos.y) : static_cast<double>(b.pos.y) + vy * s,
                vx,
                vy,
                drift_[i],
                until_[i] - now,
                shape_[i].x,
                shape_[i].y,
                static_cast<double>(hot_[i].radius)};
    }

    // Changes whenever the body's bits change: with a start that changes
    // them, or with the flights since it was last asked for.
    std::uint32_t version(std::size_t i) {
        if (hot_[i].synced != flights_) {
            sync(i);
        }
        return hot_[i].version;
    }
    double until(std::size_t i) const { return until_[i]; }
    bool worn(std::size_t i) const {
        return hot_[i].moving != 0 && flights_ - flight0_[i] > max_moves;
    }
    const paths::PathBox& box(std::size_t i) const { return box_[i]; }
    const boxes::Half& ext(std::size_t i) const { return ext_[i]; }
    bool wild(std::size_t i) const { return hot_[i].wild != 0; }
    // Whether a NaN in the body's position, velocity or size fails every reach
    // test of its pairs, whatever the other body and the span: it has no
    // event while its bits stay.
    bool reachless(std::size_t i) const { return hot_[i].reachless != 0; }
    // The window of body i never ends (a body whose pairs are always tested
    // has nothing to renew).
    void endless(std::size_t i) { until_[i] = paths::never; }
    bool is_box(std::size_t i) const { return std::holds_alternative<Box>(start_[i].shape); }
    // The half extents of the box about the body's shape.
    const boxes::Half& own(std::size_t i) const { return shape_[i]; }
    // The bounding radius as the reach test has it.
    float radius(std::size_t i) const { return hot_[i].radius; }
    // Whether no flight changes the body's bits: a pair of such bodies found
    // dead can wait until one of them is started afresh.
    bool still(std::size_t i) const { return hot_[i].moving == 0; }

   private:
    // Moves the position by the flights not yet applied to it.
    void sync(std::size_t i);

    // The path: the bits at the start (the material unread).
    std::vector<Body> start_;
    std::vector<double> t0_;
    std::vector<std::uint32_t> flight0_;
    // The bits now: the velocity, and the position moved by the flights
    // before `synced`.
    std::vector<Vec> vel_;
    std::vector<Vec> sync_;
    // What a search reads of a body most often, together: the flights applied
    // to `sync_` so far, the version, the bounding radius, and whether flights
    // move it, it is wild, it is reachless.
    struct Hot {
        std::uint32_t synced;
        std::uint32_t version;
        float radius;
        std::uint8_t moving;
        std::uint8_t wild;
        std::uint8_t reachless;
    };
    std::vector<Hot> hot_;
    std::vector<double> until_;
    std::vector<double> drift_;
    std::vector<paths::PathBox> box_;
    std::vector<boxes::Half> ext_;
    std::vector<boxes::Half> own_;    // the own half extents the box was made for
    std::vector<boxes::Half> shape_;  // the own half extents now

    std::vector<float> flight_;  // the time of every flight so far
    std::uint32_t flights_ = 0;
};

}  // namespace physics2d
