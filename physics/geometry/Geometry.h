// Everything of the geometry subsystem: vectors, box corners and Minkowski
// extents, the convex hull, polygon edges and contact shapes.
#pragma once

#include "physics/geometry/ContactShape.h"
#include "physics/geometry/ConvexHull.h"
#include "physics/geometry/Corners.h"
#include "physics/geometry/Minkowski.h"
#include "physics/geometry/PolygonEdges.h"
#include "physics/geometry/Vec.h"
