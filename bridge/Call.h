// Dispatch of a function call line to the physics.
#pragma once

#include "bridge/CallResult.h"
#include "bridge/Split.h"
#include "bridge/StoredValueTable.h"

// Answers the call whose name is fields[0] and whose arguments are the other
// fields: check_collision (limit, static body, body) gives "True" / "False",
// is_on_ground (probe distance, static bodies, bodies, body) "Nothing" or
// "Just (nx,ny,friction)", update_objects (time step, gravity, static bodies,
// bodies) the bodies one step later. Refusals are error results, checked in
// this order: unknown name ("Function: <name> not found!"), wrong count
// ("<name> expects N arguments, got M"), then the first argument in index
// order that fails to decode; every argument is decoded even after one has
// failed, so stored values referred to later still get cached. Writes
// nothing; its only effect on `table` is that caching. An error result may
// view the fields, so the line must outlive it. Throws only what the standard library throws (out
// of memory); the caller turns that into an error reply.
CallResult bw_py_call(StoredValueTable& table, const Fields& fields);
