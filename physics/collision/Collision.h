// Everything of the collision subsystem: swept tests and push-outs of a moving
// point against the grown obstacle shapes, and the queries built on them; and
// the geometry below it. A source includes the headers it uses instead.
#pragma once

#include "physics/collision/BodyGroundCandidates.h"
#include "physics/collision/Ground.h"
#include "physics/collision/PushOut.h"
#include "physics/collision/PushOutPoly.h"
#include "physics/collision/PushOutRRect.h"
#include "physics/collision/Queries.h"
#include "physics/collision/Reach.h"
#include "physics/collision/Slab.h"
#include "physics/collision/Sweep.h"
#include "physics/collision/SweepCircle.h"
#include "physics/collision/SweepPair.h"
#include "physics/collision/SweepPoly.h"
#include "physics/collision/SweepRRect.h"
#include "physics/geometry/Geometry.h"
