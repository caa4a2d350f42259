// Dispatch of a function call line to the physics.
#pragma once

#include <string>

#include "bridge/CallResult.h"
#include "bridge/Split.h"
#include "bridge/StoredValueTable.h"

namespace bridge {

// Answers the call whose name is fields[0] and whose arguments are the other
// fields: check_collision (limit, static body, body) gives "True" / "False",
// is_on_ground (probe distance, static bodies, bodies, body) "Nothing" or
// "Just (nx,ny,friction)", update_objects (time step, gravity, static bodies,
// bodies) the bodies one step later. A result text that is not a fixed one
// is appended to `buffer`, and the result views it there.
// Refusals are error results, checked in this order: unknown name
// ("Function: <name> not found!"), wrong count ("<name> expects N arguments,
// got M"), then the first argument in index order that fails to decode.
// Writes nothing; its only effect on `table` is the caching of decoded
// stored values, done for every reference even after an earlier argument
// has failed (a literal after a failed argument is not read: it could not
// change the reply). An error result may view the fields, so the line must outlive
// it. Throws only what the standard library throws (out of memory); the
// caller turns that into an error reply.
CallResult bw_py_call(StoredValueTable& table, const Fields& fields, std::string& buffer);

}  // namespace bridge
