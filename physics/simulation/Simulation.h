// Everything of the simulation subsystem: body operations, masses and
// collision responses, events, their resolution, depenetration, pairwise
// separation and the grid that spares its passes most pairs, and the update
// step.
#pragma once

#include "physics/collision/Collision.h"
#include "physics/simulation/BodyOps.h"
#include "physics/simulation/Depenetrate.h"
#include "physics/simulation/Event.h"
#include "physics/simulation/EventSearch.h"
#include "physics/simulation/Events.h"
#include "physics/simulation/HashGrid.h"
#include "physics/simulation/ListOps.h"
#include "physics/simulation/Mass.h"
#include "physics/simulation/MinPos.h"
#include "physics/simulation/Resolve.h"
#include "physics/simulation/Response.h"
#include "physics/simulation/Separation.h"
#include "physics/simulation/SeparationGrid.h"
#include "physics/simulation/StaticIndex.h"
#include "physics/simulation/UpdateStep.h"
