// Time of one update step on each benchmark scene, with the grid and with
// the all-pairs searches.
//
// A scene file holds the first update_objects request line of a 60-step run.
// One benchmark iteration is the whole run, each step's bodies feeding the
// next, with every step timed on its own. The time column is per run;
// median_step_us is the median over all timed steps of all runs, and
// mean_step_us their mean. The all-pairs run of the 1000-body pile takes
// minutes, so it is timed once. Beside the steps, one event search of a
// contact pass on each pile, half-way through its run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/Split.h"
#include "bridge/ValueRead.h"
#include "physics/simulation/Simulation.h"

namespace {

using bridge::bw_py_split;
using bridge::Fields;
using bridge::read_value;
using physics2d::Body;
using physics2d::StaticBody;

constexpr int steps_per_run = 60;

struct Scene {
    float dt = 0;
    float g = 0;
    std::vector<StaticBody> statics;
    std::vector<Body> bodies;
};

// The decoded arguments of the scene's request line; nothing on failure
// (reported on stderr).
std::optional<Scene> load_scene(const std::string& file) {
    std::ifstream in(std::string(BENCH_SCENE_DIR) + "/" + file, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) {
        std::fprintf(stderr, "%s: cannot read the scene\n", file.c_str());
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    const Fields f = bw_py_split(line);
    if (f.size() != 5 || f[0] != "update_objects") {
        std::fprintf(stderr, "%s: not an update_objects request of four arguments\n", file.c_str());
        return std::nullopt;
    }
    const auto dt = read_value<float>(f[1]);
    const auto g = read_value<float>(f[2]);
    auto statics = read_value<std::vector<StaticBody>>(f[3]);
    auto bodies = read_value<std::vector<Body>>(f[4]);
    if (!dt || !g || !statics || !bodies) {
        std::fprintf(stderr, "%s: an argument does not decode\n", file.c_str());
        return std::nullopt;
    }
    return Scene{*dt, *g, std::move(*statics), std::move(*bodies)};
}

using Update = std::vector<Body> (*)(float, float, const std::vector<StaticBody>&,
                                     const std::vector<Body>&);

void BM_update_list(benchmark::State& state, const std::string& file, Update update) {
    const std::optional<Scene> scene = load_scene(file);
    if (!scene) {
        state.SkipWithError("scene not loaded");
        return;
    }
    std::vector<double> step_seconds;
    for (auto _ : state) {
        std::vector<Body> bodies = scene->bodies;
        double run = 0;
        for (int step = 0; step < steps_per_run; ++step) {
            const auto start = std::chrono::steady_clock::now();
            bodies = update(scene->dt, scene->g, scene->statics, bodies);
            const auto stop = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(bodies.data());
            benchmark::ClobberMemory();
            const double s = std::chrono::duration<double>(stop - start).count();
            step_seconds.push_back(s);
            run += s;
        }
        state.SetIterationTime(run);
    }
    double total = 0;
    for (const double s : step_seconds) {
        total += s;
    }
    const auto mid = step_seconds.begin() + static_cast<std::ptrdiff_t>(step_seconds.size() / 2);
    std::nth_element(step_seconds.begin(), mid, step_seconds.end());
    state.counters["median_step_us"] = *mid * 1e6;
    state.counters["mean_step_us"] = total / static_cast<double>(step_seconds.size()) * 1e6;
    state.counters["bodies"] = static_cast<double>(scene->bodies.size());
}

// One event search of the contact passes (span same_time) on the scene as it
// stands after half its run, so that the bodies rest on each other, with
// nothing carried from a search before: what a search costs when every body
// has changed.
void BM_events(benchmark::State& state, const std::string& file, bool grid) {
    std::optional<Scene> scene = load_scene(file);
    if (!scene) {
        state.SkipWithError("scene not loaded");
        return;
    }
    for (int step = 0; step < steps_per_run / 2; ++step) {
        scene->bodies = physics2d::update_list(scene->dt, scene->g, scene->statics, scene->bodies);
    }
    std::vector<physics2d::Event> evs;
    for (auto _ : state) {
        if (grid) {
            physics2d::EventSearch search(scene->statics);
            search.events(physics2d::same_time, scene->bodies, evs);
        } else {
            physics2d::in_place::events_all_pairs(physics2d::same_time, scene->statics,
                                                  scene->bodies, evs);
        }
        benchmark::DoNotOptimize(evs.data());
    }
    state.counters["bodies"] = static_cast<double>(scene->bodies.size());
}

}  // namespace

int main(int argc, char** argv) {
    const struct {
        const char* name;
        Update update;
    } variants[] = {{"update_list", physics2d::update_list},
                    {"update_list_all_pairs", physics2d::update_list_all_pairs}};
    for (const char* file : {"pile-10.txt", "pile-100.txt", "pile-1000.txt", "mixed-100.txt"}) {
        for (const auto& v : variants) {
            auto* b = benchmark::RegisterBenchmark((std::string(v.name) + "/" + file).c_str(),
                                                   BM_update_list, std::string(file), v.update)
                          ->UseManualTime()
                          ->Unit(benchmark::kMillisecond);
            if (v.update == physics2d::update_list_all_pairs &&
                std::string(file) == "pile-1000.txt") {
                b->Iterations(1);
            }
        }
    }
    for (const char* file : {"pile-100.txt", "pile-1000.txt"}) {
        for (const bool grid : {true, false}) {
            benchmark::RegisterBenchmark(
                (std::string(grid ? "events" : "events_all_pairs") + "/" + file).c_str(), BM_events,
                std::string(file), grid)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
