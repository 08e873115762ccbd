// bench_cold_start: how long the game takes from its start to its first frame, as a new process.
//
// BM_ColdStart runs, turn about in one loop so that both meet the same machine load,
//   the game:  blockfall --headless --frames 1 --size 1080x1920 (the first scene: privacy consent)
//   its peer:  bench_bare_start (SDL started, the game's font opened, one text drawn, one frame)
// and reports the medians of each and their ratio. The target: the game within 2.5 times its peer
// and 50 ms. --benchmark_min_time does not apply: --rounds=N (default 30) sets the turns, and
// --game=FILE times another build of the game (an older one, to compare).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Host/Testing/TempFolder.h"

extern char** environ;

namespace {

int rounds = 30;
std::string gameProgram = BLOCKFALL_EXECUTABLE;

// Milliseconds that `args` took to run as a new process; negative when it could not run or
// failed.
double RunProcess(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_ColdStart(benchmark::State& state) {
    Host::Testing::TempFolder data("blockfall-bench-start");
    const std::vector<std::string> game{gameProgram, "--headless", "--frames",   "1",
                                        "--size",    "1080x1920",  "--data-dir", data.Path()};
    const std::vector<std::string> bare{BLOCKFALL_BARE_START};
    // One run of each first, so that both start from a warm file cache.
    if (RunProcess(game) < 0 || RunProcess(bare) < 0) {
        state.SkipWithError("a program failed");
        return;
    }
    std::vector<double> gameMs, bareMs;
    for (auto _ : state) {
        for (int i = 0; i < rounds; ++i) {
            const double g = RunProcess(game);
            const double b = RunProcess(bare);
            if (g < 0 || b < 0) {
                state.SkipWithError("a program failed");
                return;
            }
            gameMs.push_back(g);
            bareMs.push_back(b);
        }
    }
    const double g = Median(gameMs);
    const double b = Median(bareMs);
    state.counters["game_ms"] = g;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0 ? g / b : 0;
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0 && std::stoi(arg.substr(9)) > 0) {
            rounds = std::stoi(arg.substr(9));
        } else if (arg.rfind("--game=", 0) == 0) {
            gameProgram = arg.substr(7);
        } else {
            std::fprintf(stderr, "usage: bench_cold_start [--rounds=N] [--game=FILE]\n");
            return 2;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
