// Board operations beyond the transition table: the first step, spawning, kicks, drops, swaps.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Host/Testing/LogCapture.h"
#include "Scripts/Entities/Tests/BoardTesting.h"

namespace Entities::Blockfalls::Testing {
namespace {

using Host::Vector2Int;

// A fresh bag cycle on a seeded generator, and the board transitions of every record.
class BoardOperations : public ::testing::Test {
protected:
    // The generator and the bag outlive a single test, so both are put in a known state before
    // pieces are drawn.
    void SetUp() override {
        Utils::PolyominoUtil::Seed(7);
        Utils::PolyominoUtil::ResetBag();
    }
    void TearDown() override { Utils::PolyominoUtil::ResetBag(); }

    // Collects one string per publication of the board. Call it right before the operation under
    // test: anything from subscribing or earlier is cleared, and a second call replaces the first
    // subscription.
    void Watch(Board& board) {
        subscription = board.Collect([this](const auto&, const auto&, const TransitionsPtr& t) {
            published.push_back(Names(t));
        });
        published.clear();
    }

    Host::Testing::LogCapture log;
    std::vector<std::string> published;
    Host::Rx::DisposablePtr subscription;
};

TEST_F(BoardOperations, TheFirstStepDealsThreePiecesAndSpawnsTheFirstAtTheTop) {
    std::vector<int> order;
    // A trial draw: the same seed and a reset bag give the same order again, so the three schemes
    // drawn here are the ones the board must deal. Without the second seed and reset the board
    // would go on from the fourth piece.
    for (int i = 0; i < 3; ++i) order.push_back(Utils::PolyominoUtil::GetNextFromBag().Scheme());
    Utils::PolyominoUtil::Seed(7);
    Utils::PolyominoUtil::ResetBag();

    auto board = std::make_shared<Board>();
    board->Record();
    Watch(*board);
    board->Step();

    // A bag holds seven pieces, and the three dealt leave 4.
    EXPECT_EQ(Utils::PolyominoUtil::GetRemainingBagCount(), 4);
    const auto& current = board->CurrentPolyomino();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Scheme(), order[0]);
    EXPECT_EQ(board->NextPolyominos()[0]->Scheme(), order[1]);
    EXPECT_EQ(board->NextPolyominos()[1]->Scheme(), order[2]);
    // The line's grid is four columns wide and starts at column 3; the other pieces start at
    // column 4.
    EXPECT_EQ(current->Pos(), (Vector2Int{current->Scheme() == 1 ? 3 : 4, 20}));
    EXPECT_EQ(current->Board(), board);
    // Dealing, adding and spawning belong to one record, so they arrive as one string and the turn
    // is 1.
    EXPECT_EQ(published, std::vector<std::string>{"Enqueue, AddPolyomino(piece), Spawn"});
    EXPECT_EQ(board->History()->Turn(), 1);
}

TEST_F(BoardOperations, ARestingPieceLandsAndTheNextStepSpawnsTheFrontOfTheQueue) {
    auto square = Piece(2);
    auto next = Piece(3);
    // The square covers rows 1 and 0, so it already rests on the floor and the step lands it.
    auto board = PreparedBoard(square, {4, 1}, {next, Piece(5)});
    board->Step();
    EXPECT_TRUE(square->IsLanded());
    EXPECT_EQ(board->Grid()(4, 1), 21);
    EXPECT_EQ(board->Grid()(5, 0), 21);
    // A landed piece stays the current one until the next step spawns its successor.
    EXPECT_EQ(board->CurrentPolyomino(), square);

    board->Step();
    EXPECT_EQ(board->CurrentPolyomino(), next);
    EXPECT_EQ(next->Pos(), (Vector2Int{4, 20}));
    EXPECT_EQ(square->Board(), nullptr);
    EXPECT_EQ(board->NextPolyominos().Count(), 2);
}

TEST_F(BoardOperations, TransformAgainstAWallMovesAsFarAsItCan) {
    auto t = Piece(3);  // columns 0 to 2 of its grid
    auto board = PreparedBoard(t, {5, 20}, {Piece(4), Piece(5)});
    std::vector<std::string> pieceTransitions;
    auto pieceSubscription = t->Collect([&](const auto&, const auto&, const TransitionsPtr& tr) {
        pieceTransitions.push_back(Names(tr));
    });
    Watch(*board);
    EXPECT_TRUE(board->Transform({3, 0}));
    // At x = 5 the T covers columns 5 to 7. The last column is 9, so two of the three columns
    // asked for are made, and the result is still true.
    EXPECT_EQ(t->Pos(), (Vector2Int{7, 20}));
    EXPECT_EQ(published, std::vector<std::string>{"Move"});
    // The piece collects one Moved per column while the board publishes one Move. This list is not
    // cleared after subscribing, so only its last entry is compared.
    EXPECT_EQ(pieceTransitions.back(), "Moved, Moved");
}

TEST_F(BoardOperations, TwoQuarterTurnsAreOneRotation) {
    auto t = Piece(3);
    auto board = PreparedBoard(t, {4, 10}, {Piece(4), Piece(5)});
    EXPECT_TRUE(board->Transform({0, 2}));
    EXPECT_EQ(t->RotateTimes(), 2);
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"[Brenn.Entities.Blockfalls.Board.RotateOnce] Rotate: 2"});
    EXPECT_TRUE(board->Rotate(-1));
    EXPECT_EQ(t->RotateTimes(), 1);
}

TEST_F(BoardOperations, TheLineTurningFlatIsKickedAwayFromTheWalls) {
    struct Case {
        const char* name;
        Vector2Int pos;     // vertical line: its cells in grid column 1
        Vector2Int kicked;  // where the flat line ends
    };
    // The flat line is four columns wide on a board with columns 0 to 9. From x = -1 it would
    // cover -1 to 2, so it goes one right; from x = 8 it would cover 8 to 11, so it goes two left.
    const std::vector<Case> cases = {
        {"against the left wall: one to the right", {-1, 10}, {0, 10}},
        {"against the right wall: two to the left", {8, 10}, {6, 10}},
        {"free: no kick", {3, 10}, {3, 10}},
    };
    for (const auto& c : cases) {
        auto line = Piece(1, 1);
        auto board = PreparedBoard(line, c.pos, {Piece(4), Piece(5)});
        EXPECT_TRUE(board->Rotate(1)) << c.name;
        EXPECT_EQ(line->RotateTimes(), 0) << c.name;
        EXPECT_EQ(line->Pos(), c.kicked) << c.name;
    }
}

TEST_F(BoardOperations, ATurnWithNoKickRangeIsNeverKicked) {
    // The T's second state needs cell (5, 8), which is filled; one column left it would fit.
    auto t = Piece(3);
    auto board = PreparedBoard(t, {4, 10}, {Piece(4), Piece(5)},
                               [](Board& b) { BoardTestAccess::SetCell(b, 5, 8, 11); });
    // Shows that the place one column to the left is free, so the refusal below comes from the
    // kick range and not from a lack of room.
    ASSERT_TRUE(board->CanPlacePolyomino(t->GetRotatedShape(1), {3, 10}, true));
    Watch(*board);
    EXPECT_FALSE(board->Rotate(1));
    EXPECT_EQ(t->RotateTimes(), 0);
    EXPECT_EQ(t->Pos(), (Vector2Int{4, 10}));
    EXPECT_TRUE(published.empty());
    // The flat first state already spans all three columns of the T's grid, so the turned shape
    // reaches no further on either side.
    EXPECT_TRUE(log.Contains("Column difference: left=0, right=0"));
}

TEST_F(BoardOperations, DropStopsAtTheFirstBlockedRowWithoutLanding) {
    auto square = Piece(2);
    auto board = PreparedBoard(square, {4, 2}, {Piece(4), Piece(5)});
    Watch(*board);
    EXPECT_TRUE(board->Drop(3));
    EXPECT_EQ(square->Pos(), (Vector2Int{4, 1}));
    EXPECT_FALSE(square->IsLanded());
    // The square now rests on the floor, so this drop returns false and publishes nothing.
    EXPECT_FALSE(board->Drop(1));
    EXPECT_EQ(published, std::vector<std::string>{"Drop"});
}

TEST_F(BoardOperations, HardDropFromTheStartLandsInOneCall) {
    auto board = std::make_shared<Board>();
    board->Record();
    board->Step();
    const auto piece = board->CurrentPolyomino();
    // Read before the drop, the ghost position gives the landing place and the number of rows,
    // whichever piece the bag dealt.
    const Vector2Int ghost = board->GetGhostPos();
    const int rows = piece->Pos().y - ghost.y;
    std::string pieceTransitions;
    auto pieceSubscription = piece->Collect(
        [&](const auto&, const auto&, const TransitionsPtr& t) { pieceTransitions = Names(t); });
    Watch(*board);
    board->HardDrop();
    EXPECT_TRUE(piece->IsLanded());
    EXPECT_EQ(piece->Pos(), ghost);
    std::string expected;
    // One Moved per row, so three rows give "Moved, Moved, Moved". Landing adds none, since Landed
    // collects no transition.
    for (int i = 0; i < rows; ++i) expected += (i ? ", " : "") + std::string("Moved");
    EXPECT_EQ(pieceTransitions, expected);
    EXPECT_EQ(published, std::vector<std::string>{"Land"});
}

TEST_F(BoardOperations, APieceNeverBlockedByAHardDropFallsOnWithTheNextStep) {
    auto square = Piece(2);
    auto board = PreparedBoard(square, {4, 41}, {Piece(4), Piece(5)});
    Watch(*board);
    board->HardDrop();
    // The drop ends after 20 rows, 41 to 21, without meeting an obstacle, so the piece is still
    // falling. The board's record of it shows as "null", and the next step takes the piece down
    // one more row.
    EXPECT_EQ(square->Pos(), (Vector2Int{4, 21}));
    EXPECT_FALSE(square->IsLanded());
    board->Step();
    EXPECT_EQ(square->Pos(), (Vector2Int{4, 20}));
    EXPECT_EQ(published, (std::vector<std::string>{"null", "Step"}));
}

TEST_F(BoardOperations, ShiftPutsTheIncomingPieceInThePlaceOfTheOldOne) {
    struct Case {
        const char* name;
        int currentScheme;
        Vector2Int pos;
        int nextScheme;
        Vector2Int expected;
    };
    // Between the square (2 by 2) and the line (4 by 4) both coordinates change by half the size
    // difference: +1 for an incoming line, -1 for an incoming square. In the last case that gives
    // (9, 11), where the flat line would cover columns 9 to 12, so it is kicked three to the left,
    // to x = 6.
    const std::vector<Case> cases = {
        {"3 by 3 for 3 by 3", 3, {4, 12}, 7, {4, 12}},
        {"square for the line", 2, {4, 20}, 1, {5, 21}},
        {"line for the square", 1, {3, 20}, 2, {2, 19}},
        {"line at the right wall kicked left", 2, {8, 10}, 1, {6, 11}},
    };
    for (const auto& c : cases) {
        auto current = Piece(c.currentScheme);
        auto next = Piece(c.nextScheme);
        auto last = Piece(5);
        auto board = PreparedBoard(current, c.pos, {next, last});
        EXPECT_TRUE(board->Shift({0, 0})) << c.name;
        EXPECT_EQ(board->CurrentPolyomino(), next) << c.name;
        EXPECT_EQ(next->Pos(), c.expected) << c.name;
        EXPECT_EQ(next->Board(), board) << c.name;
        EXPECT_EQ(current->Board(), nullptr) << c.name;
        EXPECT_EQ(board->NextPolyominos()[0], last) << c.name;
        EXPECT_EQ(board->NextPolyominos()[1], current) << c.name;
    }
}

TEST_F(BoardOperations, ASwappedOutPieceKeepsItsStateAndReturnsThroughTheSpawn) {
    auto t = Piece(3, 2);
    auto board = PreparedBoard(t, {4, 15}, {Piece(7), Piece(4)});
    // From the queue {7, 4} the first swap leaves {4, t} and the second {t, 7}, so t is next to
    // spawn.
    ASSERT_TRUE(board->Shift({0, 0}));
    ASSERT_TRUE(board->Shift({0, 0}));
    ASSERT_EQ(board->NextPolyominos()[0], t);
    board->HardDrop();

    TransitionsPtr published;
    // Starts non-null, so the null expected below must come from the callback.
    std::shared_ptr<const Polyomino> previous = std::make_shared<Polyomino>(t->Data(), 0);
    auto pieceSubscription = t->Collect([&](const auto& p, const auto&, const TransitionsPtr& tr) {
        previous = p;
        published = tr;
    });
    board->Step();
    EXPECT_EQ(board->CurrentPolyomino(), t);
    EXPECT_EQ(t->RotateTimes(), 2);
    EXPECT_EQ(t->Pos(), (Vector2Int{4, 20}));
    EXPECT_EQ(Names(published), "Removed, Added");
    EXPECT_EQ(previous, nullptr);
    // Each snapshot shows the piece as it was at its change, two records apart.
    const auto snapshotOf = [&](std::size_t k) {
        return std::dynamic_pointer_cast<Polyomino::SnapshotTransition>((*published)[k])
            ->Snapshot();
    };
    EXPECT_EQ(snapshotOf(0)->Board(), nullptr);
    // Removal clears the board but keeps position and state, so the snapshot shows where t stood
    // before the swap.
    EXPECT_EQ(snapshotOf(0)->Pos(), (Vector2Int{4, 15}));
    EXPECT_EQ(snapshotOf(0)->RotateTimes(), 2);
    EXPECT_EQ(snapshotOf(1)->Board(), board);
    EXPECT_EQ(snapshotOf(1)->Pos(), (Vector2Int{4, 20}));
    EXPECT_EQ(snapshotOf(1)->History(), t->History());
}

// Counts at the int limits: a column count beyond the board moves to the wall, a turn count turns
// by its remainder (a kick included). The T piece starts in state 3 (.4./13./.2.) at (4, 15) of an
// empty board.
TEST(BoardLimits, CountsAtTheIntLimitsMoveToTheWallAndTurnByTheirRemainder) {
    // The T has four states, so turn counts work modulo 4. From state 3, max leaves 3 and gives
    // state 2; max - 1 leaves 2 and gives 1; min leaves 0 and stays at 3, yet still publishes a
    // rotation; min + 1 leaves 1 and gives 0.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        std::function<bool(Board&)> operation;
        Vector2Int pos;
        int rotateTimes;
        std::string pieceTransitions;
        std::string boardTransitions;
    };
    using Operation = std::function<bool(Board&)>;
    const auto move = [](int steps) -> Operation {
        return [=](Board& b) { return b.Move(steps); };
    };
    const auto rotate = [](int times) -> Operation {
        return [=](Board& b) { return b.Rotate(times); };
    };
    // The columns come before the turn: with (max, max) the piece first reaches x = 8, where state
    // 2, three columns wide, would cover 8 to 10, so it is kicked to x = 7.
    const auto transform = [](Vector2Int trans) -> Operation {
        return [=](Board& b) { return b.Transform(trans); };
    };
    // State 3 fills two columns, so the walls stop it at x = 0 and x = 8, each four columns from x
    // = 4.
    const std::string four = "Moved, Moved, Moved, Moved";  // a T moving to either wall
    // clang-format off
    const std::vector<Case> cases = {
        {"Move(min)", move(kMin), {0, 15}, 3, four, "Move"},
        {"Move(max)", move(kMax), {8, 15}, 3, four, "Move"},
        {"Transform(min, 0)", transform({kMin, 0}), {0, 15}, 3, four, "Move"},
        {"Transform(max, max)", transform({kMax, kMax}), {7, 15}, 2, four + ", Rotated", "Rotate"},
        {"Rotate(max)", rotate(kMax), {4, 15}, 2, "Rotated", "Rotate"},
        {"Rotate(max - 1)", rotate(kMax - 1), {4, 15}, 1, "Rotated", "Rotate"},
        {"Rotate(min)", rotate(kMin), {4, 15}, 3, "Rotated", "Rotate"},
        {"Rotate(min + 1)", rotate(kMin + 1), {4, 15}, 0, "Rotated", "Rotate"},
    };
    // clang-format on
    for (const auto& c : cases) {
        auto t = Piece(3, 3);
        auto board = PreparedBoard(t, {4, 15}, {Piece(4), Piece(5)});
        std::string pieceTransitions, boardTransitions;
        auto pieceSubscription = t->Collect(
            [&](const auto&, const auto&, const auto& tr) { pieceTransitions = Names(tr); });
        auto boardSubscription = board->Collect(
            [&](const auto&, const auto&, const auto& tr) { boardTransitions = Names(tr); });
        EXPECT_TRUE(c.operation(*board)) << c.name;
        EXPECT_EQ(t->Pos(), c.pos) << c.name;
        EXPECT_EQ(t->RotateTimes(), c.rotateTimes) << c.name;
        EXPECT_EQ(pieceTransitions, c.pieceTransitions) << c.name;
        EXPECT_EQ(boardTransitions, c.boardTransitions) << c.name;
    }
}

TEST(BoardLimits, TheRotationLogLineCarriesTheTurnCountWhole) {
    Host::Testing::LogCapture log;
    auto board = PreparedBoard(Piece(3), {4, 15}, {Piece(4), Piece(5)});
    // This count is a multiple of 4 and leaves the state as it is, but the log must show it as
    // given, not as its remainder 0.
    ASSERT_TRUE(board->Rotate(std::numeric_limits<int>::min()));
    EXPECT_TRUE(log.Contains("Rotate: -2147483648"));
}

TEST(BoardLimits, AKickSearchWithTheWidestRangeFindsTheNearestFit) {
    // The vertical line at column 9 turned horizontal sticks out on the right: it fits two
    // columns to the left.
    auto board = std::make_shared<Board>();
    const auto& line = *Utils::PolyominoUtil::PolyominoDatas()[0].Shapes();
    const int kMin = std::numeric_limits<int>::min();
    const int kMax = std::numeric_limits<int>::max();
    // The flat line at x = 8 would cover columns 8 to 11 and first fits at x = 6, hence -2,
    // however far the range goes on.
    EXPECT_EQ(board->GetWallKickOffset(line[0], {8, 10}, {kMin, 0}), (Vector2Int{-2, 0}));
    EXPECT_EQ(board->GetWallKickOffset(line[0], {-3, 10}, {0, kMax}), (Vector2Int{3, 0}));
    // A zero offset is also the answer when nothing fits, so it does not by itself say that the
    // shape fits where it is.
    EXPECT_EQ(board->GetWallKickOffset(line[0], {8, -5}, {kMin, kMax}), (Vector2Int{0, 0}))
        << "below the floor nothing fits at any distance";
}

}  // namespace
}  // namespace Entities::Blockfalls::Testing
