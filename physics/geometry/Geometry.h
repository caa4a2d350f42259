// Everything of the geometry subsystem: vectors, box corners and Minkowski
// extents, the convex hull, polygon edges and contact shapes.
#pragma once

#include "physics/geometry/Vec.h"
