// The one generator of random scenes for the differential tests of the event
// search, the separation grid and the static index against the all-pairs
// searches: named kinds of world, each built from a fixed seed, and the
// whole-step comparison run on them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "tests/simulation/SimFixtures.h"
#include "tests/support/Draws.h"

namespace simtest {

struct Scene {
    std::vector<StaticBody> statics;
    std::vector<Body> bodies;
    // The step the scene is made for (the long steps, the fastest rooms);
    // absent, the test picks one.
    std::optional<float> dt;
};

// Random values for scenes from a fixed seed, the same on every platform.
class SceneMaker : public testbits::Draws {
   public:
    // The share of values, in percent, that odd() replaces unless told.
    static constexpr std::uint32_t usual_oddness = 3;

    explicit SceneMaker(std::uint32_t seed, std::uint32_t oddness = usual_oddness)
        : Draws(seed), oddness_(oddness) {}

    // Mostly an ordinary value; now and then one that the grids and the
    // index must leave to the all-pairs tests or must not be fooled by.
    float odd(float usual) { return odd(usual, oddness_); }
    float odd(float usual, std::uint32_t percent) {
        if (!chance(percent)) {
            return usual;
        }
        const float odd_values[] = {testbits::nan, testbits::inf, -testbits::inf, 0.0f,
                                    -0.0f,         1e-30f,        -1e-30f,        1e30f,
                                    -1e30f,        1e10f,         -1e10f,         3e38f,
                                    1e-42f,        -usual,        usual * 1e-6f,  usual * 1e4f};
        return pick(odd_values);
    }

    // An angle in degrees, often a special one: right angles, whose sines
    // are 0 or 1 in the reals but not in floats, tiny and huge ones.
    float angle() {
        static const float special[] = {0.0f,   -0.0f, 90.0f,   -90.0f, 45.0f, 180.0f, 270.0f,
                                        360.0f, 1e-4f, 89.999f, 1e7f,   -3e5f, 30.0f,  135.0f};
        return chance(40) ? pick(special) : uniform(-360.0f, 360.0f);
    }

    // Odd sizes, and negative ones, as often as odd() gives them (percent).
    BodyShape body_shape(float size) { return body_shape(size, oddness_); }
    BodyShape body_shape(float size, std::uint32_t percent) {
        const float s = odd(uniform(0.2f, 1.0f) * size, percent);
        const bool negative = percent > 0 && chance(5);
        if (chance(50)) {
            return Circle{negative ? -s : s};
        }
        return Box{odd(uniform(0.3f, 2.0f) * size, percent), negative ? -s : s};
    }

    StaticShape static_shape(float size) {
        switch (below(3)) {
            case 0:
                return Circle{odd(uniform(0.2f, 2.0f) * size)};
            case 1:
                return Box{odd(uniform(0.2f, 4.0f) * size), odd(uniform(0.2f, 4.0f) * size)};
            default:
                return RotatedBox{odd(uniform(0.2f, 4.0f) * size), odd(uniform(0.2f, 4.0f) * size),
                                  odd(chance(10) ? uniform(-1e7f, 1e7f) : angle())};
        }
    }

    Material material() { return material(oddness_); }
    Material material(std::uint32_t percent) {
        return {odd(uniform(0, 1.2f), percent), odd(uniform(0, 1.2f), percent)};
    }

    // A body about p, at speeds up to 20, every part now and then odd.
    Body body(Vec p, float size) {
        return {{odd(p.x), odd(p.y)},
                {odd(uniform(-20, 20)), odd(uniform(-20, 20))},
                body_shape(size),
                material()};
    }

    std::uint32_t oddness() const { return oddness_; }

    // A scene of n bodies of a kind drawn from scene_kinds.
    Scene scene(std::size_t n);

   private:
    std::uint32_t oddness_;
};

// How a test names a kind of scene and builds one of n bodies.
struct SceneKind {
    const char* name;
    Scene (*build)(SceneMaker& make, std::size_t n);
};

namespace scenes {

// A resting stack on a floor between walls, with small gaps.
inline Scene stack(SceneMaker& make, std::size_t n) {
    Scene sc;
    sc.statics = {{{0, 10}, Box{40, 2}, make.material()},
                  {{-11, -20}, Box{2, 60}, make.material()},
                  {{11, -20}, Box{2, 60}, make.material()}};
    for (std::size_t k = 0; k < n; ++k) {
        const float col = static_cast<float>(k % 9);
        const std::size_t row_index = k / 9;  // whole rows
        const float row = static_cast<float>(row_index);
        const Vec p{-9 + 2.05f * col + make.uniform(-0.02f, 0.02f),
                    8.0f - 2.02f * row + make.uniform(-0.02f, 0.02f)};
        const Vec v{make.uniform(-0.2f, 0.2f), make.uniform(0.0f, 0.4f)};
        const BodyShape shape = make.chance(50) ? BodyShape{Circle{1.0f}} : BodyShape{Box{2, 2}};
        sc.bodies.push_back({p, v, shape, make.material()});
    }
    return sc;
}

// Bodies exactly or nearly touching on a lattice: the float tests decide by
// the last bit, so the boxes' margins must hold.
inline Scene lattice(SceneMaker& make, std::size_t n) {
    Scene sc;
    const float r = make.uniform(0.1f, 2.0f);
    static const float nudges[] = {0.0f, touch_eps, -touch_eps, 1e-7f, -1e-7f, 2 * touch_eps};
    for (std::size_t k = 0; k < n; ++k) {
        const float step = 2 * r + make.pick(nudges);
        const std::size_t row = k / 7;  // whole rows
        const Vec p{step * static_cast<float>(k % 7), step * static_cast<float>(row)};
        const Vec v = make.chance(50) ? Vec{0, 0} : Vec{make.uniform(-1, 1), make.uniform(-1, 1)};
        sc.bodies.push_back(
            {p, v, make.chance(70) ? BodyShape{Circle{r}} : Box{2 * r, 2 * r}, make.material()});
    }
    sc.statics.push_back({{0, -r - 2 * r}, Box{100, 2 * r}, make.material()});
    sc.statics.push_back({{-3 * r, 0}, Circle{r}, make.material()});
    return sc;
}

struct Range {
    float lo, hi;
};

// A cloud over a square of spread times the size times the root of n, at
// speeds up to a drawn top (one body in ten 50 times faster); a floor wider
// than many cells and some small or turned static bodies.
inline Scene cloud(SceneMaker& make, std::size_t n, Range spread, Range top) {
    Scene sc;
    const float size = make.chance(10) ? make.uniform(0.001f, 0.05f) : make.uniform(0.3f, 2.0f);
    const float extent =
        make.uniform(spread.lo, spread.hi) * size * std::sqrt(static_cast<float>(n));
    const float speed = make.uniform(top.lo, top.hi);
    for (std::size_t k = 0; k < n; ++k) {
        const Vec p{make.odd(make.uniform(-extent, extent)),
                    make.odd(make.uniform(-extent, extent))};
        const float fast = make.chance(10) ? 50.0f : 1.0f;
        const Vec v{make.odd(make.uniform(-speed, speed) * fast),
                    make.odd(make.uniform(-speed, speed) * fast)};
        sc.bodies.push_back({p, v, make.body_shape(size), make.material()});
    }
    sc.statics.push_back({{0, extent + 1}, Box{make.odd(1000 * extent), 2}, make.material()});
    const std::uint32_t more = make.below(8);
    for (std::uint32_t k = 0; k < more; ++k) {
        sc.statics.push_back(
            {{make.odd(make.uniform(-extent, extent)), make.odd(make.uniform(-extent, extent))},
             make.static_shape(size * (make.chance(20) ? 20.0f : 1.0f)),
             make.material()});
    }
    return sc;
}

// Bodies falling onto a level of small tiles, as a tile map sends it: rows
// of unit boxes, some stacked, some turned.
inline Scene tile_rows(SceneMaker& make, std::size_t n) {
    Scene sc;
    const int cols = 4 + static_cast<int>(make.below(20));
    for (int c = 0; c < cols; ++c) {
        for (int row = 0; row < 1 + static_cast<int>(make.below(3)); ++row) {
            const Vec p{static_cast<float>(c), 6.0f - static_cast<float>(row)};
            sc.statics.push_back({p,
                                  make.chance(90)
                                      ? StaticShape{Box{1, 1}}
                                      : StaticShape{RotatedBox{1, 1, make.uniform(-90, 90)}},
                                  make.material()});
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        const Vec p{make.uniform(0, static_cast<float>(cols)), make.uniform(-4, 5.4f)};
        const Vec v{make.odd(make.uniform(-1, 1)), make.odd(make.uniform(0, 12))};
        sc.bodies.push_back({p, v, make.body_shape(0.6f), make.material()});
    }
    return sc;
}

// A closed box of four walls with bodies of about the given size at speeds up
// to top: every body moves in every search, and the walls send it back. Odd
// values as often as percent: a single infinite size would turn every body
// NaN within a step.
inline Scene room(SceneMaker& make, std::size_t n, float top, std::optional<float> dt, float size,
                  std::uint32_t percent) {
    Scene sc;
    sc.dt = dt;
    const float half = 2.0f + static_cast<float>(n) * 0.2f;
    sc.statics = {{{0, half + 1}, Box{2 * half + 4, 2}, make.material(percent)},
                  {{0, -half - 1}, Box{2 * half + 4, 2}, make.material(percent)},
                  {{-half - 1, 0}, Box{2, 2 * half + 4}, make.material(percent)},
                  {{half + 1, 0}, Box{2, 2 * half + 4}, make.material(percent)}};
    for (std::size_t k = 0; k < n; ++k) {
        const Vec p{make.uniform(-half + 0.5f, half - 0.5f),
                    make.uniform(-half + 0.5f, half - 0.5f)};
        const Vec v{make.odd(make.uniform(-top, top), percent),
                    make.odd(make.uniform(-top, top), percent)};
        sc.bodies.push_back({p, v, make.body_shape(size, percent), {make.uniform(0, 1), 0.9f}});
    }
    return sc;
}

// A pile landing: rows of circles dropped just above a floor between walls,
// as the first frames of a game's pile.
inline Scene pile(SceneMaker& make, std::size_t n, std::optional<float> dt, std::uint32_t percent) {
    Scene sc;
    sc.dt = dt;
    sc.statics = {{{0, 10}, Box{40, 2}, make.material(percent)},
                  {{-11, 0}, Box{2, 40}, make.material(percent)},
                  {{11, 0}, Box{2, 40}, make.material(percent)}};
    for (std::size_t k = 0; k < n; ++k) {
        const float col = static_cast<float>(k % 18);
        const std::size_t row_index = k / 18;  // whole rows
        const float row = static_cast<float>(row_index);
        sc.bodies.push_back({{-8.5f + col + make.uniform(-0.01f, 0.01f), 8.4f - row},
                             {0, make.uniform(0, 3)},
                             Circle{0.5f},
                             make.material(percent)});
    }
    return sc;
}

// Bodies in open space, no wall around them, at speeds up to top, and a few
// static posts among them; no odd value.
inline Scene open_cloud(SceneMaker& make, std::size_t n, float top, float dt) {
    Scene sc;
    sc.dt = dt;
    const float extent = 1.5f * std::sqrt(static_cast<float>(n)) + 2;
    for (std::size_t k = 0; k < n; ++k) {
        const Vec p{make.uniform(-extent, extent), make.uniform(-extent, extent)};
        const Vec v{make.uniform(-top, top), make.uniform(-top, top)};
        sc.bodies.push_back({p, v, make.body_shape(0.6f, 0), make.material(0)});
    }
    const std::uint32_t posts = make.below(4);
    for (std::uint32_t k = 0; k < posts; ++k) {
        const float w = make.uniform(0.5f, 3.0f);
        sc.statics.push_back({{make.uniform(-extent, extent), make.uniform(-extent, extent)},
                              make.chance(50) ? StaticShape{Circle{w}}
                                              : StaticShape{RotatedBox{w, 2 * w, make.angle()}},
                              make.material(0)});
    }
    return sc;
}

// A pile in which one body flies with a NaN velocity: its pairs never give
// an event, with every other body.
inline Scene pile_with_nan(SceneMaker& make, std::size_t n) {
    Scene sc = pile(make, n, std::nullopt, 0);
    if (n > 0) {
        Body& b = sc.bodies[make.below(static_cast<std::uint32_t>(n))];
        (make.chance(50) ? b.vel.x : b.vel.y) = testbits::nan;
    }
    return sc;
}

// A pile struck by one of its bodies at a huge speed, which throws the
// others about at huge speeds too: windows far shorter than a contact pass,
// and bodies whose velocities change by much in one pass.
inline Scene pile_struck(SceneMaker& make, std::size_t n, std::optional<float> dt) {
    Scene sc = pile(make, n, dt, 0);
    if (n > 0) {
        Body& b = sc.bodies[make.below(static_cast<std::uint32_t>(n))];
        const float speed = std::pow(10.0f, make.uniform(5, 9));
        const float a = make.angle();
        b.vel = {speed * std::cos(a), speed * std::sin(a)};
    }
    return sc;
}

// A pile in which one to three bodies have an infinite velocity or position.
inline Scene pile_with_infinities(SceneMaker& make, std::size_t n) {
    Scene sc = pile(make, n, std::nullopt, 0);
    const std::uint32_t wild = n > 0 ? 1 + make.below(3) : 0;
    for (std::uint32_t k = 0; k < wild; ++k) {
        Body& b = sc.bodies[make.below(static_cast<std::uint32_t>(n))];
        float* const parts[] = {&b.vel.x, &b.vel.y, &b.pos.x, &b.pos.y};
        *make.pick(parts) = make.chance(50) ? testbits::inf : -testbits::inf;
    }
    return sc;
}

// A pile that an infinite body has crossed: a share of its bodies at NaN
// positions and velocities, copies of one another bit for bit, whose pushes
// in the separation pass may leave their bits as they were.
inline Scene pile_turned_nan(SceneMaker& make, std::size_t n) {
    Scene sc = pile(make, n, std::nullopt, 0);
    const std::uint32_t percent = 10 + make.below(91);
    const Material m = make.material(0);
    for (Body& b : sc.bodies) {
        if (make.chance(percent)) {
            const float vy = make.chance(80) ? testbits::nan : 0.0f;
            b = {{testbits::nan, testbits::nan}, {testbits::nan, vy}, Circle{0.5f}, m};
        }
    }
    return sc;
}

// A pile with one body far larger than the cells and one far smaller.
inline Scene pile_with_extremes(SceneMaker& make, std::size_t n) {
    Scene sc = pile(make, n, std::nullopt, 0);
    if (n > 1) {
        const float huge = make.uniform(5, 60);
        sc.bodies[make.below(static_cast<std::uint32_t>(n))].shape =
            make.chance(50) ? BodyShape{Circle{huge}} : BodyShape{Box{huge, 2 * huge}};
        const float tiny = make.uniform(1e-6f, 1e-3f);
        sc.bodies[make.below(static_cast<std::uint32_t>(n))].shape =
            make.chance(50) ? BodyShape{Circle{tiny}} : BodyShape{Box{tiny, tiny}};
    }
    return sc;
}

// A level of tiles, rows of boxes with gaps, now and then a rotated box, a
// circle or a thin plank among them and a floor under all; bodies are dropped
// onto and into it. The level may lie far from the origin, where the
// coordinates round more than the contact tolerance.
inline Scene tiles(SceneMaker& make, std::size_t n) {
    static const float origins[] = {0.0f, 0.0f, 500.0f, -3e4f, 1e5f, 2.5e6f, -8e6f};
    const Vec o{make.pick(origins), make.pick(origins)};
    const float tile = make.chance(20) ? make.uniform(0.01f, 0.1f) : make.uniform(0.5f, 2.0f);
    const std::uint32_t cols = 4 + make.below(40);
    const std::uint32_t rows = 1 + make.below(6);
    Scene sc;
    for (std::uint32_t r = 0; r < rows; ++r) {
        for (std::uint32_t c = 0; c < cols; ++c) {
            if (make.chance(15)) {
                continue;
            }
            const Vec p{o.x + tile * static_cast<float>(c),
                        o.y + tile * 3.0f * static_cast<float>(r)};
            const float k = make.odd(tile);
            StaticShape shape = Box{k, k};
            const std::uint32_t what = make.below(100);
            if (what < 15) {
                shape =
                    RotatedBox{make.odd(make.uniform(0.3f, 1.5f) * tile),
                               make.odd(make.uniform(0.3f, 1.5f) * tile), make.odd(make.angle())};
            } else if (what < 22) {
                shape = Circle{make.odd(tile / 2)};
            } else if (what < 25) {
                shape = RotatedBox{make.chance(50) ? 0.0f : tile * 1e-5f, 4 * tile, make.angle()};
            }
            sc.statics.push_back({{make.odd(p.x), make.odd(p.y)}, shape, make.material()});
        }
    }
    if (make.chance(50)) {
        const Vec p{o.x + tile * static_cast<float>(cols) / 2,
                    o.y + tile * 3.0f * static_cast<float>(rows)};
        sc.statics.push_back({p, Box{tile * static_cast<float>(cols + 4), tile}, make.material()});
    }
    const float width = tile * static_cast<float>(cols);
    const float height = tile * 3.0f * static_cast<float>(rows);
    for (std::size_t k = 0; k < n; ++k) {
        const Vec p{o.x + make.uniform(-tile, width + tile),
                    o.y + make.uniform(-tile, height + tile)};
        sc.bodies.push_back(make.body(p, 0.8f * tile));
    }
    return sc;
}

// Static bodies of every shape and size scattered over a patch, bodies among
// them, some placed exactly at a contact distance from a box (nudged by the
// tolerance or a few units in the last place).
inline Scene field(SceneMaker& make, std::size_t n) {
    static const float origins[] = {0.0f, 0.0f, -700.0f, 4e4f, -1e6f, 6e6f};
    const Vec o{make.pick(origins), make.pick(origins)};
    const float size = make.chance(15) ? make.uniform(0.001f, 0.05f) : make.uniform(0.3f, 3.0f);
    const float extent = size * make.uniform(2.0f, 10.0f);
    Scene sc;
    const std::uint32_t m = 1 + make.below(80);
    for (std::uint32_t k = 0; k < m; ++k) {
        const Vec p{o.x + make.uniform(-extent, extent), o.y + make.uniform(-extent, extent)};
        StaticShape shape = Circle{make.odd(make.uniform(0.2f, 1.5f) * size)};
        const std::uint32_t what = make.below(10);
        if (what < 3) {
            shape = Box{make.odd(make.uniform(0.0f, 3.0f) * size),
                        make.odd(make.uniform(0.0f, 3.0f) * size)};
        } else if (what < 8) {
            const float thin[] = {0.0f, -0.0f, size * 1e-6f, size * 1e-3f};
            const float t = make.chance(20) ? make.pick(thin) : make.uniform(0.2f, 3.0f) * size;
            shape = RotatedBox{make.odd(make.uniform(0.0f, 3.0f) * size), make.chance(30) ? -t : t,
                               make.odd(make.angle())};
        }
        sc.statics.push_back({{make.odd(p.x), make.odd(p.y)}, shape, make.material()});
    }
    static const float nudges[] = {0.0f, touch_eps, -touch_eps, 2 * touch_eps, 1e-6f, -1e-6f};
    for (std::size_t k = 0; k < n; ++k) {
        Body b = make.body(
            {o.x + make.uniform(-extent, extent), o.y + make.uniform(-extent, extent)}, size);
        const StaticBody& s = sc.statics[make.below(m)];
        if (make.chance(40) && std::holds_alternative<Box>(s.shape)) {
            // Against the box's face or corner, at the sum of the half extents.
            const Box& sb = std::get<Box>(s.shape);
            const Box bb = std::holds_alternative<Box>(b.shape)
                               ? std::get<Box>(b.shape)
                               : Box{2 * std::get<Circle>(b.shape).radius,
                                     2 * std::get<Circle>(b.shape).radius};
            const float gx = std::fabs(sb.width) / 2 + std::fabs(bb.width) / 2;
            const float gy = std::fabs(sb.height) / 2 + std::fabs(bb.height) / 2;
            const float sx = make.chance(50) ? 1.0f : -1.0f;
            const float sy = make.chance(50) ? 1.0f : -1.0f;
            b.pos = {
                s.pos.x + sx * (gx - make.pick(nudges)),
                s.pos.y + sy * (make.chance(50) ? make.uniform(-gy, gy) : gy - make.pick(nudges))};
        }
        sc.bodies.push_back(b);
    }
    return sc;
}

// Static bodies of sizes spread over seven orders of magnitude, so that the
// index files them in several grids and keeps the largest on a list.
inline Scene scales(SceneMaker& make, std::size_t n) {
    Scene sc;
    const std::uint32_t m = 20 + make.below(300);
    for (std::uint32_t k = 0; k < m; ++k) {
        const float size = std::pow(10.0f, make.uniform(-3.0f, 4.0f));
        const Vec p{make.uniform(-1.0f, 1.0f) * size * 10, make.uniform(-1.0f, 1.0f) * size * 10};
        StaticShape shape = Box{make.odd(size), make.odd(size * make.uniform(0.2f, 2.0f))};
        if (make.chance(30)) {
            shape = Circle{make.odd(size)};
        } else if (make.chance(30)) {
            shape = RotatedBox{make.odd(size), size * make.uniform(0.2f, 2.0f), make.angle()};
        }
        sc.statics.push_back({{make.odd(p.x), make.odd(p.y)}, shape, make.material()});
    }
    for (std::size_t k = 0; k < n; ++k) {
        const StaticBody& s = sc.statics[make.below(m)];
        const float size = std::pow(10.0f, make.uniform(-3.0f, 4.0f));
        sc.bodies.push_back(make.body(
            {s.pos.x + make.uniform(-size, size), s.pos.y + make.uniform(-size, size)}, size));
    }
    return sc;
}

}  // namespace scenes

// Worlds of moving bodies among a few static bodies: what the event search
// and the separation grid see.
inline const SceneKind scene_kinds[] = {
    {"a resting stack between walls", scenes::stack},
    {"bodies touching on a lattice", scenes::lattice},
    {"a dense cloud",
     [](SceneMaker& m, std::size_t n) {
         return scenes::cloud(m, n, {1, 4}, {0, 3});
     }},
    {"a spread cloud",
     [](SceneMaker& m, std::size_t n) {
         return scenes::cloud(m, n, {5, 40}, {0, 3});
     }},
    {"a fast cloud",
     [](SceneMaker& m, std::size_t n) {
         return scenes::cloud(m, n, {5, 40}, {10, 2000});
     }},
    {"bodies falling onto rows of tiles", scenes::tile_rows},
    {"a closed room at game speeds",
     [](SceneMaker& m, std::size_t n) {
         return scenes::room(m, n, 8, std::nullopt, 0.5f, m.oddness());
     }},
    {"a pile landing",
     [](SceneMaker& m, std::size_t n) { return scenes::pile(m, n, std::nullopt, m.oddness()); }},
    // Long steps, as a host sends when it falls behind: paths many bodies
    // long, and many events per body.
    {"a closed room, step 0.1",
     [](SceneMaker& m, std::size_t n) { return scenes::room(m, n, 8, 0.1f, 0.5f, 0); }},
    {"a closed room, step 0.25",
     [](SceneMaker& m, std::size_t n) { return scenes::room(m, n, 8, 0.25f, 0.5f, 0); }},
    {"a pile landing, step 1",
     [](SceneMaker& m, std::size_t n) { return scenes::pile(m, n, 1.0f, 0); }},
    {"small bodies crossing many cells in a step",
     [](SceneMaker& m, std::size_t n) { return scenes::room(m, n, 40, 0.25f, 0.05f, 0); }},
    // Fast clouds.
    {"an open cloud at speeds up to 80, step 0.25",
     [](SceneMaker& m, std::size_t n) { return scenes::open_cloud(m, n, 80, 0.25f); }},
    {"a closed room at speeds up to 10,000",
     [](SceneMaker& m, std::size_t n) { return scenes::room(m, n, 10000, 1.0f / 60.0f, 0.5f, 0); }},
    // Crowds with a few wild bodies.
    {"a pile with a NaN velocity", scenes::pile_with_nan},
    {"a pile with infinite velocities or positions", scenes::pile_with_infinities},
    {"a pile with one huge and one tiny body", scenes::pile_with_extremes},
    {"a pile turned NaN in part", scenes::pile_turned_nan},
};

// Piles struck at a huge speed, apart from the tables above: each step runs
// out of its budget of events, with every contact pass, which the all-pairs
// step pays for over every pair; a crowd of them takes it seconds.
inline const SceneKind struck_kinds[] = {
    {"a pile struck at a huge speed",
     [](SceneMaker& m, std::size_t n) { return scenes::pile_struck(m, n, std::nullopt); }},
    {"a pile struck at a huge speed, step 1",
     [](SceneMaker& m, std::size_t n) { return scenes::pile_struck(m, n, 1.0f); }},
};

// Levels: many static bodies of every shape and size, near and far from the
// origin, with bodies among them: what the static index files.
inline const SceneKind level_kinds[] = {
    {"a level of tiles", scenes::tiles},
    {"a field of static bodies at contact distance", scenes::field},
    {"static bodies over seven orders of magnitude", scenes::scales},
};

// Both tables, for the tests that run on every kind.
inline std::vector<SceneKind> every_kind() {
    std::vector<SceneKind> all(std::begin(scene_kinds), std::end(scene_kinds));
    all.insert(all.end(), std::begin(level_kinds), std::end(level_kinds));
    return all;
}

inline Scene SceneMaker::scene(std::size_t n) { return pick(scene_kinds).build(*this, n); }

// Failed assertions so far in the running test: a loop over scenes goes on to
// the next kind after a failure, where HasFailure() would stay true.
inline int failures_so_far() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// What a run of whole steps is made of, beyond its seed and count.
struct StepScenes {
    std::span<const SceneKind> kinds = scene_kinds;
    std::uint32_t oddness = SceneMaker::usual_oddness;
    std::size_t fewest = 16;  // bodies: enough for the grid
};

// Whole update steps, several in a row, each from what the one before left,
// against the all-pairs step: scenes of each kind in turn, of fewest to
// fewest + extra - 1 bodies; the kind's own time step, or 1/60 mostly and one
// of spans now and then.
inline void expect_steps_match_all_pairs(std::uint32_t seed, int scenes, std::uint32_t extra,
                                         int steps, const std::vector<float>& spans,
                                         const StepScenes& what = {}) {
    SceneMaker make(seed, what.oddness);
    const int failures = failures_so_far();
    for (int scene = 0; scene < scenes && failures_so_far() == failures; ++scene) {
        const SceneKind& kind = what.kinds[static_cast<std::size_t>(scene) % what.kinds.size()];
        const Scene sc = kind.build(make, what.fewest + make.below(extra));
        const float dt = sc.dt ? *sc.dt
                         : make.chance(90)
                             ? 1.0f / 60.0f
                             : spans[make.below(static_cast<std::uint32_t>(spans.size()))];
        SCOPED_TRACE(
            testbits::join({kind.name, ", scene ", std::to_string(scene), ", ",
                            std::to_string(sc.bodies.size()), " bodies, dt ", testbits::show(dt)}));
        std::vector<Body> got = sc.bodies;
        std::vector<Body> want = sc.bodies;
        for (int step = 0; step < steps; ++step) {
            got = update_list(dt, 9.81f, sc.statics, got);
            want = update_list_all_pairs(dt, 9.81f, sc.statics, want);
            EXPECT_SAME_BODIES(got, want) << "step " << step;
        }
    }
}

}  // namespace simtest
