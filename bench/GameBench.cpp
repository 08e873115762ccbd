// Figures of the game model: a hard drop from the start position, a rotation, a gravity step that
// only moves the piece, and the bytes a board's history keeps per recorded turn. Peers measured in
// the same run: the least work a recorded turn must do (copy a grid and keep a piece-sized block)
// and one silenced log line as the board writes it.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>

#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string_view>
#include <vector>

#include "AllocationCounter.h"
#include "Commons/Runtime/Log.h"
#include "Host/Log/HostLog.h"
#include "Scripts/Entities/Blockfalls/Board.h"
#include "Scripts/Utils/PolyominoUtil.h"
#include "SilentLog.h"

namespace {

using Entities::Blockfalls::Board;
using Entities::Blockfalls::Polyomino;

constexpr int kBatch = 256;         // boards prepared per timed batch
constexpr int kStepsPerBoard = 16;  // every piece can fall at least 17 rows from the start

using bench::SilentLog;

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

// Peer: the least a recorded turn of a 10 by 20 board does, a copy of its grid into a new block
// and one more block the size of a piece snapshot, both kept until the batch ends.
void BM_PeerLeastTurn(benchmark::State& state) {
    const std::vector<int> grid(10 * 20, 7);
    std::vector<std::unique_ptr<int[]>> grids(kBatch);
    std::vector<std::unique_ptr<char[]>> pieces(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            grids[static_cast<std::size_t>(i)].reset(new int[grid.size()]);
            std::memcpy(grids[static_cast<std::size_t>(i)].get(), grid.data(),
                        grid.size() * sizeof(int));
            pieces[static_cast<std::size_t>(i)].reset(new char[sizeof(Polyomino)]);
        }
        benchmark::DoNotOptimize(grids.data());
        benchmark::DoNotOptimize(pieces.data());
        benchmark::ClobberMemory();
    }
    state.counters["per_turn"] = benchmark::Counter(
        kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PeerLeastTurn)->Unit(benchmark::kMicrosecond);

// Peer: the info line that every rotation writes ("Rotate: {0}"), with the log sink silenced.
void BM_PeerSilencedRotateLogLine(benchmark::State& state) {
    SilentLog silence;
    int times = 0;
    for (auto _ : state) {
        char line[32];
        const auto written = fmt::format_to_n(line, sizeof line, "Rotate: {0}", times++ & 3);
        Brenn::Commons::Log::N(std::string_view(line, written.size));
    }
}
BENCHMARK(BM_PeerSilencedRotateLogLine);

// Keeps a board and its falling piece observed by callbacks that do nothing.
struct Observed {
    explicit Observed(const std::shared_ptr<Board>& board)
        : boardSubscription(board->Collect([](const auto&, const auto&, const auto&) {})),
          pieceSubscription(
              board->CurrentPolyomino()->Collect([](const auto&, const auto&, const auto&) {})) {}
    Host::Rx::DisposablePtr boardSubscription;
    Host::Rx::DisposablePtr pieceSubscription;
};

// One HardDrop from the start position, with its record; with state.range(0) = 1 the board and
// the piece are observed, so the record publishes its transitions and snapshots.
void BM_HardDropFromStart(benchmark::State& state) {
    SilentLog silence;
    Utils::PolyominoUtil::Seed(1);
    const bool observed = state.range(0) != 0;
    std::vector<Observed> observers;
    for (auto _ : state) {
        state.PauseTiming();
        auto boards = FreshBoards(kBatch);
        if (observed)
            for (const auto& board : boards) observers.emplace_back(board);
        state.ResumeTiming();
        for (auto& board : boards) board->HardDrop();
        state.PauseTiming();
        for (auto& board : boards) {
            if (!board->CurrentPolyomino()->IsLanded())
                state.SkipWithError("a hard drop did not land");
        }
        observers.clear();
        boards.clear();
        state.ResumeTiming();
    }
    // Allocations, counted on one more batch outside the timed loop.
    auto boards = FreshBoards(kBatch);
    if (observed)
        for (const auto& board : boards) observers.emplace_back(board);
    const long long before = bench::gAllocations.load();
    for (auto& board : boards) board->HardDrop();
    const long long allocations = bench::gAllocations.load() - before;
    state.counters["per_hard_drop"] = benchmark::Counter(
        kBatch, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_hard_drop"] =
        static_cast<double>(allocations) / static_cast<double>(kBatch);
}
BENCHMARK(BM_HardDropFromStart)->Arg(0)->Arg(1)->ArgName("observed")->Unit(benchmark::kMicrosecond);

// Boards whose falling piece can turn (the square is swapped for the next piece), dropped a few
// rows into the board so that every turn fits in place.
std::vector<std::shared_ptr<Board>> BoardsWithATurningPiece(int count) {
    auto boards = FreshBoards(count);
    for (auto& board : boards) {
        // Two squares may come in a row where one cycle of the bag ends and the next begins.
        while (!board->CurrentPolyomino()->CanRotate()) board->Shift({0, 0});
        board->Drop(8);
    }
    return boards;
}

// One Rotate that turns the piece in place, with its record and its log line (sink silenced),
// no observers.
void BM_RotateWithRecord(benchmark::State& state) {
    SilentLog silence;
    Utils::PolyominoUtil::Seed(4);
    constexpr int kTurnsPerBoard = 16;
    long long failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto boards = BoardsWithATurningPiece(kBatch);
        state.ResumeTiming();
        for (auto& board : boards) {
            for (int i = 0; i < kTurnsPerBoard; ++i) failed += board->Rotate(1) ? 0 : 1;
        }
        state.PauseTiming();
        boards.clear();
        state.ResumeTiming();
    }
    if (failed > 0) state.SkipWithError("a rotation did not turn the piece");
    auto boards = BoardsWithATurningPiece(kBatch);
    const long long before = bench::gAllocations.load();
    for (auto& board : boards) board->Rotate(1);
    const long long allocations = bench::gAllocations.load() - before;
    state.counters["per_rotate"] =
        benchmark::Counter(kBatch * kTurnsPerBoard, benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    state.counters["allocs_per_rotate"] =
        static_cast<double>(allocations) / static_cast<double>(kBatch);
}
BENCHMARK(BM_RotateWithRecord)->Unit(benchmark::kMicrosecond);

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
        bench::gCountBytes = true;
        const long long bytesBefore = bench::gLiveBytes.load();
        const long long allocationsBefore = bench::gAllocations.load();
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
        bytes = bench::gLiveBytes.load() - bytesBefore;
        allocations =
            bench::gAllocations.load() - allocationsBefore;  // over the game, freed ones included
        benchmark::DoNotOptimize(board);
        board.reset();
        bench::gCountBytes = false;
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
