// Everything of the collision subsystem: swept tests and push-outs of a moving
// point against the grown obstacle shapes, and the queries built on them.
#pragma once

#include "physics/collision/Slab.h"
#include "physics/collision/SweepCircle.h"
#include "physics/collision/PushOutRRect.h"
#include "physics/collision/SweepRRect.h"
#include "physics/collision/PushOutPoly.h"
#include "physics/collision/SweepPoly.h"
