// Board state: placement, the kick search, landing, line clearing, the ghost and snapshots.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Host/Testing/LogCapture.h"
#include "Scripts/Entities/Tests/BoardTesting.h"

namespace Entities::Blockfalls::Testing {
namespace {

using Host::Vector2Int;

// Most tests here set up a board directly, call one stage of play such as landing or clearing, and
// check the grid, the counters and the names of the transitions published by the next record.
// PreparedBoard records its set-up as turn 0, so those names cover only what the test did
// afterwards. Pieces and shapes are chosen by scheme, counted from 1, and rotation state, counted
// from 0. A piece's position is the top left corner of its shape, blanks included, and y grows
// upwards from row 0 at the floor.
const Commons::Shape& ShapeOf(int scheme, int state) {
    return (*Utils::PolyominoUtil::PolyominoDatas()[static_cast<std::size_t>(scheme - 1)]
                 .Shapes())[static_cast<std::size_t>(state)];
}

// The transitions that the board's next record publishes.
std::string PublishedByNextRecord(Board& board) {
    // Stays if the record publishes nothing, which differs from "null", the text for a publication
    // without a list.
    std::string names = "(nothing)";
    auto subscription =
        board.Collect([&](const auto& previous, const auto&, const TransitionsPtr& t) {
            // The call made at subscription has no previous state and is skipped, so the result
            // comes from the record below.
            if (previous) names = Names(t);
        });
    // This adds a turn and uses up the pending transitions, so a second call wouldn't return the
    // same names.
    board.Record();
    subscription->Dispose();
    return names;
}

TEST(Board, StartsEmpty) {
    auto board = std::make_shared<Board>();
    EXPECT_EQ(board->Size(), (Vector2Int{10, 20}));
    // The grid's first index is x, whereas a shape's first index is its row.
    EXPECT_EQ(board->Grid().GetLength(0), 10);
    EXPECT_EQ(board->Grid().GetLength(1), 20);
    for (int cell : board->Grid().Data()) EXPECT_EQ(cell, 0);
    EXPECT_EQ(board->CurrentPolyomino(), nullptr);
    EXPECT_EQ(board->NextPolyominos().Count(), 0);
    EXPECT_EQ(board->NextPolyominos().Capacity(), 2);
    EXPECT_EQ(board->TotalLinesCleared(), 0);
    EXPECT_EQ(board->Level(), 1);
    EXPECT_FALSE(board->IsGameOver());
    // Without a piece the ghost position is (0, 0), which is also a real cell, so it can't serve
    // as a sign that there is no piece.
    EXPECT_EQ(board->GetGhostPos(), (Vector2Int{0, 0}));
    EXPECT_EQ(Board(7, 5).Size(), (Vector2Int{7, 5}));
}

TEST(Board, CellCodec) {
    EXPECT_EQ(Board::EncodeSchemeAndFlavor(7, 4), 74);
    int scheme = 0, flavor = 0;
    // The tens digit is the scheme and the units digit the flavour, returned through the two
    // reference arguments.
    Board::DecodeSchemeAndFlavor(63, scheme, flavor);
    EXPECT_EQ(scheme, 6);
    EXPECT_EQ(flavor, 3);
}

TEST(Board, PlacementTestsOnlyTheNonEmptyCells) {
    auto board = std::make_shared<Board>();
    // Column 0 is the only opening in row 5, used by the case of the line standing in its gap.
    FillRow(*board, 5, {0});
    struct Case {
        const char* name;
        int scheme, state;
        Vector2Int pos;
        bool overflowable, fits;
    };
    // The upright line fills column 1 of its shape, so at (-1, 3) its cells are x = 0, rows 3 to
    // 0, and only blanks lie outside. At (3, 2) it reaches row -1 and at (9, 3) it stands at x =
    // 10; both are refused although overflowable is true, which lifts only the limit at the top.
    // Scheme 2 at (4, 6) covers rows 6 and 5 and so meets the filled row.
    const std::vector<Case> cases = {
        {"vertical line with its empty column outside", 1, 1, {-1, 3}, false, true},
        {"vertical line reaching row -1", 1, 1, {3, 2}, true, false},
        {"vertical line past the right side", 1, 1, {9, 3}, true, false},
        {"cells in rows 20 and 21, overflowable", 2, 0, {4, 21}, true, true},
        {"cells in rows 20 and 21, not overflowable", 2, 0, {4, 21}, false, false},
        {"on a filled cell", 2, 0, {4, 6}, true, false},
        {"beside the filled row in its gap", 1, 1, {-1, 5}, false, true},
        {"far above the board", 3, 0, {4, 100}, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(board->CanPlacePolyomino(ShapeOf(c.scheme, c.state), c.pos, c.overflowable),
                  c.fits)
            << c.name;
    }
}

TEST(Board, KickSearchTriesTheBaseThenNearerDistancesRightBeforeLeft) {
    // A vertical line at column 4 on rows 10 to 13, with columns of filled cells that decide
    // which of the sideways offsets fit.
    struct Case {
        const char* name;
        std::vector<int> blockedColumns;
        Vector2Int range;
        Vector2Int expected;
    };
    // The line stands in column 4, so blocking columns 4 and 5 rules out offsets 0 and 1 and
    // leaves -1. With range (-1, 2) column 6 is free too, but distance 1 to the left is tried
    // before distance 2 to the right. An offset of (0, 0) means either that the base fits or that
    // nothing does, so the result alone doesn't tell a caller that the piece can be placed.
    const std::vector<Case> cases = {
        {"fits at the base", {}, {-2, 1}, {0, 0}},
        {"fits on both sides: right first", {4}, {-2, 1}, {1, 0}},
        {"right blocked: left", {4, 5}, {-2, 1}, {-1, 0}},
        {"right and one left blocked: two left", {3, 4, 5}, {-2, 1}, {-2, 0}},
        {"nothing within the range", {2, 3, 4, 5}, {-2, 1}, {0, 0}},
        {"range (0, 0) only tests the base", {4}, {0, 0}, {0, 0}},
        {"right is not in the range", {4}, {-1, 0}, {-1, 0}},
        {"nearer left before farther right", {4, 5}, {-1, 2}, {-1, 0}},
    };
    for (const auto& c : cases) {
        auto board = std::make_shared<Board>();
        // The first 11 is the row, which lies within the line's rows 10 to 13; the second is the
        // cell value, scheme 1 with flavour 1.
        for (int x : c.blockedColumns) BoardTestAccess::SetCell(*board, x, 11, 11);
        // Made anew for each case, so the comparison below sees the messages of one search only.
        Host::Testing::LogCapture log;
        EXPECT_EQ(board->GetWallKickOffset(ShapeOf(1, 1), {3, 13}, c.range), c.expected) << c.name;
        // Exactly one message is expected however many offsets are tried, and it reports the range
        // passed in, not the offset found.
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>{"[Brenn.Entities.Blockfalls.Board.GetWallKickOffset] "
                                           "Column difference: left=" +
                                           std::to_string(c.range.x) +
                                           ", right=" + std::to_string(c.range.y)})
            << c.name;
    }
}

TEST(Board, LandingWithACellAboveTheTopEndsTheGame) {
    // At (4, 20) the piece covers rows 20 and 19. The top row of the board is 19, so one of its
    // rows is outside.
    auto board =
        PreparedBoard(Piece(2), {4, 20}, {Piece(3), Piece(4)}, [](Board& b) { FillRow(b, 18); });
    // A copy rather than a reference; a reference would compare the grid with itself below.
    const auto grid = board->Grid();
    EXPECT_FALSE(board->LandPolyomino());
    EXPECT_TRUE(board->IsGameOver());
    EXPECT_FALSE(board->CurrentPolyomino()->IsLanded());
    // A refused landing writes nothing at all, not even the cells in row 19 that would fit.
    EXPECT_EQ(board->Grid(), grid);
    EXPECT_EQ(PublishedByNextRecord(*board), "GameOver");
}

TEST(Board, LandingWritesTheCellsWithTheirSchemeAndFlavour) {
    auto board = PreparedBoard(Piece(3, 2), {4, 2}, {Piece(3), Piece(4)});  // .../432/.1.
    EXPECT_TRUE(board->LandPolyomino());
    EXPECT_TRUE(board->CurrentPolyomino()->IsLanded());
    // The shape's middle row 432 lies at y = 1 from x = 4, and the 1 below it at (5, 0). With
    // scheme 3 these become 34, 33, 32 and 31.
    EXPECT_EQ(board->Grid()(4, 1), 34);
    EXPECT_EQ(board->Grid()(5, 1), 33);
    EXPECT_EQ(board->Grid()(6, 1), 32);
    EXPECT_EQ(board->Grid()(5, 0), 31);
    // A blank of the shape leaves its grid cell as it was.
    EXPECT_EQ(board->Grid()(4, 0), 0);
    // Once landed, the piece's own cells fill the grid beneath it, yet its ghost stays at its own
    // position.
    EXPECT_EQ(board->GetGhostPos(), (Vector2Int{4, 2}));
    EXPECT_EQ(PublishedByNextRecord(*board), "Land");
}

TEST(Board, ALineAtTheBottomClearsRowZeroAndEverythingMovesDown) {
    auto board = PreparedBoard(Piece(1, 0), {2, 1}, {Piece(3), Piece(4)}, [](Board& b) {
        // The flat line lies in the second row of its shape, so at (2, 1) it fills x = 2 to 5 of
        // row 0, exactly this gap. The two marker cells show how far the rows above move.
        FillRow(b, 0, {2, 3, 4, 5});
        BoardTestAccess::SetCell(b, 0, 1, 21);
        BoardTestAccess::SetCell(b, 9, 19, 72);
    });
    Host::Testing::LogCapture log;
    ASSERT_TRUE(board->LandPolyomino());
    // Landing alone removes no rows; clearing is a separate call that has to come after the cells
    // are written.
    board->ClearFilledLines();
    EXPECT_EQ(board->Grid()(0, 0), 21);
    EXPECT_EQ(board->Grid()(9, 18), 72);
    for (int x = 1; x < 10; ++x) EXPECT_EQ(board->Grid()(x, 0), 0) << x;
    // The top row has nothing above it to move down, so it must end up empty.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(board->Grid()(x, 19), 0) << x;
    EXPECT_EQ(board->TotalLinesCleared(), 1);
    EXPECT_EQ(board->Level(), 1);
    EXPECT_TRUE(log.Contains(
        "[Brenn.Entities.Blockfalls.Board.ClearFilledLines] Cleared 1 lines. Total: 1"));
    // Transitions pile up between records and are published together, in the order in which they
    // happened.
    EXPECT_EQ(PublishedByNextRecord(*board), "Land, ClearLines[0]x1");
}

TEST(Board, OnlyFullRowsAreClearedHighestFirst) {
    // A vertical line in column 0 over rows 3 to 6; rows 3 and 5 full with it, 4 and 6 not.
    auto board = PreparedBoard(Piece(1, 1), {-1, 6}, {Piece(3), Piece(4)}, [](Board& b) {
        // After the clear, row 4 drops by one to row 3, while rows 6 and 7 drop by two to rows 4
        // and 5. That is why the marker 55 from (3, 7) is expected at (3, 5).
        FillRow(b, 3, {0});
        FillRow(b, 4, {0, 5});
        FillRow(b, 5, {0});
        FillRow(b, 6, {0, 7});
        BoardTestAccess::SetCell(b, 3, 7, 55);
    });
    Host::Testing::LogCapture log;
    ASSERT_TRUE(board->LandPolyomino());
    board->ClearFilledLines();
    EXPECT_EQ(board->TotalLinesCleared(), 2);
    EXPECT_EQ(board->Grid()(5, 3), 0);   // the gap of the former row 4
    EXPECT_EQ(board->Grid()(0, 3), 13);  // the line's cell that was in row 4 (flavour 3)
    EXPECT_EQ(board->Grid()(7, 4), 0);   // the gap of the former row 6
    EXPECT_EQ(board->Grid()(0, 4), 11);  // the line's top cell
    EXPECT_EQ(board->Grid()(3, 5), 55);
    EXPECT_EQ(board->Grid()(3, 7), 0);
    EXPECT_TRUE(log.Contains("Cleared 2 lines. Total: 2"));
    // The rows are listed by their numbers before the clear. Going from the top down keeps those
    // numbers valid: removing row 5 doesn't move row 3, whereas removing row 3 first would turn
    // row 5 into row 4.
    EXPECT_EQ(PublishedByNextRecord(*board), "Land, ClearLines[5,3]x2");
}

TEST(Board, TenClearedLinesRaiseTheLevel) {
    // With no falling piece the position is ignored, and the loop puts in its own pieces.
    auto board = PreparedBoard(nullptr, {}, {});
    Host::Testing::LogCapture log;
    // Ten landings of a vertical line in column 0, each completing one row.
    for (int i = 0; i < 10; ++i) {
        auto line = Piece(1, 1);
        BoardTestAccess::PutFalling(*board, line, {-1, 3});
        // The line covers column 0 in rows 3 to 0, so its lowest cell fills the one gap in row 0
        // when it lands.
        FillRow(*board, 0, {0});
        ASSERT_TRUE(board->LandPolyomino());
        board->ClearFilledLines();
        board->Record();
        // The other three cells of the line drop to rows 2 to 0 after the clear. They are removed
        // so that the next line doesn't start on top of filled cells.
        for (int y = 0; y < 3; ++y) BoardTestAccess::SetCell(*board, 0, y, 0);
        // The tenth clear, at i = 9, brings the total to 10 and the level to 10 / 10 + 1 = 2.
        EXPECT_EQ(board->Level(), i == 9 ? 2 : 1);
    }
    EXPECT_EQ(board->TotalLinesCleared(), 10);
}

TEST(Board, GhostIsWhereTheFallingPieceWouldRest) {
    struct Case {
        const char* name;
        Vector2Int pos;
        std::vector<int> filledRows;
        Vector2Int ghost;
    };
    // The piece is two rows high, so resting on row 9 puts its lower row at 10 and its position at
    // y = 11. The search goes down from the piece and stops at the first obstacle, row 9, not at
    // the filled row 4 further down. A start at y = 60 shows that it isn't limited to the height
    // of the board.
    const std::vector<Case> cases = {
        {"from the top of an empty board", {4, 20}, {}, {4, 1}},
        {"on the floor", {4, 1}, {}, {4, 1}},
        {"on filled cells", {4, 6}, {4}, {4, 6}},
        {"over filled cells", {4, 20}, {4, 9}, {4, 11}},
        {"from far above", {4, 60}, {}, {4, 1}},
    };
    for (const auto& c : cases) {
        auto board = PreparedBoard(Piece(2), c.pos, {Piece(3), Piece(4)}, [&](Board& b) {
            for (int y : c.filledRows) FillRow(b, y);
        });
        EXPECT_EQ(board->GetGhostPos(), c.ghost) << c.name;
    }
}

TEST(Board, SnapshotsHaveTheirOwnGridButShareThePieces) {
    auto current = Piece(3);
    auto board = PreparedBoard(current, {4, 20}, {Piece(4), Piece(5)});
    board->Step();
    // Current() gives the state stored by the last record, a separate object from the live board,
    // as the next checks confirm.
    auto snapshot = std::dynamic_pointer_cast<const Board>(board->Current());
    ASSERT_NE(snapshot, nullptr);
    EXPECT_NE(snapshot, board);
    EXPECT_EQ(snapshot->CurrentPolyomino(), current);
    EXPECT_EQ(snapshot->NextPolyominos()[0], board->NextPolyominos()[0]);
    EXPECT_EQ(snapshot->NextPolyominos()[1], board->NextPolyominos()[1]);
    board->HardDrop();
    // The landing changes the live grid only; the snapshot was taken while the grid was still
    // empty.
    EXPECT_NE(snapshot->Grid(), board->Grid());
    for (int cell : snapshot->Grid().Data()) EXPECT_EQ(cell, 0);
    EXPECT_TRUE(snapshot->CurrentPolyomino()->IsLanded());  // the live piece, read now
    EXPECT_EQ(snapshot->Size(), board->Size());

    // The copy constructor takes over the size alone, without pieces, queue or history. A copy
    // with the contents comes from Snapshot() instead.
    const Board blank(*board);
    EXPECT_EQ(blank.Size(), board->Size());
    EXPECT_EQ(blank.CurrentPolyomino(), nullptr);
    EXPECT_EQ(blank.NextPolyominos().Count(), 0);
    EXPECT_EQ(blank.History(), nullptr);
}

// Snapshots of turns that left the grid as it was share one grid; no later write (a landing, a
// clear, a landing after an undo, a change made to a snapshot copy) reaches a recorded grid.
TEST(Board, RecordedGridsStayAsTheyWereRecorded) {
    auto board = PreparedBoard(Piece(1), {0, 20}, {Piece(4), Piece(5)}, [](Board& b) {
        FillRow(b, 0, {0, 1, 2, 3});
    });
    std::vector<std::shared_ptr<const Board>> snapshots;
    // Copies of the values at the time of each publication. The snapshots may share grids, so a
    // stray write would show only against these.
    std::vector<Host::Array2D<int>> grids;
    // The callback also runs at subscription, so index 0 holds turn 0, index 1 the drop and index
    // 2 the first move.
    auto subscription = board->Collect([&](const auto&, const auto& current, const auto&) {
        snapshots.push_back(current);
        grids.push_back(current->Grid());
    });
    board->Drop(3);
    board->Move(1);
    // Compares addresses, not contents: a move writes no cells, so both turns refer to the same
    // grid object.
    EXPECT_EQ(&snapshots[1]->Grid(), &snapshots[2]->Grid()) << "an unchanged grid is shared";
    board->Move(-1);
    board->HardDrop();  // the line lands in row 0 and clears it
    ASSERT_EQ(board->TotalLinesCleared(), 1);
    board->Undo();
    board->Undo();
    board->HardDrop();              // lands again, written into the grid restored from a snapshot
    auto copy = board->Snapshot();  // shares the grid of the last record until written
    // Writing to the copy has to separate its grid from the recorded one first, or the last
    // snapshot would change with it.
    BoardTestAccess::SetCell(*copy, 9, 9, 11);
    EXPECT_EQ(copy->Grid()(9, 9), 11);
    // Four operations reach turn 4, two undos go back to turn 2, and the second hard drop makes a
    // new turn 3.
    EXPECT_EQ(board->History()->Turn(), 3);

    ASSERT_EQ(snapshots.size(), grids.size());
    for (std::size_t k = 0; k < snapshots.size(); ++k)
        EXPECT_EQ(snapshots[k]->Grid(), grids[k]) << "publication " << k;
    // The live grid still equals the last publication, so the write to the copy didn't reach it
    // either.
    EXPECT_EQ(board->Grid(), grids.back());
    EXPECT_EQ(std::dynamic_pointer_cast<const Board>(board->History()->Get(0))->Grid(), grids[0]);
}

TEST(Board, TheLiveGridStaysTheSameObjectThroughRecordsAndUndo) {
    auto board = PreparedBoard(Piece(2), {4, 20}, {Piece(4), Piece(5)});
    // Code that keeps a reference to the live grid relies on this address staying valid; undo and
    // redo have to change the contents in place.
    const Host::Array2D<int>* grid = &board->Grid();
    board->HardDrop();
    board->Undo();
    board->Redo();
    EXPECT_EQ(&board->Grid(), grid);
    // The same object must also hold the right contents: after the redo, the landed piece's cell
    // is back.
    EXPECT_NE(board->Grid()(4, 0), 0);
}

}  // namespace
}  // namespace Entities::Blockfalls::Testing
