#include "physics/simulation/PathBounds.h"

#include <algorithm>
#include <cmath>

namespace physics2d::paths {

using namespace boxes;

// Why the boxes and bounds below are safe.
//
// A search at a time tau of the step finds a pair's event at tau + t from
// the float bits of the bodies then: a sweep of the body's centre against the
// static shape grown by the body's shape, or of the relative position
// against the two bodies' grown shape. At the hit the moving point lies
// within the grown shape up to the sweep's rounding: absolute_margin,
// place_margin of the coordinates and sweep_margin of the distances (the
// offset at tau, the distance moved to the hit, the sizes). The grown shape
// lies within the sum of the two boxes about the shapes (relative_margin
// covers the rounding of their sizes), and for two bodies within the disc of
// their two bounding radii too.
//
// Where the body is: its float bits at tau are its bits at its start moved
// by move() a number of times; each move rounds by at most half a unit in the
// last place of magnitudes below |p| + |v| h, so the bits stray at most
// drift() from the exact straight path from the start, and the point at the
// hit (the bits at tau moved on exactly by t) as well.
//
// The offset at tau and the distance moved to the hit together are at most
// the offset now and the distance moved from now to the hit, and the
// coordinates grow by at most the speeds: so at s = tau + t - now the exact
// path lies within the grown shape, twice the drift of both bodies and a
// margin that grows linearly in s (a band on each axis, and for two bodies a
// disc). The earliest s at which it does is a lower bound on tau + t - now,
// and if the path leaves one band before it enters the other there is no
// event at all within the horizon.

// Two boxes' centres c_a, c_b hold the bodies' points at the hit within
// their half extents, so on an axis the gap G = |c_a - c_b| is at most
// hx_a + hx_b + w (1 + relative_margin) + m, with w = o_a + o_b (the shapes'
// own half extents) and m = absolute_margin + 2 place_margin (|x_a| + |x_b| +
// far) + sweep_margin (|d| + far + r_a + r_b), where |x| <= |c| + hx,
// |d| <= G + hx_a + hx_b and far, the relative distance moved, is at most
// |vx_a| h_a + |vx_b| h_b. Solved for G, the terms split into one extent per
// body.

bool pairs_may_meet(const PathBox& a, const Half& ea, const PathBox& b, const Half& eb) {
    return std::fabs(a.cx - b.cx) <= ea.x + eb.x && std::fabs(a.cy - b.cy) <= ea.y + eb.y;
}

// The body's centre, within the path box (which holds its float moves),
// must come within the grown shape and so within the sum of the boxes, up to
// the margins; a box that holds another passes this more easily.
bool may_hit(const PathBox& box, const Half& own, double sx, double sy, double shx, double shy) {
    const auto fits = [](double path, double half, double centre, double chalf) {
        const double gap = std::fabs(path - centre);
        const double margin = absolute_margin +
                              place_margin * (std::fabs(path) + std::fabs(centre)) +
                              sweep_margin * (gap + half + chalf);
        return gap <= half + chalf + margin;
    };
    return fits(box.cx, box.hx + own.x, sx, shx) && fits(box.cy, box.hy + own.y, sy, shy);
}

// may_hit's test solved for the gap, with |centre| <= |path| + gap: gap <=
// (half + chalf) (1 + sweep_margin) + absolute_margin + 2 place_margin |path|,
// over 1 - sweep_margin - place_margin. The last factor and term cover the
// rounding of this double arithmetic itself.
StaticQuery static_query(const PathBox& box, const Half& own) {
    const double k = 1.0 - sweep_margin - place_margin;
    const auto axis = [&](double path, double half) {
        const double top =
            half * (1.0 + sweep_margin) + absolute_margin + 2.0 * place_margin * std::fabs(path);
        return top / k * (1.0 + 1e-9) + 1e-9;
    };
    return {axis(box.cx, box.hx + own.x), axis(box.cy, box.hy + own.y),
            (1.0 + sweep_margin) / k * (1.0 + 1e-9)};
}

namespace {

// The times s >= 0 from now at which a condition on the straight path holds:
// from `in` to `out`, in never for none.
struct Span {
    double in, out;
};

constexpr Span no_span{never, never};

// The double arithmetic below rounds by some 2^-52 of its terms; the widths
// are widened by far more first, so that no rounding turns a real event
// into none or moves its entry later.
constexpr double width_room = 1e-12;

// The times at which a point at d, moving at u, lies within w0 + k s of the
// origin on one axis.
Span band(double d, double u, double w0, double k) {
    if (d < 0) {
        d = -d;
        u = -u;
    }
    const double w = w0 * (1.0 + width_room);
    Span span{0, never};
    // Each side of the band, alpha s <= beta.
    const auto side = [&](double alpha, double beta) {
        if (alpha > 0) {
            span.out = std::min(span.out, beta / alpha);
        } else if (alpha < 0) {
            span.in = std::max(span.in, beta / alpha);
        } else if (beta < 0) {
            span.in = never;
        }
    };
    side(u - k, w - d);     // d + u s <= w + k s
    side(-(u + k), w + d);  // -(d + u s) <= w + k s
    return span.in <= span.out ? span : no_span;
}

// The times at which a point at d, moving at u, lies within the disc of
// radius r0 + k s about the origin. Only where the disc grows more slowly
// than the point moves and |d| is within disc_reach radii: there the
// widening by disc_room is more than the rounding of any term (each some
// 2^-52 of |d|^2 |u|^2) could undo. Elsewhere the bands decide alone.
constexpr double disc_reach = 1e4;
constexpr double disc_room = 1e-6;

Span disc(double dx, double dy, double ux, double uy, double r0, double k) {
    const double r = r0 * (1.0 + disc_room);
    const double a = ux * ux + uy * uy;
    if (!(4.0 * k * k <= a) || !(std::fabs(dx) + std::fabs(dy) <= disc_reach * r) || a == 0) {
        return {0, never};
    }
    // |d + u s|^2 - (r + k s)^2 = A s^2 + 2 B s + C, with A > 0.
    const double big_a = a - k * k;
    const double big_b = (dx * ux + dy * uy) - r * k;
    const double big_c = (dx * dx + dy * dy) - r * r;
    const double root = big_b * big_b - big_a * big_c;
    if (big_c <= 0) {
        return {0, (-big_b + std::sqrt(std::max(root, 0.0))) / big_a};
    }
    if (big_b >= 0 || root < 0) {
        return no_span;  // moving away, or passing by
    }
    // The form without cancellation: -B > 0.
    const double q = -big_b + std::sqrt(root);
    return {big_c / q, q / big_a};
}

// The bound of the spans within the horizon h from now.
double bound_of(double now, Span x, Span y, Span d, double h) {
    const double in = std::max(std::max(x.in, y.in), d.in) * (1.0 - 1e-9);
    const double out = std::min(std::min(x.out, y.out), d.out) * (1.0 + 1e-9);
    // Where now is far from 0, the times of the step round too.
    const double slack = 0x1p-40 * std::fabs(now);
    if (in == never || in > out + slack || in > h * (1.0 + 1e-9) + slack) {
        return never;
    }
    return bound_at(now, in);
}

}  // namespace

double static_bound(double now, const Path& p, double sx, double sy, double shx, double shy) {
    const auto axis = [&](double pos, double v, double own, double c, double chalf) {
        const double d = pos - c;
        const double m = absolute_margin + 2.0 * place_margin * (std::fabs(pos) + std::fabs(c)) +
                         sweep_margin * (std::fabs(d) + own + chalf) + 2.0 * p.drift;
        const double k = (2.0 * place_margin + sweep_margin) * std::fabs(v);
        return band(d, v, own + chalf + m, k);
    };
    return bound_of(now, axis(p.x, p.vx, p.ox, sx, shx), axis(p.y, p.vy, p.oy, sy, shy),
                    Span{0, never}, p.h);
}

double pair_bound(double now, const Path& a, const Path& b) {
    // The grown shape lies within the sum of the shapes' boxes and within the
    // disc of their bounding radii.
    const double wx = (a.ox + b.ox) * (1.0 + relative_margin);
    const double wy = (a.oy + b.oy) * (1.0 + relative_margin);
    const double r = (a.radius + b.radius) * (1.0 + relative_margin);
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    // On each axis the margin now, and how fast it grows.
    const auto margin = [&](double pa, double pb, double d) {
        return absolute_margin + 2.0 * place_margin * (std::fabs(pa) + std::fabs(pb)) +
               sweep_margin * (std::fabs(d) + r) + 2.0 * (a.drift + b.drift);
    };
    const auto slope = [](double va, double vb) {
        return (2.0 * place_margin + sweep_margin) * (std::fabs(va) + std::fabs(vb));
    };
    const double mx = margin(a.x, b.x, dx);
    const double my = margin(a.y, b.y, dy);
    const double kx = slope(a.vx, b.vx);
    const double ky = slope(a.vy, b.vy);
    const double ux = a.vx - b.vx;
    const double uy = a.vy - b.vy;
    return bound_of(now, band(dx, ux, wx + mx, kx), band(dy, uy, wy + my, ky),
                    disc(dx, dy, ux, uy, r + mx + my, kx + ky), std::max(a.h, b.h));
}

// A sum rounds by at most half a unit in the last place, 2^-53 of it.
double bound_at(double now, double t) {
    const double at = now + t;
    return t == 0 ? at : at - 0x1p-50 * at;
}
double limit_at(double now, double t) {
    const double at = now + t;
    return t == 0 ? at : at + 0x1p-50 * (std::fabs(now) + std::fabs(t));
}

}  // namespace physics2d::paths
