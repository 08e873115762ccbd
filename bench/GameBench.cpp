// Figures of the game model: a hard drop from the start position, a gravity step that only moves
// the piece, and the bytes a board's history keeps per recorded turn.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "Host/Log/HostLog.h"
#include "Scripts/Entities/Blockfalls/Board.h"
#include "Scripts/Utils/PolyominoUtil.h"

// Live heap bytes of the whole program, counted as the allocator's usable size of each block,
// while gCounting is on (it is off for the timed figures). The replaced operators pair malloc with
// free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<bool> gCounting{false};
std::atomic<long long> gLiveBytes{0};
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    if (!gCounting.load(std::memory_order_relaxed)) return p;
    gLiveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    if (gCounting.load(std::memory_order_relaxed))
        gLiveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)),
                             std::memory_order_relaxed);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

using Entities::Blockfalls::Board;
using Entities::Blockfalls::Polyomino;

constexpr int kBatch = 256;         // boards prepared per timed batch
constexpr int kStepsPerBoard = 16;  // every piece can fall at least 17 rows from the start

// Rotations and kicks write info lines; the figures leave them out.
class SilentLog final : public Host::ILogSink {
public:
    SilentLog() { Host::HostLog::PushSink(this); }
    ~SilentLog() override { Host::HostLog::PopSink(this); }
    void Write(const Host::LogEntry&) override {}
};

// Recorded boards whose first piece was just spawned at its start position.
std::vector<std::shared_ptr<Board>> FreshBoards(int count) {
    std::vector<std::shared_ptr<Board>> boards;
    boards.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto board = std::make_shared<Board>();
        board->Record();
        board->Step();
        boards.push_back(std::move(board));
    }
    return boards;
}

// One HardDrop from the start position, with its record, no observers.
void BM_HardDropFromStart(benchmark::State& state) {
    SilentLog silence;
    Utils::PolyominoUtil::Seed(1);
    for (auto _ : state) {
        state.PauseTiming();
        auto boards = FreshBoards(kBatch);
        state.ResumeTiming();
        for (auto& board : boards) board->HardDrop();
        state.PauseTiming();
        for (auto& board : boards) {
            if (!board->CurrentPolyomino()->IsLanded())
                state.SkipWithError("a hard drop did not land");
        }
        boards.clear();
        state.ResumeTiming();
    }
    state.counters["per_hard_drop"] = benchmark::Counter(
        kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HardDropFromStart)->Unit(benchmark::kMicrosecond);

// One Step that only moves the falling piece down a row, with its record, no observers.
void BM_StepThatMoves(benchmark::State& state) {
    SilentLog silence;
    Utils::PolyominoUtil::Seed(2);
    for (auto _ : state) {
        state.PauseTiming();
        auto boards = FreshBoards(kBatch);
        state.ResumeTiming();
        for (auto& board : boards) {
            for (int i = 0; i < kStepsPerBoard; ++i) board->Step();
        }
        state.PauseTiming();
        for (auto& board : boards) {
            if (board->CurrentPolyomino()->IsLanded())
                state.SkipWithError("a step landed the piece");
        }
        boards.clear();
        state.ResumeTiming();
    }
    state.counters["per_step"] =
        benchmark::Counter(kBatch * kStepsPerBoard, benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepThatMoves)->Unit(benchmark::kMicrosecond);

// Heap bytes that one long game keeps per recorded turn (its own history and its pieces'),
// against the least a turn must keep: a grid of width x height ints and one piece snapshot.
void BM_BytesRetainedPerTurn(benchmark::State& state) {
    SilentLog silence;
    Utils::PolyominoUtil::Seed(3);
    Utils::PolyominoUtil::ResetBag();
    long long bytes = 0, allocations = 0, turns = 0;
    for (auto _ : state) {
        std::mt19937 random(3);
        gCounting = true;
        const long long bytesBefore = gLiveBytes.load();
        const long long allocationsBefore = gAllocations.load();
        auto board = std::make_shared<Board>();
        board->Record();
        // Many sideways moves and turns per piece, a gravity step every fortieth operation.
        for (int op = 0; !board->IsGameOver() && board->History()->Turn() < 50'000; ++op) {
            if (op % 40 == 0) {
                board->Step();
            } else {
                const int move = std::uniform_int_distribution<int>(0, 3)(random);
                board->Transform({move == 0 ? -1 : move == 1 ? 1 : 0, move == 2 ? 1 : 0});
            }
        }
        turns = board->History()->Turn() + 1;
        bytes = gLiveBytes.load() - bytesBefore;
        allocations =
            gAllocations.load() - allocationsBefore;  // over the game, freed ones included
        benchmark::DoNotOptimize(board);
    }
    const double least = static_cast<double>(10 * 20 * sizeof(int) + sizeof(Polyomino));
    state.counters["turns"] = static_cast<double>(turns);
    state.counters["bytes_per_turn"] = static_cast<double>(bytes) / static_cast<double>(turns);
    state.counters["least_bytes_per_turn"] = least;
    state.counters["ratio"] = static_cast<double>(bytes) / static_cast<double>(turns) / least;
    state.counters["allocs_per_turn"] =
        static_cast<double>(allocations) / static_cast<double>(turns);
    state.counters["sizeof_Board"] = sizeof(Board);
    state.counters["sizeof_Polyomino"] = sizeof(Polyomino);
}
BENCHMARK(BM_BytesRetainedPerTurn)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The timed batches allocate and free megabytes at a time; glibc would hand the freed top of the
// heap back to the system after each batch and fault it in again during the next timed one, which
// measures the kernel rather than the board. Keep freed memory for reuse instead.
int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
