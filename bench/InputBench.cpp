// Cost of player input from SDL to the game: one key press and its release, SDL event to the
// input manager's hard-drop handler (translation, the input system's update, the action's phases,
// the manager's silenced log line), and a storm of 1,000 finger moves in one frame, SDL events
// to the touch component's per-move work through the touch-gesture package. Each against a peer
// in the same run: the same number of handler calls through a std::vector<std::function> loop.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "Host/Backends/SdlCommon/SdlInput.h"
#include "Host/Graphics/Camera.h"
#include "Host/Input/InputSystem.h"
#include "Host/Input/TouchGestures.h"
#include "Host/Log/HostLog.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Testing/VirtualLoop.h"
#include "Scripts/Inputs/InputManager.h"
#include "Scripts/Inputs/InputTypes.h"
#include "Scripts/Inputs/TouchInputManager.h"
#include "SilentLog.h"

namespace {

using bench::SilentLog;

struct Program {
    explicit Program(const char* scene)
        : host(loop, {BLOCKFALL_BENCH_INPUT_SCENES_DIR, {540, 960}}) {
        Inputs::RegisterComponentTypes();
        Host::RegisterCameraType();
        host.LoadSceneNow(scene);
        loop.Step();
    }
    // Hands `e` to the input system the window backend's way.
    void Feed(const SDL_Event& e) {
        events.clear();
        sdl.Translate(e, {540, 960}, {1, 1}, events);
        for (auto& d : events) input.QueueEvent(std::move(d));
    }

    SilentLog silence;
    Host::Testing::VirtualLoop loop;
    Host::SceneHost host;
    Host::Input::InputSystem input{loop};
    Host::Input::TouchGestureSystem gestures{loop};
    Host::Backends::SdlInput sdl{false};
    std::vector<Host::Input::DeviceEvent> events;
};

void BM_KeyPressAndReleaseToHandler(benchmark::State& state) {
    Program p("Keys");
    auto manager = Inputs::InputManager::Instance();
    long handled = 0;
    manager->OnHardDropEvent += [&] { ++handled; };
    manager->SetPlayerEnable(true);
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.scancode = SDL_SCANCODE_SPACE;
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    for (auto _ : state) {
        p.Feed(down);
        p.input.Update();
        p.Feed(up);
        p.input.Update();
    }
    if (handled != static_cast<long>(state.iterations())) state.SkipWithError("a press was lost");
}
BENCHMARK(BM_KeyPressAndReleaseToHandler);

// Peer: two calls through a list of handlers, one of which counts.
void BM_PeerTwoHandlerCalls(benchmark::State& state) {
    long handled = 0;
    std::vector<std::function<void(int)>> handlers{[&](int v) { handled += v; }};
    for (auto _ : state) {
        for (int v : {1, 0}) {
            for (auto& h : handlers) h(v);
        }
        benchmark::DoNotOptimize(handled);
    }
}
BENCHMARK(BM_PeerTwoHandlerCalls);

void BM_ThousandFingerMovesInAFrame(benchmark::State& state) {
    Program p("Board");
    auto touch = p.host.FindFirstActive<Inputs::TouchInputManager>();
    long raised = 0;
    touch->OnDropEvent += [&](int n) { raised += n; };
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 1;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.2f;
    p.Feed(finger);
    p.loop.Step();
    finger.type = SDL_FINGERMOTION;
    float y = 0.2f;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            y += 0.0001f;  // a slow pull down: a drop every 0.8 units or so
            if (y > 0.8f) y = 0.2f;
            finger.tfinger.y = y;
            p.Feed(finger);
        }
        p.input.Update();
        p.gestures.Dispatch();
    }
    benchmark::DoNotOptimize(raised);
}
BENCHMARK(BM_ThousandFingerMovesInAFrame)->Unit(benchmark::kMicrosecond);

// Peer: 1,000 calls through a list of handlers that each do a little vector arithmetic.
void BM_PeerThousandHandlerCalls(benchmark::State& state) {
    Host::Vector3 sum{};
    std::vector<std::function<void(Host::Vector3)>> handlers{
        [&](Host::Vector3 v) { sum = sum + v; }};
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            for (auto& h : handlers) h({0.001f * static_cast<float>(i), 1, 0});
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PeerThousandHandlerCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
