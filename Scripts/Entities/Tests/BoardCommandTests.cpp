/*
 * Runs the board commands against prepared boards and checks what the board publishes, records and
 * holds afterwards. A shared table builds each command from a board, so the same checks run over
 * all four commands, and a further command needs one more row there. Tests that play on a board
 * prepare a fresh one for each round, because a command changes the board it shares with the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Host/Core/Errors.h"
#include "Scripts/Entities/Commands/DropCommand.h"
#include "Scripts/Entities/Commands/HardDropCommand.h"
#include "Scripts/Entities/Commands/StepCommand.h"
#include "Scripts/Entities/Commands/TransformCommand.h"
#include "Scripts/Entities/Tests/BoardTesting.h"

namespace Entities::Commands {
namespace {

using Blockfalls::Board;
using Blockfalls::Testing::Names;
using Blockfalls::Testing::Piece;
using Blockfalls::Testing::PreparedBoard;
using Brenn::Commons::Entities::Command;

using MakeCommand = std::function<std::shared_ptr<Command>(std::shared_ptr<Board>)>;

struct Row {
    const char* name;
    MakeCommand make;
    std::string published;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"step", [](auto b) { return std::make_shared<StepCommand>(b); }, "Step"},
        {"drop", [](auto b) { return std::make_shared<DropCommand>(b, 2); }, "Drop"},
        {"hard drop", [](auto b) { return std::make_shared<HardDropCommand>(b); }, "Land"},
        {"transform",
         [](auto b) {
             // One column and one quarter turn together are published under the single name
             // "Rotate".
             return std::make_shared<TransformCommand>(b, Host::Vector2Int{1, 1});
         },
         "Rotate"},
    };
    return rows;
}

TEST(BoardCommands, EachExecutesItsBoardOperation) {
    for (const auto& row : Rows()) {
        auto board = PreparedBoard(Piece(3), {4, 20}, {Piece(4), Piece(5)});
        std::vector<std::string> published;
        auto subscription = board->Collect(
            [&](const auto&, const auto&, const auto& t) { published.push_back(Names(t)); });
        // Drops whatever arrived while subscribing, so the comparison sees the command alone.
        published.clear();
        row.make(board)->Execute();
        EXPECT_EQ(published, std::vector<std::string>{row.published}) << row.name;
    }
}

TEST(BoardCommands, ATransformMovesByItsColumnsAndTurnsByItsQuarterTurns) {
    struct Case {
        Host::Vector2Int transformation;
        Host::Vector2Int pos;
        int rotateTimes;
    };
    // A T has four states, so a turn of -1 from state 0 ends in state 3. The columns are added to
    // x = 4, as in 4 - 3 = 1, and the row stays 15.
    const Case cases[] = {
        {{-3, 0}, {1, 15}, 0},
        {{2, 0}, {6, 15}, 0},
        {{2, 1}, {6, 15}, 1},
        {{0, -1}, {4, 15}, 3},
    };
    for (const auto& c : cases) {
        auto t = Piece(3);
        auto board = PreparedBoard(t, {4, 15}, {Piece(4), Piece(5)});
        TransformCommand(board, c.transformation).Execute();
        EXPECT_EQ(t->Pos(), c.pos) << c.transformation.x << ", " << c.transformation.y;
        EXPECT_EQ(t->RotateTimes(), c.rotateTimes)
            << c.transformation.x << ", " << c.transformation.y;
    }
}

TEST(BoardCommands, AStoredDropRunsEachTimeItIsExecuted) {
    auto square = Piece(2);
    auto board = PreparedBoard(square, {4, 20}, {Piece(4), Piece(5)});
    DropCommand drop(board, 3);
    drop.Execute();
    drop.Execute();
    // Two drops of 3 rows, 20 to 17 to 14, each with its own record, hence turn 2.
    EXPECT_EQ(square->Pos(), (Host::Vector2Int{4, 14}));
    EXPECT_EQ(board->History()->Turn(), 2);
}

TEST(BoardCommands, NothingHappensOnAFinishedGame) {
    for (const auto& row : Rows()) {
        // The square covers rows 21 and 20 and rests on the filled row 19, so this one step lands
        // it and ends the game.
        auto board = PreparedBoard(Piece(2), {4, 21}, {Piece(4), Piece(5)},
                                   [](Board& b) { Blockfalls::Testing::FillRow(b, 19); });
        board->Step();
        ASSERT_TRUE(board->IsGameOver());
        const int turn = board->History()->Turn();
        const auto grid = board->Grid();
        row.make(board)->Execute();
        EXPECT_EQ(board->History()->Turn(), turn) << row.name;
        EXPECT_EQ(board->Grid(), grid) << row.name;
    }
}

TEST(BoardCommands, ExecutingWithoutABoardIsANullReference) {
    // The drop, hard drop and transform constructors accept a null board; their check is made in
    // Execute.
    for (const auto& row : Rows())
        EXPECT_THROW(row.make(nullptr)->Execute(), Host::NullReferenceError) << row.name;
}

}  // namespace
}  // namespace Entities::Commands
