// The board view on the shipped game scene: after every kind of change the grid layer shows what
// the board holds (its landed cells, with the falling piece over them), and gravity keeps the
// pace of the level.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Host/Graphics/Tilemap.h"
#include "Host/Testing/TempFolder.h"
#include "Scripts/Entities/Tests/BoardTesting.h"
#include "Scripts/Scenes/Games/Tests/GameScreen.h"

namespace {

using Entities::Blockfalls::Board;
using Entities::Blockfalls::BoardTestAccess;
using Entities::Blockfalls::Testing::Piece;
using Scenes::Games::Components::BoardView;
using Scenes::Games::Testing::GameScreen;
using Cell = std::pair<int, int>;

Host::Ref<BoardView> BoardViewOf(const GameScreen& game) {
    return game.Find("Board")->GetComponent<BoardView>();
}

// The cells where the grid layer differs from the board: the landed cells, with a falling piece
// drawn over them (also above the top row). Empty when the layer shows the board.
std::vector<std::string> LayerMismatches(const GameScreen& game) {
    const auto board = game.Board();
    const auto view = BoardViewOf(game);
    std::map<Cell, Host::TilePtr> expected;
    for (int x = 0; x < board->Size().x; ++x) {
        for (int y = 0; y < board->Size().y; ++y) {
            const int value = board->Grid()(x, y);
            if (value != 0) expected[{x, y}] = view->GetTile(value / 10, value % 10);
        }
    }
    const auto& piece = board->CurrentPolyomino();
    if (piece && !piece->IsLanded()) {
        const auto& shape = piece->ReadonlyShape();
        for (int i = 0; i < shape.GetLength(0); ++i) {
            for (int j = 0; j < shape.GetLength(1); ++j) {
                if (shape(i, j) == 0) continue;
                expected[{piece->Pos().x + j, piece->Pos().y - i}] =
                    view->GetTile(piece->Scheme(), shape(i, j));
            }
        }
    }
    std::vector<std::string> mismatches;
    for (const auto& [cell, tile] : expected) {
        if (view->grid->GetTile({cell.first, cell.second, 0}) != tile) {
            mismatches.push_back("(" + std::to_string(cell.first) + ", " +
                                 std::to_string(cell.second) + ")");
        }
    }
    if (view->grid->TileCount() != expected.size()) {
        mismatches.push_back(std::to_string(view->grid->TileCount()) + " tiles drawn for " +
                             std::to_string(expected.size()) + " cells");
    }
    return mismatches;
}

// Lands the first piece, then makes `queue` the next pieces and `landed` the only landed cells
// (drawn as landings draw them), and lets the next frame's step spawn queue[0].
void SpawnOver(GameScreen& game, const std::vector<Board::PolyominoPtr>& queue,
               const std::vector<Cell>& landed, int landedValue) {
    auto board = game.Board();
    game.View()->OnHardDrop();
    for (int x = 0; x < board->Size().x; ++x) {
        for (int y = 0; y < board->Size().y; ++y) BoardTestAccess::SetCell(*board, x, y, 0);
    }
    for (const auto& [x, y] : landed) BoardTestAccess::SetCell(*board, x, y, landedValue);
    BoardTestAccess::SetQueue(*board, queue);
    BoardViewOf(game)->RefreshTileLayer();
    game.headless.Step();
    ASSERT_EQ(board->CurrentPolyomino(), queue[0]) << "spawned on the next frame";
}

class BoardDrawingTest : public ::testing::Test {
protected:
    Host::Testing::TempFolder data{"blockfall-drawing"};
};

// A new piece is placed without a placement test, so it can appear over landed cells of the top
// rows (the T of the catalogue spawns at (4, 20) over row 19, columns 4 to 6). The cell it leaves
// shows the landed tile again, whatever takes the piece away.
TEST_F(BoardDrawingTest, ACellThatTheFallingPieceLeavesShowsTheLandedCellUnderIt) {
    struct Case {
        const char* what;
        Cell landed;
        void (*act)(GameScreen&);
    };
    const Case cases[] = {
        {"a move to the left",
         {6, 19},
         [](GameScreen& g) {
             g.View()->OnTransform({-1, 0});
         }},
        {"a rotation",
         {4, 19},
         [](GameScreen& g) {
             g.View()->OnTransform({0, 1});
         }},
        {"a swap for the square", {6, 19}, [](GameScreen& g) { g.View()->OnShift(1); }},
    };
    const int landedValue = Board::EncodeSchemeAndFlavor(5, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameScreen game(data.Path());
        const auto tee = Piece(3);
        SpawnOver(game, {tee, Piece(2)}, {c.landed}, landedValue);
        const auto view = BoardViewOf(game);
        const Host::Vector3Int cell{c.landed.first, c.landed.second, 0};
        ASSERT_EQ(view->grid->GetTile(cell).get(),
                  view->GetTile(3, tee->ReadonlyShape()(1, cell.x - 4)).get())
            << "the new piece is drawn over the landed cell";

        const auto pos = tee->Pos();
        const auto shape = tee->ReadonlyShape();
        c.act(game);
        const auto& now = game.Board()->CurrentPolyomino();
        ASSERT_TRUE(now != tee || now->Pos() != pos || now->ReadonlyShape() != shape)
            << "the piece left";
        EXPECT_EQ(view->grid->GetTile(cell).get(), view->GetTile(5, 1).get())
            << "the landed cell is drawn";
        EXPECT_EQ(LayerMismatches(game), std::vector<std::string>{});
    }
}

// A hard drop of a standing line into rows 0 and 1, full but for its column, clears them: the
// layer is rebuilt with the two rows above (a partial row and the line's top cells) moved down,
// already when the score counts the two lines.
TEST_F(BoardDrawingTest, ClearedRowsAreRedrawnWithTheCellsAboveMovedDownBeforeTheScoreCounts) {
    GameScreen game(data.Path());
    std::vector<Cell> landed;
    for (int x = 0; x < 10; ++x) {
        if (x == 4) continue;  // the standing line's column at (3, 20)
        landed.push_back({x, 0});
        landed.push_back({x, 1});
    }
    landed.push_back({0, 2});
    landed.push_back({9, 3});
    SpawnOver(game, {Piece(1, 1), Piece(2)}, landed, Board::EncodeSchemeAndFlavor(6, 2));
    ASSERT_EQ(LayerMismatches(game), std::vector<std::string>{});

    std::vector<std::vector<std::string>> atScoring;
    auto scoring = game.ViewModel()->Score()->Collect([&](int, int current, const auto&) {
        if (current > 0) atScoring.push_back(LayerMismatches(game));
    });
    game.View()->OnHardDrop();
    scoring->Dispose();
    const auto board = game.Board();
    ASSERT_EQ(board->TotalLinesCleared(), 2);
    EXPECT_EQ(atScoring, std::vector<std::vector<std::string>>{{}}) << "one score change, drawn";
    ASSERT_NE(board->Grid()(0, 0), 0) << "the partial row came down";
    ASSERT_NE(board->Grid()(4, 1), 0) << "and the line's top cells";
    EXPECT_EQ(LayerMismatches(game), std::vector<std::string>{});
}

// The interval falls by 0.04 s a level down to 0.2 s at level 20 and holds there.
TEST_F(BoardDrawingTest, GravityQuickensPastLevelTenAndKeepsThePaceOfLevelTwentyBeyondIt) {
    GameScreen game(data.Path());
    const auto view = BoardViewOf(game);
    const auto board = game.Board();
    const std::pair<int, float> cases[] = {{0, 0.96f},   {99, 0.6f},  {100, 0.56f}, {150, 0.36f},
                                           {189, 0.24f}, {190, 0.2f}, {250, 0.2f},  {100000, 0.2f}};
    for (const auto& [lines, interval] : cases) {
        BoardTestAccess::SetTotalLinesCleared(*board, lines);
        EXPECT_NEAR(view->GetStepInterval(), interval, 1e-5f) << lines << " lines";
    }

    // At 250 lines (level 26), frames of 10 ms: after the wait begun at level 1, a row every
    // 0.2 s.
    const std::vector<int> stepFrames = game.RowStepFrames(200);
    ASSERT_GE(stepFrames.size(), 4u);
    for (std::size_t i = 1; i < stepFrames.size(); ++i) {
        EXPECT_NEAR(stepFrames[i] - stepFrames[i - 1], 20, 1) << "step " << i;
    }
}

}  // namespace
