#include "physics/simulation/BroadPhase.h"

#include <algorithm>
#include <cmath>

#include "physics/collision/Collision.h"
#include "physics/simulation/Bounds.h"
#include "physics/simulation/Separation.h"

namespace physics2d {

namespace {

using namespace bounds;

// Objects larger than this many times the typical half extent stay out of
// the grid, so that a floor or a fast body does not make its cells huge.
constexpr double big_factor = 4.0;
constexpr std::size_t size_samples = 64;

}  // namespace

// ---------------------------------------------------------------------------
// Sorting objects into grid, big and wild ones.

void BroadPhase::classify(std::size_t objects) {
    // The typical half extent: the median of a strided sample of the tame
    // objects (choosing the cell size; correctness does not depend on it).
    sample_.clear();
    const std::size_t stride = std::max<std::size_t>(1, objects / size_samples);
    for (std::size_t k = 0; k < objects; k += stride) {
        if (size_kind_[k] != Kind::wild) {
            sample_.push_back(std::max(hx_[k], hy_[k]));
        }
    }
    big_above_ = big_factor * median(sample_);
    grid_reach_ = 0;
    for (std::size_t k = 0; k < objects; ++k) {
        if (size_kind_[k] == Kind::wild) {
            continue;
        }
        const double e = std::max(hx_[k], hy_[k]);
        if (e > big_above_) {
            size_kind_[k] = Kind::big;
        } else {
            grid_reach_ = std::max(grid_reach_, e);
        }
    }
    // Cells of four grid reaches: a walk (a body's reach, the largest grid
    // reach and the slack of half a reach on each side) spans two or three
    // cells a side, few enough lookups for few bodies per cell.
    grid_.reset(objects, grid_reach_ > 0 ? 4.0 * grid_reach_ : 1.0);
    big_.clear();
    wild_.clear();
    listed_big_.assign(objects, 0);
    listed_wild_.assign(objects, 0);
    for (std::size_t k = 0; k < objects; ++k) {
        Kind kind = size_kind_[k];
        if (kind != Kind::wild && !(tame(x_[k]) && tame(y_[k]))) {
            kind = Kind::wild;
        }
        kind_[k] = kind;
        if (kind == Kind::grid) {
            grid_.file(k, x_[k], y_[k]);
        } else if (kind == Kind::big) {
            big_.push_back(static_cast<std::uint32_t>(k));
            listed_big_[k] = 1;
        } else {
            wild_.push_back(static_cast<std::uint32_t>(k));
            listed_wild_[k] = 1;
        }
    }
}

bool BroadPhase::boxes_meet(std::size_t a, double ax, double ay, std::size_t b, double bx,
                            double by, double slack) const {
    return std::fabs(ax - bx) <= hx_[a] + hx_[b] + slack &&
           std::fabs(ay - by) <= hy_[a] + hy_[b] + slack;
}

// ---------------------------------------------------------------------------
// The separation pass.

bool BroadPhase::separate_objects(std::vector<Body>& bodies) {
    const std::size_t n = bodies.size();
    if (n < all_pairs_below_ || n < 2) {
        return in_place::separate_objects_all_pairs(bodies);
    }
    bool moved = false;
    x_.resize(n);
    y_.resize(n);
    hx_.resize(n);
    hy_.resize(n);
    kind_.resize(n);
    size_kind_.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Body& b = bodies[k];
        // A push-out needs |dx| below hw + r of the pair's Minkowski sum,
        // which is the sum of the two shapes' own half widths (and so for y).
        double ex = 0;
        double ey = 0;
        if (const auto* c = std::get_if<Circle>(&b.shape)) {
            ex = std::fabs(static_cast<double>(c->radius));
            ey = ex;
        } else {
            const auto& box = std::get<Box>(b.shape);
            ex = std::fabs(static_cast<double>(box.width)) / 2.0;
            ey = std::fabs(static_cast<double>(box.height)) / 2.0;
        }
        x_[k] = static_cast<double>(b.pos.x);
        y_[k] = static_cast<double>(b.pos.y);
        hx_[k] = grown(ex);
        hy_[k] = grown(ey);
        size_kind_[k] = hx_[k] <= tame_limit && hy_[k] <= tame_limit ? Kind::grid : Kind::wild;
    }
    classify(n);
    // A body may drift this far from where its candidates were gathered
    // before they are gathered again.
    slack_ = grid_reach_ > 0 ? 0.5 * grid_reach_ : 1.0;

    for (std::size_t i = 0; i + 1 < n; ++i) {
        gather(i, i + 1, bodies);
        std::size_t c = 0;
        while (c < cand_.size()) {
            const std::size_t j = cand_[c];
            ++c;
            if (!detail::separate_at(bodies, i, j)) {
                continue;
            }
            moved = true;
            refile(i, bodies);
            refile(j, bodies);
            // The later bodies have not moved since the gathering; while body
            // i stays within the slack of where it was then, the candidates
            // hold. Beyond it (or at NaN) they are gathered again.
            const Vec p = bodies[i].pos;
            if (!gathered_all_ && !(std::fabs(static_cast<double>(p.x) - qx_) <= slack_ &&
                                    std::fabs(static_cast<double>(p.y) - qy_) <= slack_)) {
                gather(i, j + 1, bodies);
                c = 0;
            }
        }
    }
    return moved;
}

void BroadPhase::gather(std::size_t i, std::size_t from, const std::vector<Body>& bodies) {
    const std::size_t n = bodies.size();
    cand_.clear();
    qx_ = static_cast<double>(bodies[i].pos.x);
    qy_ = static_cast<double>(bodies[i].pos.y);
    gathered_all_ = kind_[i] == Kind::wild;
    if (gathered_all_) {
        for (std::size_t j = from; j < n; ++j) {
            cand_.push_back(static_cast<std::uint32_t>(j));
        }
        return;
    }
    const auto near = [&](std::size_t j) {
        const Vec p = bodies[j].pos;
        return boxes_meet(i, qx_, qy_, j, static_cast<double>(p.x), static_cast<double>(p.y),
                          slack_);
    };
    if (kind_[i] == Kind::big) {
        for (std::size_t j = from; j < n; ++j) {
            if (kind_[j] == Kind::wild || near(j)) {
                cand_.push_back(static_cast<std::uint32_t>(j));
            }
        }
        return;
    }
    const double wx = hx_[i] + grid_reach_ + slack_;
    const double wy = hy_[i] + grid_reach_ + slack_;
    grid_.for_each_near(qx_ - wx, qy_ - wy, qx_ + wx, qy_ + wy, [&](std::size_t j) {
        if (j >= from && near(j)) {
            cand_.push_back(static_cast<std::uint32_t>(j));
        }
    });
    for (const std::uint32_t j : big_) {
        if (j >= from && kind_[j] == Kind::big && near(j)) {
            cand_.push_back(j);
        }
    }
    for (const std::uint32_t j : wild_) {
        if (j >= from && kind_[j] == Kind::wild) {
            cand_.push_back(j);
        }
    }
    std::sort(cand_.begin(), cand_.end());
}

void BroadPhase::refile(std::size_t k, const std::vector<Body>& bodies) {
    const double x = static_cast<double>(bodies[k].pos.x);
    const double y = static_cast<double>(bodies[k].pos.y);
    Kind kind = size_kind_[k];
    if (kind != Kind::wild && !(tame(x) && tame(y))) {
        kind = Kind::wild;
    }
    if (kind_[k] == Kind::grid) {
        if (kind == Kind::grid && grid_.in_cell(k, x, y)) {
            return;
        }
        grid_.unfile(k);
    }
    if (kind == Kind::grid) {
        grid_.file(k, x, y);
    } else if (kind == Kind::big && listed_big_[k] == 0) {
        // Out of range when the pass began, back in range now.
        big_.push_back(static_cast<std::uint32_t>(k));
        listed_big_[k] = 1;
    } else if (kind == Kind::wild && listed_wild_[k] == 0) {
        wild_.push_back(static_cast<std::uint32_t>(k));
        listed_wild_[k] = 1;
    }
    kind_[k] = kind;
}

}  // namespace physics2d
