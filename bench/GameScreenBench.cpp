// The game screen's frame work, start-up and memory.
//
// BM_ScriptedGameFrames: a scripted game (bench/game-script.txt, ten minutes, or --script=FILE)
// played on the shipped scene at 1080 x 1920 on the headless backend's software renderer, one
// frame of 1/60 s game time at a time; every frame's work (loop, update, gravity, drawing,
// present) is timed on the wall clock. Counters: p50, p99 and max frame work in ms, the frames
// over 16.7 ms, and after 1, 10 and 30 more games and restarts the resident size, the heap in use
// and the tile atlas' side.
// --last-frame=FILE.png writes the last frame, to look at where the game ended.
// Peer: BM_BareSdlFrames, a bare SDL program drawing the same content (the well, the frame, the
// landed cells, a piece and its shadow, two previews, two text pictures) with one copy per cell
// on the same software renderer, for as many frames.
//
// BM_ColdStartGame: `blockfall --headless --frames 1` on the game scene, as a new process. Peer:
// BM_ColdStartBareSdl, bench_bare_start: SDL opened, the same font loaded, one frame drawn.

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "Host/Files/AtomicWrite.h"
#include "Host/Graphics/ImageCodec.h"
#include "Host/Graphics/Tile.h"
#include "Host/Graphics/TileAtlas.h"
#include "Host/Log/HostLog.h"
#include "Host/Testing/ScriptedPlay.h"
#include "Host/Testing/TempFolder.h"
#include "Scripts/Scenes/Games/Tests/GameScreen.h"
#include "SilentLog.h"

extern char** environ;

namespace {

constexpr Host::Vector2Int kScreen{1080, 1920};
constexpr double kFrameSeconds = 1.0 / 60.0;
std::string scriptPath = BLOCKFALL_BENCH_DIR "/game-script.txt";
std::string lastFramePath;

double Percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1));
    return values[index];
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// Bytes the C heap has handed out and not taken back, small blocks and mapped ones.
double HeapInUseMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1048576.0;
}

void ReportFrames(benchmark::State& state, const std::vector<double>& ms) {
    state.counters["p50_ms"] = Percentile(ms, 0.50);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["max_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    state.counters["over_16.7ms"] =
        static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double v) { return v > 16.7; }));
    state.counters["frames"] = static_cast<double>(ms.size());
}

int scriptedFrames = 0;

using bench::SilentLog;

void BM_ScriptedGameFrames(benchmark::State& state) {
    const auto script = Host::Testing::ScriptedPlay::Load(scriptPath);
    SilentLog silent;
    for (auto _ : state) {
        Host::Testing::TempFolder data("blockfall-bench");
        Scenes::Games::Testing::GameScreen game(data.Path(), kScreen, 7);
        std::vector<double> ms;
        ms.reserve(static_cast<std::size_t>(script.Duration() / kFrameSeconds) + 2);
        auto last = std::chrono::steady_clock::now();
        script.Play(
            game.headless.loop, script.Duration(), kFrameSeconds,
            [&](const Host::Testing::ScriptEvent& e) { game.Dispatch(e); },
            [&] {
                const auto now = std::chrono::steady_clock::now();
                ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                last = std::chrono::steady_clock::now();
            });
        scriptedFrames = static_cast<int>(ms.size());
        ReportFrames(state, ms);
        if (!lastFramePath.empty()) {
            Host::WriteFileAtomically(
                lastFramePath, Host::CurrentImageCodec().EncodePng(game.headless.Screenshot()));
        }

        // Memory after 1, 10 and 30 games played to the end and restarted (each restart loads the
        // scene again, whose new tiles make their pictures again): the resident size, the heap's
        // bytes in use (which stay level while the resident size may keep freed heap) and the
        // tile atlas' side.
        for (int games = 1; games <= 30; ++games) {
            game.PlayToGameOver();
            game.View()->OnTransform({1, 0});
            game.headless.Step(2);
            if (games == 1 || games == 10 || games == 30) {
                const std::string after = "_after" + std::to_string(games);
                state.counters["rss" + after + "_MB"] = ResidentMegabytes();
                state.counters["heap" + after + "_MB"] = HeapInUseMegabytes();
                state.counters["atlas" + after + "_px"] = Host::TileAtlas::Shared().Size().x;
            }
        }
    }
}
BENCHMARK(BM_ScriptedGameFrames)->Unit(benchmark::kSecond)->Iterations(1);

// One texture per distinct picture, copied once per cell, as a hand-written SDL game would.
void BM_BareSdlFrames(benchmark::State& state) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kScreen.x, kScreen.y, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    auto upload = [&](const Host::Image& picture) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              picture.size.x, picture.size.y);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(t, nullptr, picture.pixels.data(), picture.size.x * 4);
        return t;
    };
    SDL_Texture* well =
        upload(Host::MakeBlockPicture({0.07f, 0.078f, 0.13f, 1}, Host::TileEdge::Bevel, 1));
    SDL_Texture* frame =
        upload(Host::MakeBlockPicture({0.45f, 0.52f, 0.72f, 1}, Host::TileEdge::Flat, 1));
    SDL_Texture* block =
        upload(Host::MakeBlockPicture({0.94f, 0.31f, 0.34f, 1}, Host::TileEdge::Bevel, 1));
    SDL_Texture* ghost =
        upload(Host::MakeBlockPicture({0.85f, 0.9f, 1, 1}, Host::TileEdge::Bevel, 0.26f));
    Host::Image textPicture({300, 100}, Host::Image::Pixel{255, 255, 255, 200});
    SDL_Texture* text = upload(textPicture);
    const int cell = 80;
    const int left = kScreen.x / 2 - 5 * cell;
    const int top = kScreen.y / 2 - static_cast<int>((-1.6f + 10) * cell);
    std::vector<double> ms;
    const int frames = scriptedFrames > 0 ? scriptedFrames : 36000;
    for (auto _ : state) {
        ms.clear();
        for (int f = 0; f < frames; ++f) {
            const auto start = std::chrono::steady_clock::now();
            SDL_SetRenderDrawColor(renderer, 11, 13, 23, 255);
            SDL_RenderClear(renderer);
            for (int x = 0; x < 10; ++x) {
                for (int y = 0; y < 20; ++y) {
                    const SDL_Rect r{left + x * cell, top + y * cell, cell, cell};
                    SDL_RenderCopy(renderer, well, nullptr, &r);
                }
            }
            const SDL_Rect sides[] = {{left - 16, top - 16, 10 * cell + 32, 16},
                                      {left - 16, top + 20 * cell, 10 * cell + 32, 16},
                                      {left - 16, top, 16, 20 * cell},
                                      {left + 10 * cell, top, 16, 20 * cell}};
            for (const auto& r : sides) SDL_RenderCopy(renderer, frame, nullptr, &r);
            for (int i = 0; i < 70; ++i) {  // landed cells in the lower rows
                const SDL_Rect r{left + (i % 10) * cell, top + (19 - i / 10) * cell, cell, cell};
                SDL_RenderCopy(renderer, block, nullptr, &r);
            }
            for (int i = 0; i < 4; ++i) {  // the piece, its shadow and two previews
                const SDL_Rect p{left + (4 + i % 2) * cell, top + (f / 60 % 10 + i / 2) * cell,
                                 cell, cell};
                const SDL_Rect g{left + (4 + i % 2) * cell, top + (11 + i / 2) * cell, cell, cell};
                const SDL_Rect n1{760 + (i % 2) * 60, 100 + (i / 2) * 60, 60, 60};
                const SDL_Rect n2{950 + (i % 2) * 40, 110 + (i / 2) * 40, 40, 40};
                SDL_RenderCopy(renderer, block, nullptr, &p);
                SDL_RenderCopy(renderer, ghost, nullptr, &g);
                SDL_RenderCopy(renderer, block, nullptr, &n1);
                SDL_RenderCopy(renderer, block, nullptr, &n2);
            }
            const SDL_Rect t1{120, 80, 300, 100};
            const SDL_Rect t2{620, 40, 300, 60};
            SDL_RenderCopy(renderer, text, nullptr, &t1);
            SDL_RenderCopy(renderer, text, nullptr, &t2);
            SDL_RenderPresent(renderer);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    ReportFrames(state, ms);
    for (SDL_Texture* t : {well, frame, block, ghost, text}) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_BareSdlFrames)->Unit(benchmark::kSecond)->Iterations(1);

// Runs `argv` as a new process and waits for it; the wall time is the iteration's time.
void RunProcess(benchmark::State& state, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

void BM_ColdStartGame(benchmark::State& state) {
    static Host::Testing::TempFolder data("blockfall-bench-start");
    RunProcess(state, {BLOCKFALL_EXECUTABLE, "--headless", "--frames", "1", "--size", "1080x1920",
                       "--data-dir", data.Path()});
}
BENCHMARK(BM_ColdStartGame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ColdStartBareSdl(benchmark::State& state) {
    RunProcess(state, {BLOCKFALL_BARE_START});
}
BENCHMARK(BM_ColdStartBareSdl)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--script=", 0) == 0) {
            scriptPath = arg.substr(9);
        } else if (arg.rfind("--last-frame=", 0) == 0) {
            lastFramePath = arg.substr(13);
        } else {
            std::fprintf(stderr,
                         "usage: bench_game_screen [--script=FILE] [--last-frame=FILE.png]\n");
            return 2;
        }
    }
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
