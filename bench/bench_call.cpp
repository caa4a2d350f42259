// Whole update_objects calls in process, and their reading and writing alone,
// over the 60 steps of each benchmark scene. Beside bench/host_steps.py (the
// same steps through pipes) and bench_update (update_list alone) this splits
// a step's time into reading, physics, writing and the pipe.
//
// The 60 request lines of a scene (each step's bodies are the previous reply)
// are made once, before timing. One benchmark iteration is the whole run with
// every step timed on its own; median_step_us is the median over all timed
// steps of all runs, mean_step_us their mean, as bench_update reports them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bridge/ArgDecode.h"
#include "bridge/Call.h"
#include "bridge/Split.h"
#include "bridge/ValueWrite.h"

namespace {

using bridge::bw_py_arg_bodies;
using bridge::bw_py_arg_float;
using bridge::bw_py_arg_static_bodies;
using bridge::bw_py_call;
using bridge::bw_py_split;
using bridge::CallResult;
using bridge::Fields;
using bridge::StoredValueTable;

constexpr std::size_t steps_per_run = 60;

struct SceneRun {
    std::vector<std::string> lines;                     // the request of each step
    std::vector<std::vector<physics2d::Body>> results;  // the bodies each step returns
};

const SceneRun& scene_run(const std::string& name) {
    static std::vector<std::pair<std::string, SceneRun>> made;
    for (const auto& [n, run] : made) {
        if (n == name) {
            return run;
        }
    }
    std::ifstream in(std::string(BENCH_SCENE_DIR) + "/" + name + ".txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string line = text.str();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    const std::string head = line.substr(0, line.rfind('\x1f') + 1);

    SceneRun run;
    StoredValueTable table;
    std::string buffer;
    for (std::size_t i = 0; i < steps_per_run; ++i) {
        buffer.clear();
        const CallResult r = bw_py_call(table, bw_py_split(line), buffer);
        if (r.is_error) {
            throw std::runtime_error(name + ": " + r.whole());
        }
        run.lines.push_back(line);
        run.results.push_back(bw_py_arg_bodies(table, 0, r.text).value());
        line = head + std::string(r.text);
    }
    made.emplace_back(name, std::move(run));
    return made.back().second;
}

// Runs `step(i)` for the 60 steps per iteration, timing each.
template <class Step>
void timed_steps(benchmark::State& state, Step step) {
    std::vector<double> seconds;
    for (auto _ : state) {
        double run = 0;
        for (std::size_t i = 0; i < steps_per_run; ++i) {
            const auto start = std::chrono::steady_clock::now();
            step(i);
            const auto stop = std::chrono::steady_clock::now();
            benchmark::ClobberMemory();
            seconds.push_back(std::chrono::duration<double>(stop - start).count());
            run += seconds.back();
        }
        state.SetIterationTime(run);
    }
    double total = 0;
    for (const double s : seconds) {
        total += s;
    }
    const auto mid = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    std::nth_element(seconds.begin(), mid, seconds.end());
    state.counters["median_step_us"] = *mid * 1e6;
    state.counters["mean_step_us"] = total / static_cast<double>(seconds.size()) * 1e6;
}

// The whole call: split, decode the four arguments, update_list, write, into
// one buffer kept from step to step as the worker keeps its reply's.
void BM_call(benchmark::State& state, const std::string& scene) {
    const SceneRun& run = scene_run(scene);
    StoredValueTable table;
    std::string buffer;
    timed_steps(state, [&](std::size_t i) {
        buffer.clear();
        const CallResult r = bw_py_call(table, bw_py_split(run.lines[i]), buffer);
        benchmark::DoNotOptimize(r.text.data());
    });
}

// Splitting the line and decoding its four argument fields.
void BM_read(benchmark::State& state, const std::string& scene) {
    const SceneRun& run = scene_run(scene);
    StoredValueTable table;
    timed_steps(state, [&](std::size_t i) {
        const Fields f = bw_py_split(run.lines[i]);
        const auto dt = bw_py_arg_float(table, 0, f[1]);
        const auto g = bw_py_arg_float(table, 1, f[2]);
        const auto statics = bw_py_arg_static_bodies(table, 2, f[3]);
        const auto bodies = bw_py_arg_bodies(table, 3, f[4]);
        benchmark::DoNotOptimize(dt.value());
        benchmark::DoNotOptimize(g.value());
        benchmark::DoNotOptimize(statics.value().data());
        benchmark::DoNotOptimize(bodies.value().data());
    });
}

// Writing each step's result text as the call writes it.
void BM_write(benchmark::State& state, const std::string& scene) {
    const SceneRun& run = scene_run(scene);
    std::string text;
    timed_steps(state, [&](std::size_t i) {
        text.clear();
        bridge::write_value(text, run.results[i]);
        benchmark::DoNotOptimize(text.data());
    });
}

}  // namespace

int main(int argc, char** argv) {
    using Bench = void (*)(benchmark::State&, const std::string&);
    const std::pair<const char*, Bench> kinds[] = {
        {"call/", BM_call}, {"read/", BM_read}, {"write/", BM_write}};
    for (const char* scene : {"pile-10", "pile-100", "mixed-100", "pile-1000"}) {
        for (const auto& [kind, fn] : kinds) {
            benchmark::RegisterBenchmark((kind + std::string(scene)).c_str(), fn,
                                         std::string(scene))
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
