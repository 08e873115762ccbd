// Random play on a seeded generator: many games, checking the board after every operation.
// A failure names the seed, the game and the operation, so the case can be replayed by running
// that seed's test again (the run is deterministic for a seed).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Host/Log/HostLog.h"
#include "Scripts/Entities/Tests/BoardTesting.h"

namespace Entities::Blockfalls::Testing {
namespace {

// Each seed plays random games one after another until its operation budget is spent. A subscriber
// on the board notes in Observed what is published, and after each operation the loop compares
// those notes with the board's own state and with whether the operation reported acting. The first
// mismatch ends that seed's test. Board, notes and subscription are made anew for each game, while
// the random generator and the operation count run on across games.
constexpr int kOperationsPerSeed = 25'000;  // eight seeds: 200,000 operations

// Drops the log lines of rotations, kicks and clears while it lives.
class SilentLog final : public Host::ILogSink {
public:
    // Push and pop are tied to the object's lifetime, so the sink is also removed when a failed
    // ASSERT returns from the test early.
    SilentLog() { Host::HostLog::PushSink(this); }
    ~SilentLog() override { Host::HostLog::PopSink(this); }
    void Write(const Host::LogEntry&) override {}
};

// The cell values a landed piece can leave: scheme * 10 + a flavour of that scheme.
std::set<int> ValidCells() {
    // Zero is the empty cell; without it here each blank cell of a board would be reported.
    std::set<int> cells = {0};
    for (const auto& data : Utils::PolyominoUtil::PolyominoDatas()) {
        for (const auto& shape : *data.Shapes()) {
            for (int flavor : shape.Data()) {
                // A 0 in a shape is a blank that landing doesn't write, so it is skipped;
                // otherwise scheme 3 would also admit 30. Scheme 7 with flavour 4 gives 74.
                if (flavor != 0) cells.insert(Board::EncodeSchemeAndFlavor(data.Scheme(), flavor));
            }
        }
    }
    return cells;
}

// Dereferences the current piece without a null test, so the caller checks that there is one.
bool OverlapsFilledCell(const Board& board) {
    const auto& piece = board.CurrentPolyomino();
    const auto& shape = piece->ReadonlyShape();
    for (int i = 0; i < shape.GetLength(0); ++i) {
        for (int j = 0; j < shape.GetLength(1); ++j) {
            // Shape columns run right from Pos and shape rows run down from it: with Pos (4, 2),
            // the shape cell in row 1, column 1 lies at (5, 1). InRange comes before the grid read
            // because a piece may reach above the top; cells outside the grid don't count as
            // overlaps.
            const int x = piece->Pos().x + j;
            const int y = piece->Pos().y - i;
            if (shape(i, j) != 0 && board.Grid().InRange(x, y) && board.Grid()(x, y) != 0)
                return true;
        }
    }
    return false;
}

// What one game's board has published.
struct Observed {
    int lastTurn = 0;
    int publications = 0;
    int linesCleared = 0;
    bool gameOver = false;
    // Set inside the callback and read by the loop once the operation returns, since an ASSERT in
    // the lambda would leave only the lambda.
    std::string fault;
    // The piece placed by the last spawn of a step, where it was placed: spawns are not tested
    // against the grid, so only this piece, untouched since, may overlap filled cells.
    PolyominoPtr spawned;
    Host::Vector2Int spawnPos;
    int spawnRotation = 0;
};

class RandomPlay : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomPlay, KeepsEveryBoardConsistent) {
    const std::uint32_t seed = GetParam();
    // The piece generator is static and outlives a single test, so it is seeded and its bag reset
    // before the first board; otherwise a run would depend on the tests before it.
    Utils::PolyominoUtil::Seed(seed);
    Utils::PolyominoUtil::ResetBag();
    std::mt19937 random(seed);
    // Both bounds are included, so uniform(0, 4) has five outcomes.
    const auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    SilentLog silence;
    const std::set<int> validCells = ValidCells();

    int operation = 0;
    int game = 0;
    while (operation < kOperationsPerSeed) {
        ++game;
        auto board = std::make_shared<Board>();
        // This makes turn 0, which matches the initial lastTurn, so the first publication after it
        // must be turn 1.
        board->Record();
        Observed seen;
        auto subscription = board->Collect([&](const std::shared_ptr<const Board>& previous,
                                               const std::shared_ptr<const Board>&,
                                               const TransitionsPtr& transitions) {
            if (!previous && board->History()->Turn() == 0)
                return;  // the call made at subscription
            const int turn = board->History()->Turn();
            // Tested before the loop below sets gameOver, so the publication that carries the game
            // over transition passes and a later one is a fault.
            if (seen.gameOver) seen.fault = "published after game over";
            if (turn != seen.lastTurn + 1)
                seen.fault =
                    "turn " + std::to_string(turn) + " after " + std::to_string(seen.lastTurn);
            seen.lastTurn = turn;
            ++seen.publications;
            if (!transitions) return;
            bool spawn = false, shift = false;
            for (const auto& t : *transitions) {
                if (auto clear = std::dynamic_pointer_cast<Board::ClearLinesTransition>(t))
                    seen.linesCleared += clear->LinesCleared();
                if (std::dynamic_pointer_cast<Board::GameOverTransition>(t)) seen.gameOver = true;
                if (std::dynamic_pointer_cast<Board::SpawnTransition>(t)) spawn = true;
                if (std::dynamic_pointer_cast<Board::ShiftTransition>(t)) shift = true;
            }
            // If a shift is published together with the spawn, the piece isn't noted, and so gets
            // no exemption from the overlap check.
            if (spawn && !shift) {
                // Holding the pointer keeps the piece alive, so a later piece can't have the same
                // address and be mistaken for it.
                seen.spawned = board->CurrentPolyomino();
                seen.spawnPos = seen.spawned->Pos();
                seen.spawnRotation = seen.spawned->RotateTimes();
            }
        });

        // A few operations after the end check that nothing more is published.
        int afterGameOver = 0;
        // If operation 40 ends the game, operations 41 to 45 still run on the finished board and
        // count towards the budget.
        while (operation < kOperationsPerSeed && afterGameOver < 5) {
            ++operation;
            if (board->IsGameOver()) ++afterGameOver;
            const auto& current = board->CurrentPolyomino();
            // Taken before the operation, which may land or replace the piece.
            const bool applies = !board->IsGameOver() && current && !current->IsLanded();
            const int before = seen.publications;
            std::ostringstream what;
            bool acted = false;
            switch (uniform(0, 4)) {
                case 0:
                    what << "Step()";
                    board->Step();
                    // A step must publish once while the game goes on. If the game is over
                    // afterwards, the step may have ended it (one publication) or found it ended
                    // (none), so the count decides.
                    acted = !board->IsGameOver() || seen.publications > before;
                    break;
                case 1: {
                    // Braces evaluate their elements left to right, so x is drawn before y and a
                    // seed replays the same moves.
                    const Host::Vector2Int trans{uniform(-3, 3), uniform(-2, 2)};
                    what << "Transform(" << trans.ToString() << ")";
                    acted = board->Transform(trans);
                    break;
                }
                case 2: {
                    const int rows = uniform(0, 4);
                    what << "Drop(" << rows << ")";
                    acted = board->Drop(rows);
                    break;
                }
                case 3:
                    what << "HardDrop()";
                    board->HardDrop();
                    // The expectation comes from the state before the call: exactly one
                    // publication with a falling piece, none without.
                    acted = applies;
                    break;
                default:
                    what << "Shift()";
                    acted = board->Shift({0, 0});
                    break;
            }

            // The checks run only while no fault is found, so a fault seen by the callback takes
            // precedence over those below.
            std::string fault = seen.fault;
            if (fault.empty() && seen.publications != before + (acted ? 1 : 0)) {
                fault = std::to_string(seen.publications - before) + " publications";
            }
            // Step is exempt because it may act with no falling piece. It is recognised by its
            // label, so the text written above must match this one.
            if (fault.empty() && !applies && what.str() != "Step()" && acted)
                fault = "acted without a falling piece";
            if (fault.empty()) {
                for (int cell : board->Grid().Data()) {
                    if (!validCells.count(cell)) fault = "grid cell " + std::to_string(cell);
                }
            }
            const auto& piece = board->CurrentPolyomino();
            // A landed piece is left out because its own cells are in the grid by then.
            if (fault.empty() && piece && !piece->IsLanded() && OverlapsFilledCell(*board)) {
                const bool untouchedSpawn = piece == seen.spawned &&
                                            piece->Pos() == seen.spawnPos &&
                                            piece->RotateTimes() == seen.spawnRotation;
                if (!untouchedSpawn)
                    fault =
                        "the falling piece overlaps a filled cell at " + piece->Pos().ToString();
            }
            if (fault.empty() && seen.linesCleared != board->TotalLinesCleared()) {
                fault = "published " + std::to_string(seen.linesCleared) +
                        " cleared lines, board has " + std::to_string(board->TotalLinesCleared());
            }
            // Nine cleared lines give level 1, ten give level 2.
            if (fault.empty() && board->Level() != board->TotalLinesCleared() / 10 + 1)
                fault = "level " + std::to_string(board->Level());
            // Fails both ways: a board that is over without the transition, and a transition on a
            // board that isn't over.
            if (fault.empty() && board->IsGameOver() != seen.gameOver)
                fault = "game over without its transition";
            ASSERT_TRUE(fault.empty()) << "seed " << seed << ", game " << game << ", operation "
                                       << operation << " " << what.str() << ": " << fault;
        }
        // The callback refers to this game's locals, so it is detached before they go out of
        // scope.
        subscription->Dispose();
    }
    // At least 51 games in 25,000 operations means about 490 operations a game at most, so the
    // ends of games are well covered.
    EXPECT_GT(game, 50) << "too few games for the operations";
}

// By default the test names carry the index of the value, not the seed: seed 23 runs with the
// suffix /1.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay,
                         ::testing::Values(11u, 23u, 37u, 41u, 53u, 67u, 79u, 97u));

}  // namespace
}  // namespace Entities::Blockfalls::Testing
