// Scene host figures: loading a scene of 200 objects with 3 components each, one frame with
// 1,000 components that implement OnFrame, and a Ref<T> check with dereference.

#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Testing/TempFolder.h"
#include "Host/Testing/VirtualLoop.h"

namespace {

// Each benchmark writes a scenes folder, builds a virtual loop and a host on it, and times only
// the body of its state loop. The load case depends on names: Register ties type and field names
// to these classes and WriteBenchScenes puts the same names in the JSON, so the two must change
// together. The other two cases create their Tickers in code and call neither Register nor
// LoadSceneNow.
class Mover : public Host::Component {
public:
    int steps = 0;
    float speed = 1;
};
class Label : public Host::Component {
public:
    std::string text;
    Host::Vector3 offset;
};
class Link : public Host::Component {
public:
    Host::Ref<Host::SceneObject> previous;
    Host::Ref<Mover> mover;
};
// Created by C++ type only, so it has no entry in Register.
class Ticker : public Host::Component {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

void Register() {
    auto& registry = Host::ComponentRegistry::Instance();
    registry.Register<Mover>("Bench.Mover")
        .Field("steps", &Mover::steps)
        .Field("speed", &Mover::speed);
    registry.Register<Label>("Bench.Label")
        .Field("text", &Label::text)
        .Field("offset", &Label::offset);
    registry.Register<Link>("Bench.Link")
        .Field("previous", &Link::previous)
        .Field("mover", &Link::mover);
}

// A scenes folder with "Bench": 200 objects, each with a Mover, a Label and a Link.
void WriteBenchScenes(const std::string& dir) {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 200; ++i) {
        const std::string name = "Object" + std::to_string(i);
        nlohmann::json link = {{"mover", name}};
        // Object0 has no predecessor and leaves the field out; Object5 gets previous "Object4" and
        // mover "Object5", its own name.
        if (i > 0) link["previous"] = "Object" + std::to_string(i - 1);
        objects.push_back({{"name", name},
                           {"position", {i, 0, 0}},
                           {"components",
                            {{{"type", "Bench.Mover"}, {"fields", {{"steps", i}, {"speed", 0.5}}}},
                             {{"type", "Bench.Label"},
                              {"fields", {{"text", "label " + name}, {"offset", {1, 2, 3}}}}},
                             {{"type", "Bench.Link"}, {"fields", link}}}}});
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // host reads it.
    std::ofstream(dir + "/Bench.json") << nlohmann::json{{"objects", objects}}.dump();
    std::ofstream(dir + "/scenes.json") << R"({"scenes": ["Bench"]})";
}

void BM_LoadScene200Objects3Components(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count, so
    // the same names get registered repeatedly.
    Register();
    const Host::Testing::TempFolder dir("blockfall-bench");
    WriteBenchScenes(dir.Path());
    {
        Host::Testing::VirtualLoop loop;
        Host::SceneHost host(loop, {dir.Path()});
        for (auto _ : state) {
            // The host is reused, so every iteration after the first loads over an already loaded
            // scene.
            host.LoadSceneNow("Bench");
            benchmark::DoNotOptimize(host.Objects().size());
        }
    }
}
BENCHMARK(BM_LoadScene200Objects3Components)->Unit(benchmark::kMillisecond);

void BM_Frame1000OnFrameComponents(benchmark::State& state) {
    const Host::Testing::TempFolder dir("blockfall-bench");
    WriteBenchScenes(dir.Path());
    {
        Host::Testing::VirtualLoop loop;
        Host::SceneHost host(loop, {dir.Path()});
        for (int i = 0; i < 1000; ++i) host.CreateObject("Ticker")->AddComponent<Ticker>();
        // Untimed, to keep start work out of the figures.
        loop.Step();  // scene start
        // One iteration is a whole loop step: 50 us would mean at most 50 ns per component.
        for (auto _ : state) loop.Step();
    }
}
BENCHMARK(BM_Frame1000OnFrameComponents)->Unit(benchmark::kMicrosecond);

void BM_RefCheckAndDereference(benchmark::State& state) {
    const Host::Testing::TempFolder dir("blockfall-bench");
    WriteBenchScenes(dir.Path());
    {
        Host::Testing::VirtualLoop loop;
        Host::SceneHost host(loop, {dir.Path()});
        Host::Ref<Ticker> ref = host.CreateObject("Ticker")->AddComponent<Ticker>();
        long sum = 0;
        for (auto _ : state) {
            // Makes the compiler assume ref may have changed, so the check cannot be hoisted out
            // of the loop.
            benchmark::DoNotOptimize(ref);
            // The loop is never stepped here, so frames stays 0; the 1 makes sum grow anyway.
            if (ref) sum += ref->frames + 1;
            benchmark::DoNotOptimize(sum);
        }
    }
}
BENCHMARK(BM_RefCheckAndDereference);

}  // namespace

BENCHMARK_MAIN();
