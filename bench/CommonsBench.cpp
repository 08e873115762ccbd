// Cost of the common utilities on the game's hot paths: one tagged log line whose entry nobody
// keeps, against a hand-built line of the same text handed to a plain function.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "Commons/Runtime/Log.h"
#include "Host/Log/HostLog.h"
#include "SilentLog.h"

namespace {

using bench::SilentLog;

}  // namespace

namespace Entities::Blockfalls {
struct Board {
    static void Rotate() { Brenn::Commons::Log::N("rotate 1"); }
};
}  // namespace Entities::Blockfalls

namespace {

// One Log::N call from a method of a namespaced type, delivered to a sink that drops it.
void BM_LogNSilenced(benchmark::State& state) {
    SilentLog silence;
    for (auto _ : state) Entities::Blockfalls::Board::Rotate();
}
BENCHMARK(BM_LogNSilenced);

[[gnu::noinline]] void TakeLine(const std::string& line) {
    benchmark::DoNotOptimize(line.data());
}

// Peer: the same line built by hand from a literal prefix and handed to a plain function.
void BM_PeerHandBuiltLine(benchmark::State& state) {
    const std::string_view message = "rotate 1";
    for (auto _ : state) {
        benchmark::DoNotOptimize(message.data());
        std::string line;
        line.reserve(64);
        line += "[Brenn.Entities.Blockfalls.Board.Rotate] ";
        line += message;
        TakeLine(line);
    }
}
BENCHMARK(BM_PeerHandBuiltLine);

}  // namespace

BENCHMARK_MAIN();
