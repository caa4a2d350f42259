// Edges with outward normals of a convex polygon.
#pragma once

#include <span>
#include <vector>

#include "physics/Physics2D.h"

namespace physics2d {

// One edge per vertex, in vertex order: the edge from ps[i] to ps[i + 1] (the
// last back to the first) as (ps[i], outward unit normal). The normal is
// (dy, -dx) normalised and flipped when it points towards the vertex average,
// so either winding works. A zero-length edge gets (0, -1), or (0, 1) when
// flipped. NaN or infinite coordinates give NaN normals wherever the
// arithmetic does (a lone infinite vertex has a NaN edge). [] gives [].
std::vector<Edge> polygon_edges(const std::vector<Vec>& ps);

namespace detail {
std::vector<Edge> polygon_edges(std::span<const Vec> ps);
// polygon_edges without allocation: writes the ps.size() edges to out.
void polygon_edges_into(std::span<const Vec> ps, Edge* out);
}  // namespace detail

}  // namespace physics2d
