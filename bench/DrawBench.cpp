// What a frame costs to draw, against bare SDL programs in the same run. bench/drawing builds
// this in Release, starts a virtual X display (Xvfb) for the window figures and prints them.
//
// Game*: the scripted first minute of the game (bench/game-script.txt) on the shipped scene at
// 1080 x 1920, one frame of 1/60 s game time at a time; each frame's work (loop, update,
// drawing, present) timed on the wall clock. Headless: the headless backend. Window: the window
// backend on SDL's software renderer, in an X11 window (Xvfb's, under bench/drawing).
// Reference*: bench/ReferenceGame (the game's pictures drawn the way the game drew them before:
// 64-pixel blocks stretched and blended, RGBA32) for ten seconds of frames, on an RGBA32
// software surface (Headless) or in a window on the software renderer (Window).
// PrivacyStill*: the privacy screen standing still (after its first frames), per frame; peer:
// BareClearPresent*, a clear and a present of the same surface (the headless backend's pixel
// format) or window.
//
// Every figure is taken five times (repetitions); the summary at the end prints the medians, the
// ratios of the medians and the targets. Window figures are skipped without a display.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/ComponentTypes.h"
#include "Host/Backends/Headless/HeadlessBackend.h"
#include "Host/Backends/Sdl/SdlBackend.h"
#include "Host/Core/Errors.h"
#include "Host/Files/Settings.h"
#include "Host/Graphics/DrawSystem.h"
#include "Host/Input/InputSystem.h"
#include "Host/Input/TouchGestures.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/ScriptedPlay.h"
#include "Host/Testing/TempFolder.h"
#include "Host/Testing/VirtualLoop.h"
#include "Host/Ui/EventSystem.h"
#include "ReferenceGame.h"
#include "Scripts/Scenes/Games/GameView.h"
#include "Scripts/Scenes/Games/Tests/GameScreen.h"
#include "Scripts/Utils/PolyominoUtil.h"
#include "SilentLog.h"

namespace {

constexpr Host::Vector2Int kScreen{1080, 1920};
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kPlaySeconds = 60;
constexpr int kStillFrames = 300;
constexpr int kRepetitions = 5;

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

// Every repetition's figures by name, for the summary.
std::map<std::string, std::vector<double>>& Figures() {
    static std::map<std::string, std::vector<double>> figures;
    return figures;
}

void Report(benchmark::State& state, const std::string& name, const std::vector<double>& ms) {
    const double p50 = Percentile(ms, 0.50);
    const double p99 = Percentile(ms, 0.99);
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["frames"] = static_cast<double>(ms.size());
    Figures()[name + ".p50"].push_back(p50);
    Figures()[name + ".p99"].push_back(p99);
}

std::optional<double> Median(const std::string& figure) {
    auto it = Figures().find(figure);
    if (it == Figures().end() || it->second.empty()) return std::nullopt;
    return Percentile(it->second, 0.5);
}

// The script's events of its first minute.
const Host::Testing::ScriptedPlay& Script() {
    static const auto script = [] {
        auto events =
            Host::Testing::ScriptedPlay::Load(BLOCKFALL_BENCH_DIR "/game-script.txt").Events();
        std::erase_if(events, [](const auto& e) { return e.time > kPlaySeconds; });
        return Host::Testing::ScriptedPlay(std::move(events));
    }();
    return script;
}

void Dispatch(const Host::Ref<Scenes::Games::GameView>& view,
              const Host::Testing::ScriptEvent& event) {
    const int value = event.values.empty() ? 1 : static_cast<int>(event.values[0]);
    if (event.control == "move")
        view->OnTransform({value, 0});
    else if (event.control == "rotate")
        view->OnTransform({0, value});
    else if (event.control == "drop")
        view->OnDrop(value);
    else if (event.control == "hardDrop")
        view->OnHardDrop();
    else if (event.control == "shift")
        view->OnShift(value);
}

// The frame times of a play: every frame's, and those of the frames that were drawn (the rest
// were like the frame before and kept).
struct PlayTimes {
    std::vector<double> all;
    std::vector<double> drawn;
};

// Plays the first minute of the script on `loop`, timing every frame.
PlayTimes PlayFirstMinute(Host::Testing::VirtualLoop& loop, const Host::DrawSystem& draw,
                          const std::function<Host::Ref<Scenes::Games::GameView>()>& view) {
    PlayTimes times;
    times.all.reserve(static_cast<std::size_t>(kPlaySeconds / kFrameSeconds) + 2);
    times.drawn.reserve(times.all.capacity());
    auto last = Clock::now();
    Script().Play(
        loop, kPlaySeconds, kFrameSeconds,
        [&](const Host::Testing::ScriptEvent& e) { Dispatch(view(), e); },
        [&] {
            const auto now = Clock::now();
            times.all.push_back(Millis(now - last));
            if (draw.LastFrameDrawn()) times.drawn.push_back(times.all.back());
            last = Clock::now();
        });
    return times;
}

void Report(benchmark::State& state, const std::string& name, const PlayTimes& times) {
    Report(state, name, times.all);
    Figures()[name + "Drawn.p50"].push_back(Percentile(times.drawn, 0.5));
    Figures()[name + "Drawn.p99"].push_back(Percentile(times.drawn, 0.99));
    state.counters["drawn"] = static_cast<double>(times.drawn.size());
}

// The game's program in a window: the window backend and the frame loop as the game wires them.
struct WindowProgram {
    WindowProgram(const std::string& scenesDir, Host::Vector2Int size)
        : backend(size), host(loop, Host::SceneHostOptions{scenesDir, backend.Size()}) {
        pump = loop.AddHandler(Host::LoopPhase::Input, [this] { backend.PumpEvents(host); });
        input = std::make_unique<Host::Input::InputSystem>(loop);
        events = std::make_unique<Host::Ui::EventSystem>(loop, host);
        gestures = std::make_unique<Host::Input::TouchGestureSystem>(loop);
        draw =
            std::make_unique<Host::DrawSystem>(loop, host, [this] { return &backend.Renderer(); });
        present = loop.AddHandler(Host::LoopPhase::EndOfFrame, [this] { backend.Present(); });
    }
    ~WindowProgram() {
        draw.reset();
        gestures.reset();
        events.reset();
        input.reset();
        loop.RemoveHandler(pump);
        loop.RemoveHandler(present);
    }
    Host::Ref<Host::SceneObject> Find(const std::string& name) const {
        for (const auto& o : host.Objects())
            if (o->Name() == name) return o;
        return nullptr;
    }

    Host::Backends::SdlBackend backend;
    Host::Testing::VirtualLoop loop;
    Host::SceneHost host;
    Host::Loop::HandlerId pump{};
    Host::Loop::HandlerId present{};
    std::unique_ptr<Host::Input::InputSystem> input;
    std::unique_ptr<Host::Ui::EventSystem> events;
    std::unique_ptr<Host::Input::TouchGestureSystem> gestures;
    std::unique_ptr<Host::DrawSystem> draw;
};

bool HasDisplay() {
    static const bool display = [] {
        if (!SDL_getenv("DISPLAY")) return false;
        try {
            Host::Backends::SdlBackend probe({64, 64});
            return true;
        } catch (const Host::Exception&) {
            return false;
        }
    }();
    return display;
}

void StartGame(const std::string& folder) {
    Host::Settings::Open(folder);
    Utils::PolyominoUtil::Seed(7);
    Utils::PolyominoUtil::ResetBag();
}

void GameHeadless(benchmark::State& state) {
    bench::SilentLog silent;
    for (auto _ : state) {
        Host::Testing::TempFolder data("blockfall-draw-bench");
        Scenes::Games::Testing::GameScreen game(data.Path(), kScreen, 7);
        Report(state, "GameHeadless", PlayFirstMinute(game.headless.loop, game.headless.draw, [&] {
                   return game.View();
               }));
        Host::Settings::Open("");
    }
}

void GameWindow(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    bench::SilentLog silent;
    AppMain::RegisterComponentTypes();
    for (auto _ : state) {
        Host::Testing::TempFolder data("blockfall-draw-bench");
        StartGame(data.Path());
        WindowProgram program(BLOCKFALL_BENCH_GAME_SCENES_DIR, kScreen);
        program.host.LoadSceneNow("Game");
        program.loop.Step(kFrameSeconds);
        // Looked up for every event: a new game loads the scene again.
        const auto view = [&] {
            return program.Find("GameView")->GetComponent<Scenes::Games::GameView>();
        };
        Report(state, "GameWindow", PlayFirstMinute(program.loop, *program.draw, view));
        Host::Settings::Open("");
    }
}

// Every frame of the reference costs the same: ten seconds of them give steady figures.
constexpr int kReferenceFrames = 600;

void TimeReference(benchmark::State& state, const std::string& name, SDL_Renderer* renderer,
                   Host::Vector2Int size) {
    bench::ReferenceGame reference(renderer, size.x, size.y);
    for (auto _ : state) {
        std::vector<double> ms;
        for (int f = 0; f < kReferenceFrames; ++f) {
            const auto start = Clock::now();
            reference.DrawFrame(f);
            ms.push_back(Millis(Clock::now() - start));
        }
        Report(state, name, ms);
    }
}

void ReferenceHeadless(benchmark::State& state) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kScreen.x, kScreen.y, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    TimeReference(state, "ReferenceHeadless", renderer, kScreen);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void ReferenceWindow(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, kScreen.x, kScreen.y, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    TimeReference(state, "ReferenceWindow", renderer, {w, h});
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Frames of a scene that stands still, after `settle` frames.
template <class Program>
std::vector<double> StillFrames(Program& program, int settle) {
    for (int i = 0; i < settle; ++i) program.loop.Step(kFrameSeconds);
    std::vector<double> ms;
    for (int f = 0; f < kStillFrames; ++f) {
        const auto start = Clock::now();
        program.loop.Step(kFrameSeconds);
        ms.push_back(Millis(Clock::now() - start));
    }
    return ms;
}

void PrivacyStillHeadless(benchmark::State& state) {
    bench::SilentLog silent;
    AppMain::RegisterComponentTypes();
    Host::Settings::Open("");
    for (auto _ : state) {
        Host::Testing::HeadlessScene program(BLOCKFALL_BENCH_GAME_SCENES_DIR, kScreen);
        program.host.LoadSceneNow("Privacy");
        Report(state, "PrivacyStillHeadless", StillFrames(program, 30));
    }
}

void PrivacyStillWindow(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    bench::SilentLog silent;
    AppMain::RegisterComponentTypes();
    Host::Settings::Open("");
    for (auto _ : state) {
        WindowProgram program(BLOCKFALL_BENCH_GAME_SCENES_DIR, kScreen);
        program.host.LoadSceneNow("Privacy");
        Report(state, "PrivacyStillWindow", StillFrames(program, 30));
    }
}

void TimeClearPresent(benchmark::State& state, const std::string& name, SDL_Renderer* renderer) {
    for (auto _ : state) {
        std::vector<double> ms;
        for (int f = 0; f < kStillFrames; ++f) {
            const auto start = Clock::now();
            SDL_SetRenderDrawColor(renderer, 18, 20, 33, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
            ms.push_back(Millis(Clock::now() - start));
        }
        Report(state, name, ms);
    }
}

void BareClearPresentHeadless(benchmark::State& state) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kScreen.x, kScreen.y, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    TimeClearPresent(state, "BareClearPresentHeadless", renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void BareClearPresentWindow(benchmark::State& state) {
    if (!HasDisplay()) {
        state.SkipWithError("no display");
        return;
    }
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kScreen.x, kScreen.y, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    TimeClearPresent(state, "BareClearPresentWindow", renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

#define DRAW_BENCH(f) \
    BENCHMARK(f)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions)

DRAW_BENCH(GameHeadless);
DRAW_BENCH(ReferenceHeadless);
DRAW_BENCH(GameWindow);
DRAW_BENCH(ReferenceWindow);
DRAW_BENCH(PrivacyStillHeadless);
DRAW_BENCH(BareClearPresentHeadless);
DRAW_BENCH(PrivacyStillWindow);
DRAW_BENCH(BareClearPresentWindow);

// One line of the summary: a median figure, or the ratio of two, against its target (none: 0).
void Line(const char* what, std::optional<double> value, double target, const char* unit) {
    std::printf("  %-48s", what);
    if (value) {
        std::printf(" %9.4f%-3s", *value, unit);
    } else {
        std::printf(" %9s%-3s", "-", "");
    }
    if (target > 0) {
        std::printf("  target <= %g%s", target, unit);
        if (value) std::printf("  %s", *value <= target ? "met" : "NOT MET");
    }
    std::printf("\n");
}

std::optional<double> Ratio(const std::string& a, const std::string& b) {
    const auto x = Median(a);
    const auto y = Median(b);
    if (!x || !y || *y <= 0) return std::nullopt;
    return *x / *y;
}

void PrintSummary() {
    std::printf("\nDrawing figures (medians of %d runs; 1080 x 1920; software renderer)\n",
                kRepetitions);
    Line("game, headless: frame work p50", Median("GameHeadless.p50"), 4, " ms");
    Line("game, headless: frame work p99", Median("GameHeadless.p99"), 8.3, " ms");
    Line("game / reference, headless (p50)", Ratio("GameHeadless.p50", "ReferenceHeadless.p50"),
         0.3, "x");
    Line("game, headless: drawn frames p50", Median("GameHeadlessDrawn.p50"), 0, " ms");
    Line("game, headless: drawn frames p99", Median("GameHeadlessDrawn.p99"), 0, " ms");
    Line("drawn frames / reference, headless (p50)",
         Ratio("GameHeadlessDrawn.p50", "ReferenceHeadless.p50"), 0, "x");
    Line("game, window: frame work p50", Median("GameWindow.p50"), 0, " ms");
    Line("game, window: frame work p99", Median("GameWindow.p99"), 0, " ms");
    Line("game / reference, window (p50)", Ratio("GameWindow.p50", "ReferenceWindow.p50"), 0.5,
         "x");
    Line("game, window: drawn frames p50", Median("GameWindowDrawn.p50"), 0, " ms");
    Line("game, window: drawn frames p99", Median("GameWindowDrawn.p99"), 0, " ms");
    Line("drawn frames / reference, window (p50)",
         Ratio("GameWindowDrawn.p50", "ReferenceWindow.p50"), 0, "x");
    Line("privacy still, headless: a frame (p50)", Median("PrivacyStillHeadless.p50"), 1, " ms");
    Line("privacy still / bare clear+present, headless",
         Ratio("PrivacyStillHeadless.p50", "BareClearPresentHeadless.p50"), 4, "x");
    Line("privacy still, window: a frame (p50)", Median("PrivacyStillWindow.p50"), 0, " ms");
    Line("privacy still / bare clear+present, window",
         Ratio("PrivacyStillWindow.p50", "BareClearPresentWindow.p50"), 4, "x");
    Line("reference, headless: a frame p50", Median("ReferenceHeadless.p50"), 0, " ms");
    Line("reference, window: a frame p50", Median("ReferenceWindow.p50"), 0, " ms");
    Line("bare clear+present, headless: p50", Median("BareClearPresentHeadless.p50"), 0, " ms");
    Line("bare clear+present, window: p50", Median("BareClearPresentWindow.p50"), 0, " ms");
}

}  // namespace

int main(int argc, char** argv) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The window figures are X11's (the virtual display of bench/drawing).
    if (SDL_getenv("DISPLAY")) SDL_setenv("SDL_VIDEODRIVER", "x11", 0);
    // The window figures are taken on SDL's software renderer, without waiting for a vsync.
    SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
    SDL_setenv("SDL_RENDER_VSYNC", "0", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
