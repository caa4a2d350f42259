// Reading and writing a list of 1,000 bodies, beside the bare float
// conversions (std::from_chars and std::to_chars) of the same 8,000 floats.
// The text handling should cost at most three times the bare conversions.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/ValueRead.h"
#include "bridge/ValueWrite.h"

namespace {

// The body list of the 1,000-body scene: the last field of its request line.
const std::string& scene_bodies() {
    static const std::string text = [] {
        std::ifstream in(BENCH_SCENE_DIR "/pile-1000.txt", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::string line = all.str();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        const std::size_t sep = line.rfind('\x1F');
        if (sep == std::string::npos) {
            std::fprintf(stderr, "cannot read the scene\n");
            std::exit(1);
        }
        return line.substr(sep + 1);
    }();
    return text;
}

std::vector<float> scene_floats() {
    std::vector<float> floats;
    const std::vector<physics2d::Body> bodies = read_bodies(scene_bodies()).value();
    for (const physics2d::Body& b : bodies) {
        floats.insert(floats.end(), {b.pos.x, b.pos.y, b.vel.x, b.vel.y});
        if (const auto* c = std::get_if<physics2d::Circle>(&b.shape)) {
            floats.push_back(c->radius);
        } else {
            const auto& box = std::get<physics2d::Box>(b.shape);
            floats.insert(floats.end(), {box.width, box.height});
        }
        floats.insert(floats.end(), {b.material.friction, b.material.bounce});
    }
    return floats;
}

void BM_ReadAndWriteBodies(benchmark::State& state) {
    const std::string& text = scene_bodies();
    for (auto _ : state) {
        std::optional<std::vector<physics2d::Body>> bodies = read_bodies(text);
        std::string out = write_value(*bodies);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ReadAndWriteBodies)->Unit(benchmark::kMicrosecond);

void BM_ReadBodies(benchmark::State& state) {
    const std::string& text = scene_bodies();
    for (auto _ : state) {
        auto bodies = read_bodies(text);
        benchmark::DoNotOptimize(bodies->data());
    }
}
BENCHMARK(BM_ReadBodies)->Unit(benchmark::kMicrosecond);

void BM_WriteBodies(benchmark::State& state) {
    const std::vector<physics2d::Body> bodies = read_bodies(scene_bodies()).value();
    for (auto _ : state) {
        std::string out = write_value(bodies);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_WriteBodies)->Unit(benchmark::kMicrosecond);

// std::to_chars of every float and std::from_chars of its shortest text.
void BM_BareConversions(benchmark::State& state) {
    const std::vector<float> floats = scene_floats();
    std::vector<std::string> texts;
    for (float f : floats) {
        char buf[32];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
        texts.emplace_back(buf, end);
    }
    state.counters["floats"] = static_cast<double>(floats.size());
    for (auto _ : state) {
        char buf[32];
        for (std::size_t i = 0; i < floats.size(); ++i) {
            const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, floats[i]);
            benchmark::DoNotOptimize(end);
            float back;
            std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), back);
            benchmark::DoNotOptimize(back);
        }
    }
}
BENCHMARK(BM_BareConversions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
