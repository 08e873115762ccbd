// Cold start of the game's first screen, headless at 1080 x 1920: from nothing (no backend, no
// loop, no scene host) to the first drawn frame of the privacy-consent scene, with its consent
// text laid out and drawn. Peer, in the same run: the same start on a scene with a camera only,
// the engine's own start-up cost. The figure to read is GateColdStart / EmptyColdStart and the
// absolute time of GateColdStart (a budget of 300 ms).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "App/ComponentTypes.h"
#include "Host/Files/Settings.h"
#include "Host/Log/HostLog.h"
#include "Host/Testing/HeadlessScene.h"
#include "SilentLog.h"

namespace {

namespace fs = std::filesystem;

using bench::SilentLog;

std::string EmptyScenes() {
    static const std::string dir = [] {
        const fs::path scenes = fs::temp_directory_path() / "blockfall-bench-gate" / "Scenes";
        fs::create_directories(scenes);
        std::ofstream(scenes / "Empty.json")
            << R"({"objects": [{"name": "Camera", "components": [{"type": "Host.Camera"}]}]})";
        std::ofstream(scenes / "scenes.json") << R"({"scenes": ["Empty"]})";
        return scenes.string();
    }();
    return dir;
}

void ColdStart(benchmark::State& state, const std::string& scenesDir, const std::string& scene) {
    AppMain::RegisterComponentTypes();
    Host::Settings::Open("");
    SilentLog silent;
    for (auto _ : state) {
        auto game =
            std::make_unique<Host::Testing::HeadlessScene>(scenesDir, Host::Vector2Int{1080, 1920});
        game->host.LoadSceneNow(scene);
        game->Step();
        benchmark::DoNotOptimize(game.get());
        // The program's end is not part of its start.
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}

void GateColdStart(benchmark::State& state) {
    ColdStart(state, BLOCKFALL_BENCH_GATE_SCENES_DIR, "Privacy");
}
void EmptyColdStart(benchmark::State& state) {
    ColdStart(state, EmptyScenes(), "Empty");
}

BENCHMARK(EmptyColdStart)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(GateColdStart)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
