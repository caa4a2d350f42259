// Properties rather than crashes. The first input byte picks the check:
//   0: a float (the next 4 bytes, any bit pattern) written in either
//      precedence context reads back to the same bits (a NaN as a NaN);
//   1: the rest of the input as a value text: whatever reads as one of the
//      five argument types, written and read again, gives the same value;
//   2: update_list on bodies built from the rest of the input keeps the
//      length of the list and every body's shape and material, bit for bit,
//      and gives exactly what the all-pairs reference search gives (lists
//      long enough for the broad phase's grid to be used); and that
//      depenetrating each body through the static index gives exactly what
//      depenetrating it from every static body in turn gives, on the static
//      bodies repeated over a lattice (enough of them for the index's grids);
//      and that the event search carried over a sequence of searches, with
//      the bodies resolved, flown and changed in between, gives the events
//      and the earliest event of a fresh all-pairs search every time.
// A broken property aborts with the values involved.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/ValueRead.h"
#include "bridge/ValueWrite.h"
#include "physics/simulation/Simulation.h"
#define TESTBITS_NO_GTEST
#include "tests/support/Bits.h"

using bridge::read_value;
using bridge::write_value;
using physics2d::Body;
using physics2d::BodyShape;
using physics2d::Box;
using physics2d::Circle;
using physics2d::Material;
using physics2d::RotatedBox;
using physics2d::StaticBody;
using physics2d::StaticShape;
using physics2d::Vec;

namespace {

[[noreturn]] void fail(const char* what, std::string_view a, std::string_view b = {}) {
    std::fprintf(stderr, "fuzz_props: %s\n  %.*s\n  %.*s\n", what,
                 static_cast<int>(std::min<std::size_t>(a.size(), 2000)), a.data(),
                 static_cast<int>(std::min<std::size_t>(b.size(), 2000)), b.data());
    std::abort();
}

using testbits::same;

// The worker never writes static bodies; their text is put together here
// from the writer's pieces, in the form the host writes them.
void write_static(std::string& out, const StaticBody& s) {
    out += '(';
    write_value(out, s.pos);
    out += ',';
    if (const auto* c = std::get_if<Circle>(&s.shape)) {
        out += "Left ";
        write_value(out, c->radius, 11);
    } else if (const auto* b = std::get_if<Box>(&s.shape)) {
        out += "Right (Left ";
        write_value(out, Vec{b->width, b->height});
        out += ')';
    } else {
        const RotatedBox& r = std::get<RotatedBox>(s.shape);
        out += "Right (Right (";
        write_value(out, r.width);
        out += ',';
        write_value(out, r.height);
        out += ',';
        write_value(out, r.angle);
        out += "))";
    }
    out += ',';
    write_value(out, s.material);
    out += ')';
}
void write_any(std::string& out, float x) { write_value(out, x); }
void write_any(std::string& out, const Body& b) { write_value(out, b); }
void write_any(std::string& out, const std::vector<Body>& bs) { write_value(out, bs); }
void write_any(std::string& out, const StaticBody& s) { write_static(out, s); }
void write_any(std::string& out, const std::vector<StaticBody>& ss) {
    out += '[';
    for (std::size_t i = 0; i < ss.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        write_static(out, ss[i]);
    }
    out += ']';
}

void check_float(float x) {
    for (int prec : {0, 11}) {
        const std::string text = write_value(x, prec);
        const std::optional<float> back = read_value<float>(text);
        if (!back || !same(*back, x)) {
            char bits[16];
            std::snprintf(bits, sizeof bits, "%08X", std::bit_cast<std::uint32_t>(x));
            fail("float does not read back to its bits", bits, text);
        }
    }
}

template <class T>
void check_text(std::string_view text) {
    const std::optional<T> first = read_value<T>(text);
    if (!first) {
        return;
    }
    std::string written;
    write_any(written, *first);
    const std::optional<T> second = read_value<T>(written);
    if (!second) {
        fail("written value does not read", text, written);
    }
    if (!same(*first, *second)) {
        fail("written value reads as another value", text, written);
    }
}

// Floats biased towards what makes bodies meet: small whole numbers and
// quarters, with the odd arbitrary bit pattern (NaN, infinities, subnormals).
float pick_float(FuzzedDataProvider& in) {
    const std::uint8_t kind = in.ConsumeIntegral<std::uint8_t>();
    if (kind < 200) {
        return static_cast<float>(static_cast<std::int8_t>(kind ^ 0x55)) * 0.25f;
    }
    return std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>());
}
// Sizes mostly from 0.25 to 4: dense piles of huge bodies make a step cost
// seconds under the sanitizers and starve the search.
float pick_size(FuzzedDataProvider& in) {
    const std::uint8_t kind = in.ConsumeIntegral<std::uint8_t>();
    if (kind < 224) {
        return 0.25f + static_cast<float>(kind % 16) * 0.25f;
    }
    return pick_float(in);
}
Vec pick_vec(FuzzedDataProvider& in) {
    const float x = pick_float(in);
    return Vec{x, pick_float(in)};
}
Material pick_material(FuzzedDataProvider& in) {
    const float f = pick_float(in);
    return Material{f, pick_float(in)};
}
Body pick_body(FuzzedDataProvider& in) {
    Body b{pick_vec(in), pick_vec(in), Circle{0.0f}, Material{}};
    if (in.ConsumeBool()) {
        b.shape = Circle{pick_size(in)};
    } else {
        const float w = pick_size(in);
        b.shape = Box{w, pick_size(in)};
    }
    b.material = pick_material(in);
    return b;
}
StaticBody pick_static(FuzzedDataProvider& in) {
    StaticBody s{pick_vec(in), Circle{0.0f}, Material{}};
    const float a = pick_size(in) * 4.0f;
    const float b = pick_size(in);
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            s.shape = Circle{b};
            break;
        case 1:
            s.shape = Box{a, b};
            break;
        default:
            s.shape = RotatedBox{a, b, pick_float(in) * 10.0f};
            break;
    }
    s.material = pick_material(in);
    return s;
}

void check_depenetration(const std::vector<StaticBody>& statics, const std::vector<Body>& bodies,
                         float spacing) {
    // Each static body again at the points of a 5 x 5 lattice (the first copy
    // where it was), so that near and far copies come before and after the
    // ones a body overlaps.
    std::vector<StaticBody> lattice;
    for (int k = 0; k < 25; ++k) {
        const float dx = spacing * static_cast<float>(k % 5);
        const int row = k / 5;  // whole rows
        const float dy = spacing * static_cast<float>(row);
        for (StaticBody s : statics) {
            s.pos = Vec{s.pos.x + dx, s.pos.y + dy};
            lattice.push_back(s);
        }
    }
    const physics2d::StaticIndex index(lattice);
    physics2d::IndexedDepenetration d(lattice, index);
    for (const Body& b : bodies) {
        const Body got = physics2d::depenetrate_all(d, b);
        if (!same(got, physics2d::depenetrate_all(lattice, b))) {
            std::string world;
            write_any(world, lattice);
            fail("indexed depenetration differs from every static body in turn", write_value(b),
                 world);
        }
    }
}

// The event search carried from search to search, on the grid whatever the
// count of bodies, against a fresh all-pairs search each time: the events and
// the earliest one, while the bodies are resolved, flown and changed.
void check_search(const std::vector<StaticBody>& statics, std::vector<Body> bodies,
                  FuzzedDataProvider& in) {
    physics2d::EventSearch search(statics, 0);
    std::vector<physics2d::Event> got;
    float left = 1.0f / 60.0f;
    for (int k = 0; k < 6 && !bodies.empty(); ++k) {
        const float span = in.ConsumeBool()   ? physics2d::same_time
                           : in.ConsumeBool() ? left
                                              : pick_float(in);
        const std::vector<physics2d::Event> want =
            physics2d::events_all_pairs(span, statics, bodies);
        std::string world;
        if (in.ConsumeBool()) {
            search.events(span, bodies, got);
            if (!same(got, want)) {
                write_any(world, statics);
                fail("the carried event search differs from the all-pairs search",
                     write_value(bodies), world);
            }
        } else {
            const std::optional<physics2d::Event> e = search.earliest(span, bodies, nullptr);
            if (!same(e, physics2d::earliest(want))) {
                write_any(world, statics);
                fail("the carried earliest event differs from the all-pairs one",
                     write_value(bodies), world);
            }
        }
        switch (in.ConsumeIntegralInRange<int>(0, 2)) {
            case 0:  // a contact pass
                for (const physics2d::Event& e : want) {
                    physics2d::in_place::resolve(e, bodies);
                }
                break;
            case 1: {  // the loop's flight to its earliest event
                const std::optional<physics2d::Event> e = physics2d::earliest(want);
                const float t = e ? physics2d::event_time(*e) : pick_float(in);
                for (Body& b : bodies) {
                    b = physics2d::move(t, b);
                }
                left = left - t;
                search.advanced(t, left);
                if (e) {
                    physics2d::in_place::resolve(*e, bodies);
                }
                break;
            }
            default: {  // one body changed at will
                const std::size_t i = in.ConsumeIntegralInRange<std::size_t>(0, bodies.size() - 1);
                bodies[i] = pick_body(in);
                break;
            }
        }
    }
}

void check_update(FuzzedDataProvider& in) {
    const float dt = in.ConsumeBool() ? 1.0f / 60.0f : pick_float(in);
    const float g = in.ConsumeBool() ? 9.81f : pick_float(in);
    std::vector<StaticBody> statics(in.ConsumeIntegralInRange<std::size_t>(0, 6));
    for (StaticBody& s : statics) {
        s = pick_static(in);
    }
    std::vector<Body> bodies(in.ConsumeIntegralInRange<std::size_t>(0, 32));
    for (Body& b : bodies) {
        b = pick_body(in);
    }

    const std::vector<Body> after = physics2d::update_list(dt, g, statics, bodies);
    if (after.size() != bodies.size()) {
        fail("update_list changed the length", write_value(bodies));
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (!same(after[i].shape, bodies[i].shape) ||
            !same(after[i].material, bodies[i].material)) {
            std::string world;
            write_any(world, statics);
            fail("update_list changed a shape or material", write_value(bodies), world);
        }
    }
    if (!same(after, physics2d::update_list_all_pairs(dt, g, statics, bodies))) {
        std::string world;
        write_any(world, statics);
        fail("update_list differs from the all-pairs search", write_value(bodies), world);
    }
    check_depenetration(statics, bodies, pick_float(in));
    check_search(statics, bodies, in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t mode = data[0] % 3;
    FuzzedDataProvider in(data + 1, size - 1);
    if (mode == 0) {
        check_float(std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>()));
    } else if (mode == 1) {
        const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
        check_text<float>(text);
        check_text<StaticBody>(text);
        check_text<Body>(text);
        check_text<std::vector<StaticBody>>(text);
        check_text<std::vector<Body>>(text);
    } else {
        check_update(in);
    }
    return 0;
}
