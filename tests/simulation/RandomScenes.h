// Random scenes for the differential tests of the broad phases against the
// all-pairs searches, and a bit-exact comparison of event lists.
#pragma once

#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "tests/simulation/SimFixtures.h"
#include "tests/support/Draws.h"

namespace simtest {

// Random scenes from a fixed seed, the same on every platform.
class SceneMaker : public testbits::Draws {
   public:
    explicit SceneMaker(std::uint32_t seed) : Draws(seed) {}

    // Mostly an ordinary value; now and then one that the grid must leave to
    // the all-pairs tests or must not be fooled by.
    float odd(float usual) {
        if (!chance(3)) {
            return usual;
        }
        static const float odd_values[] = {
            testbits::nan, testbits::inf, -testbits::inf, 0.0f,   -0.0f, 1e-30f, -1e-30f,
            1e30f,         -1e30f,        1e10f,          -1e10f, 3e38f, 1e-42f};
        return odd_values[below(std::size(odd_values))];
    }

    BodyShape body_shape(float size) {
        const float s = odd(uniform(0.2f, 1.0f) * size);
        if (chance(50)) {
            return Circle{chance(5) ? -s : s};
        }
        return Box{odd(uniform(0.3f, 2.0f) * size), chance(5) ? -s : s};
    }

    StaticShape static_shape(float size) {
        switch (below(3)) {
            case 0:
                return Circle{odd(uniform(0.2f, 2.0f) * size)};
            case 1:
                return Box{odd(uniform(0.2f, 4.0f) * size), odd(uniform(0.2f, 4.0f) * size)};
            default:
                return RotatedBox{odd(uniform(0.2f, 4.0f) * size), odd(uniform(0.2f, 4.0f) * size),
                                  odd(chance(10) ? uniform(-1e7f, 1e7f) : uniform(-180, 180))};
        }
    }

    Material material() { return {odd(uniform(0, 1.2f)), odd(uniform(0, 1.2f))}; }

    struct Scene {
        std::vector<StaticBody> statics;
        std::vector<Body> bodies;
    };

    // One of several kinds of world, with n bodies.
    Scene scene(std::size_t n) {
        Scene sc;
        const std::uint32_t kind = below(8);
        const float size = chance(10) ? uniform(0.001f, 0.05f) : uniform(0.3f, 2.0f);
        if (kind == 0) {
            // A resting stack on a floor between walls, with small gaps.
            sc.statics = {{{0, 10}, Box{40, 2}, material()},
                          {{-11, -20}, Box{2, 60}, material()},
                          {{11, -20}, Box{2, 60}, material()}};
            for (std::size_t k = 0; k < n; ++k) {
                const float col = static_cast<float>(k % 9);
                const std::size_t row_index = k / 9;  // whole rows
                const float row = static_cast<float>(row_index);
                const Vec p{-9 + 2.05f * col + uniform(-0.02f, 0.02f),
                            8.0f - 2.02f * row + uniform(-0.02f, 0.02f)};
                const Vec v{uniform(-0.2f, 0.2f), uniform(0.0f, 0.4f)};
                const BodyShape shape = chance(50) ? BodyShape{Circle{1.0f}} : BodyShape{Box{2, 2}};
                sc.bodies.push_back({p, v, shape, material()});
            }
        } else if (kind == 1) {
            // Bodies exactly or nearly touching on a lattice: the float tests
            // decide by the last bit, so the boxes' margins must hold.
            const float r = uniform(0.1f, 2.0f);
            static const float nudges[] = {0.0f,  touch_eps, -touch_eps,
                                           1e-7f, -1e-7f,    2 * touch_eps};
            for (std::size_t k = 0; k < n; ++k) {
                const float step = 2 * r + nudges[below(std::size(nudges))];
                const std::size_t row = k / 7;  // whole rows
                const Vec p{step * static_cast<float>(k % 7), step * static_cast<float>(row)};
                const Vec v = chance(50) ? Vec{0, 0} : Vec{uniform(-1, 1), uniform(-1, 1)};
                sc.bodies.push_back(
                    {p, v, chance(70) ? BodyShape{Circle{r}} : Box{2 * r, 2 * r}, material()});
            }
            sc.statics.push_back({{0, -r - 2 * r}, Box{100, 2 * r}, material()});
            sc.statics.push_back({{-3 * r, 0}, Circle{r}, material()});
        } else if (kind == 5) {
            // Bodies falling onto a level of small tiles, as a tile map sends
            // it: rows of unit boxes, some stacked, some turned.
            const int cols = 4 + static_cast<int>(below(20));
            for (int c = 0; c < cols; ++c) {
                for (int row = 0; row < 1 + static_cast<int>(below(3)); ++row) {
                    const Vec p{static_cast<float>(c), 6.0f - static_cast<float>(row)};
                    sc.statics.push_back({p,
                                          chance(90)
                                              ? StaticShape{Box{1, 1}}
                                              : StaticShape{RotatedBox{1, 1, uniform(-90, 90)}},
                                          material()});
                }
            }
            for (std::size_t k = 0; k < n; ++k) {
                const Vec p{uniform(0, static_cast<float>(cols)), uniform(-4, 5.4f)};
                const Vec v{odd(uniform(-1, 1)), odd(uniform(0, 12))};
                sc.bodies.push_back({p, v, body_shape(0.6f), material()});
            }
        } else if (kind == 6) {
            // A closed box of four walls with bodies at game speeds: every
            // body moves in every search.
            const float half = 2.0f + static_cast<float>(n) * 0.2f;
            sc.statics = {{{0, half + 1}, Box{2 * half + 4, 2}, material()},
                          {{0, -half - 1}, Box{2 * half + 4, 2}, material()},
                          {{-half - 1, 0}, Box{2, 2 * half + 4}, material()},
                          {{half + 1, 0}, Box{2, 2 * half + 4}, material()}};
            for (std::size_t k = 0; k < n; ++k) {
                const Vec p{uniform(-half + 0.5f, half - 0.5f), uniform(-half + 0.5f, half - 0.5f)};
                const Vec v{odd(uniform(-8, 8)), odd(uniform(-8, 8))};
                sc.bodies.push_back({p, v, body_shape(0.5f), {uniform(0, 1), 0.9f}});
            }
        } else if (kind == 7) {
            // A pile landing: rows of circles dropped just above a floor
            // between walls, as the first frames of a game's pile.
            sc.statics = {{{0, 10}, Box{40, 2}, material()},
                          {{-11, 0}, Box{2, 40}, material()},
                          {{11, 0}, Box{2, 40}, material()}};
            for (std::size_t k = 0; k < n; ++k) {
                const float col = static_cast<float>(k % 18);
                const std::size_t row_index = k / 18;  // whole rows
                const float row = static_cast<float>(row_index);
                sc.bodies.push_back({{-8.5f + col + uniform(-0.01f, 0.01f), 8.4f - row},
                                     {0, uniform(0, 3)},
                                     Circle{0.5f},
                                     material()});
            }
        } else {
            // A cloud: dense (overlaps), spread out, or fast; a floor wider
            // than many cells and some small or turned static bodies.
            const float extent = kind == 2
                                     ? uniform(1, 4) * size * std::sqrt(static_cast<float>(n))
                                     : uniform(5, 40) * size * std::sqrt(static_cast<float>(n));
            const float speed = kind == 4 ? uniform(10, 2000) : uniform(0, 3);
            for (std::size_t k = 0; k < n; ++k) {
                const Vec p{odd(uniform(-extent, extent)), odd(uniform(-extent, extent))};
                const float fast = chance(10) ? 50.0f : 1.0f;
                const Vec v{odd(uniform(-speed, speed) * fast), odd(uniform(-speed, speed) * fast)};
                sc.bodies.push_back({p, v, body_shape(size), material()});
            }
            sc.statics.push_back({{0, extent + 1}, Box{odd(1000 * extent), 2}, material()});
            const std::uint32_t more = below(8);
            for (std::uint32_t k = 0; k < more; ++k) {
                sc.statics.push_back(
                    {{odd(uniform(-extent, extent)), odd(uniform(-extent, extent))},
                     static_shape(size * (chance(20) ? 20.0f : 1.0f)),
                     material()});
            }
        }
        return sc;
    }
};

// Whole update steps, several in a row, each from what the one before left,
// against the all-pairs step: scenes of 16 to 16 + extra - 1 bodies, so that
// the grid is used; a time step of 1/60 mostly, one of spans now and then.
inline void expect_steps_match_all_pairs(std::uint32_t seed, int scenes, std::uint32_t extra,
                                         int steps, const std::vector<float>& spans) {
    SceneMaker make(seed);
    for (int scene = 0; scene < scenes; ++scene) {
        const auto sc = make.scene(16 + make.below(extra));
        const float dt = make.chance(90)
                             ? 1.0f / 60.0f
                             : spans[make.below(static_cast<std::uint32_t>(spans.size()))];
        SCOPED_TRACE("scene " + std::to_string(scene) + ", dt " + testbits::show(dt));
        std::vector<Body> got = sc.bodies;
        std::vector<Body> want = sc.bodies;
        for (int step = 0; step < steps; ++step) {
            got = update_list(dt, 9.81f, sc.statics, got);
            want = update_list_all_pairs(dt, 9.81f, sc.statics, want);
            EXPECT_SAME_BODIES(got, want);
        }
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

}  // namespace simtest
