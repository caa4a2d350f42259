#include "bridge/Call.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "bridge/ArgDecode.h"
#include "bridge/ValueWrite.h"
#include "physics/collision/Collision.h"
#include "physics/simulation/Simulation.h"

namespace bridge {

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

// The arguments of one call, decoded one after another in index order, each
// ending (table change included) before the next starts. After the first
// failure, whose message is the reply, a literal is no longer read: its
// value could not change the reply, and reading one has no other effect.
// A reference still is, as looking it up caches its value.
class Arguments {
   public:
    Arguments(StoredValueTable& table, const Fields& fields) : table_(table), fields_(fields) {}

    template <class T>
    Decoded<T> next(Decoded<T> (&decode)(StoredValueTable&, int, std::string_view)) {
        const int index = next_index_++;
        const std::string_view field = fields_[static_cast<std::size_t>(index) + 1];
        if (failure_ && !is_reference(field)) {
            return Decoded<T>::failed(CallResult::error({}));  // never looked at
        }
        Decoded<T> argument = decode(table_, index, field);
        if (!argument.ok() && !failure_) {
            failure_ = std::move(argument.failure());
        }
        return argument;
    }

    // The message of the first argument that failed, taken rather than
    // copied, as it may repeat a long field.
    std::optional<CallResult>& failure() { return failure_; }

   private:
    StoredValueTable& table_;
    const Fields& fields_;
    int next_index_ = 0;
    std::optional<CallResult> failure_;
};

CallResult check_collision(StoredValueTable& table, const Fields& fields) {
    Arguments args(table, fields);
    const auto limit = args.next(bw_py_arg_float);
    const auto stat = args.next(bw_py_arg_static_body);
    const auto body = args.next(bw_py_arg_body);
    if (auto& failed = args.failure()) {
        return std::move(*failed);
    }
    const bool hit = physics2d::does_collide(limit.value(), stat.value(), body.value());
    return CallResult::success(hit ? "True" : "False");
}

CallResult is_on_ground(StoredValueTable& table, const Fields& fields, std::string& buffer) {
    Arguments args(table, fields);
    const auto probe = args.next(bw_py_arg_float);
    const auto statics = args.next(bw_py_arg_static_bodies);
    const auto bodies = args.next(bw_py_arg_bodies);
    const auto body = args.next(bw_py_arg_body);
    if (auto& failed = args.failure()) {
        return std::move(*failed);
    }
    const auto ground =
        physics2d::is_on_ground(probe.value(), statics.value(), bodies.value(), body.value());
    if (!ground) {
        return CallResult::success("Nothing");
    }
    const std::size_t start = buffer.size();
    buffer += "Just ";
    write_value(buffer, *ground);
    return CallResult::success(std::string_view(buffer).substr(start));
}

CallResult update_objects(StoredValueTable& table, const Fields& fields, std::string& buffer) {
    Arguments args(table, fields);
    const auto dt = args.next(bw_py_arg_float);
    const auto g = args.next(bw_py_arg_float);
    const auto statics = args.next(bw_py_arg_static_bodies);
    const auto bodies = args.next(bw_py_arg_bodies);
    if (auto& failed = args.failure()) {
        return std::move(*failed);
    }
    const std::vector<physics2d::Body> next =
        physics2d::update_list(dt.value(), g.value(), statics.value(), bodies.value());
    const std::size_t start = buffer.size();
    write_value(buffer, next);
    return CallResult::success(std::string_view(buffer).substr(start));
}

}  // namespace

CallResult bw_py_call(StoredValueTable& table, const Fields& fields, std::string& buffer) {
    const std::string_view name = fields.front();
    const std::size_t count = fields.size() - 1;
    if (name == "check_collision") {
        return count == 3 ? check_collision(table, fields) : wrong_count(name, 3, count);
    }
    if (name == "is_on_ground") {
        return count == 4 ? is_on_ground(table, fields, buffer) : wrong_count(name, 4, count);
    }
    if (name == "update_objects") {
        return count == 4 ? update_objects(table, fields, buffer) : wrong_count(name, 4, count);
    }
    return not_found(name);
}

}  // namespace bridge
