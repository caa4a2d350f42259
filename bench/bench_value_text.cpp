// Reading and writing a list of 1,000 bodies, and reading a list of 100,000
// static tiles, beside the bare float conversions (std::from_chars and
// std::to_chars) of the same 7,000 floats of the bodies. The text handling
// should cost little more than the conversions it must do.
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

using physics2d::Body;
using physics2d::StaticBody;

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

// The static list of the level scene (scenes/make_scenes.py, level()): 2,000
// columns of 50 unit tiles whose tops step in terraces, about 4.4 MB.
const std::string& level_statics() {
    static const std::string text = [] {
        std::string out = "[";
        char tile[96];
        for (int tx = 0; tx < 2000; ++tx) {
            const int top = 10 - (tx / 25) % 4;
            for (int ty = 0; ty < 50; ++ty) {
                const int n =
                    std::snprintf(tile, sizeof tile, "%s((%.1f,%.1f),Right (Left (1,1)),(0.6,0.2))",
                                  out.size() > 1 ? "," : "", tx - 1000 + 0.5, top + ty + 0.5);
                out.append(tile, static_cast<std::size_t>(n));
            }
        }
        out += ']';
        return out;
    }();
    return text;
}

std::vector<Body> bodies_of(const std::string& text) {
    return bridge::read_value<std::vector<Body>>(text).value();
}

std::vector<float> scene_floats() {
    std::vector<float> floats;
    for (const Body& b : bodies_of(scene_bodies())) {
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
    std::string out;
    for (auto _ : state) {
        const auto bodies = bridge::read_value<std::vector<Body>>(text);
        out.clear();
        bridge::write_value(out, *bodies);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ReadAndWriteBodies)->Unit(benchmark::kMicrosecond);

void BM_ReadBodies(benchmark::State& state) {
    const std::string& text = scene_bodies();
    for (auto _ : state) {
        auto bodies = bridge::read_value<std::vector<Body>>(text);
        benchmark::DoNotOptimize(bodies->data());
    }
}
BENCHMARK(BM_ReadBodies)->Unit(benchmark::kMicrosecond);

// Into one buffer kept from run to run, as the worker keeps its reply's.
void BM_WriteBodies(benchmark::State& state) {
    const std::vector<Body> bodies = bodies_of(scene_bodies());
    std::string out;
    for (auto _ : state) {
        out.clear();
        bridge::write_value(out, bodies);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_WriteBodies)->Unit(benchmark::kMicrosecond);

void BM_ReadStaticTiles(benchmark::State& state) {
    const std::string& text = level_statics();
    for (auto _ : state) {
        auto statics = bridge::read_value<std::vector<StaticBody>>(text);
        benchmark::DoNotOptimize(statics->data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadStaticTiles)->Unit(benchmark::kMillisecond);

// std::to_chars of every float and std::from_chars of its shortest text.
void BM_BareConversions(benchmark::State& state) {
    const std::vector<float> floats = scene_floats();
    std::vector<std::string> texts;
    for (float f : floats) {
        char buf[32];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
        texts.emplace_back(buf, end);
    }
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
