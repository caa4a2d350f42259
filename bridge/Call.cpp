#include "bridge/Call.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "bridge/ArgDecode.h"
#include "bridge/ValueWrite.h"
#include "physics/collision/Collision.h"
#include "physics/simulation/Simulation.h"

namespace {

// Sized up front: the name may be as long as the line, and growing past it
// would double the memory it takes.
CallResult not_found(std::string_view name) {
    std::string message;
    message.reserve(name.size() + 21);
    message += "Function: ";
    message += name;
    message += " not found!";
    return CallResult::error(std::move(message));
}

CallResult wrong_count(std::string_view name, int expected, std::size_t got) {
    std::string message;
    message.reserve(name.size() + 64);
    message += name;
    message += " expects ";
    write_int(message, expected);
    message += " arguments, got ";
    write_int(message, static_cast<std::int64_t>(got));
    return CallResult::error(std::move(message));
}

// The message of the first argument, in index order, that failed to decode;
// taken rather than copied, as it may repeat a long field.
template <class... Args>
CallResult* first_failure(Args&... args) {
    for (CallResult* failure : {(args.ok() ? nullptr : &args.failure())...}) {
        if (failure != nullptr) {
            return failure;
        }
    }
    return nullptr;
}

}  // namespace

CallResult bw_py_call(StoredValueTable& table, const Fields& fields) {
    const std::string_view name = fields.front();
    const std::size_t count = fields.size() - 1;

    // Every argument is decoded, each in its own statement so in index order,
    // even after one has failed: a later stored reference still gets cached.
    if (name == "check_collision") {
        if (count != 3) {
            return wrong_count(name, 3, count);
        }
        auto limit = bw_py_arg_float(table, 0, fields[1]);
        auto stat = bw_py_arg_static_body(table, 1, fields[2]);
        auto body = bw_py_arg_body(table, 2, fields[3]);
        if (CallResult* failed = first_failure(limit, stat, body)) {
            return std::move(*failed);
        }
        const bool hit = physics2d::does_collide(limit.value(), stat.value(), body.value());
        return CallResult::success(hit ? "True" : "False");
    }
    if (name == "is_on_ground") {
        if (count != 4) {
            return wrong_count(name, 4, count);
        }
        auto probe = bw_py_arg_float(table, 0, fields[1]);
        auto statics = bw_py_arg_static_bodies(table, 1, fields[2]);
        auto bodies = bw_py_arg_bodies(table, 2, fields[3]);
        auto body = bw_py_arg_body(table, 3, fields[4]);
        if (CallResult* failed = first_failure(probe, statics, bodies, body)) {
            return std::move(*failed);
        }
        const auto ground =
            physics2d::is_on_ground(probe.value(), statics.value(), bodies.value(), body.value());
        if (!ground) {
            return CallResult::success("Nothing");
        }
        std::string text = "Just ";
        write_value(text, *ground);
        return CallResult::success(std::move(text));
    }
    if (name == "update_objects") {
        if (count != 4) {
            return wrong_count(name, 4, count);
        }
        auto dt = bw_py_arg_float(table, 0, fields[1]);
        auto g = bw_py_arg_float(table, 1, fields[2]);
        auto statics = bw_py_arg_static_bodies(table, 2, fields[3]);
        auto bodies = bw_py_arg_bodies(table, 3, fields[4]);
        if (CallResult* failed = first_failure(dt, g, statics, bodies)) {
            return std::move(*failed);
        }
        const std::vector<physics2d::Body> next =
            physics2d::update_list(dt.value(), g.value(), statics.value(), bodies.value());
        std::string text;
        // A body is written in about 40 to 80 characters; one reservation
        // spares the doublings of a long list.
        text.reserve(2 + next.size() * 64);
        write_value(text, next);
        return CallResult::success(std::move(text));
    }
    return not_found(name);
}
