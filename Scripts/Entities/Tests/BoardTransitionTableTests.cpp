// What each recorded turn publishes: every operation and outcome, the transitions of the pieces
// and of the board in the order their observers receive them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Host/Testing/LogCapture.h"
#include "Scripts/Entities/Tests/BoardTesting.h"

namespace Entities::Blockfalls::Testing {
namespace {

using Result = std::optional<bool>;  // none for the operations without a result

// One case of the table. The setup builds a new board for the case, the operation runs once on it,
// and both its return value and the published lines are compared. An empty published list also
// states that the turn counter stays where it was.
struct Row {
    const char* name;
    std::function<std::shared_ptr<Board>()> setup;
    std::function<Result(Board&)> operation;
    Result result;
    // "<observer>: <transitions>" in call order; observers: current, next, last (the queue's index
    // 0 and 1 when the operation starts) and board.
    std::vector<std::string> published;
};

// Falling piece `current` at `pos` over the queue (L hook, S step).
std::function<std::shared_ptr<Board>()> Falling(int scheme, Host::Vector2Int pos,
                                                std::function<void(Board&)> fill = nullptr) {
    // The arguments are captured by value because the returned function runs later from the static
    // table, long after this call has ended. Each run builds new pieces and a new board, so one
    // case can't affect another.
    return [=] { return PreparedBoard(Piece(scheme), pos, {Piece(7), Piece(4)}, fill); };
}

// Rows 0 and 1 filled but for columns 4 and 5.
void TwoRowsWithAGap(Board& board) {
    FillRow(board, 0, {4, 5});
    FillRow(board, 1, {4, 5});
}

// A square covers two rows, its position naming the upper one, so at (4, 21) it fills rows 21 and
// 20 and rests on this row. At (4, 22) it can still fall once.
void FullRow19(Board& board) {
    FillRow(board, 19);
}

// A T falling at (4, 20) has been swapped twice, so it waits at the front of the queue with its
// removal still pending, behind the falling S.
std::shared_ptr<Board> SwappedOutTAtTheFront() {
    auto board = Falling(3, {4, 20})();
    // T goes to the back and L comes in, which leaves the queue as S, T.
    board->Shift({0, 0});
    // L goes to the back and S comes in, which leaves T, L with T in front.
    board->Shift({0, 0});
    return board;
}

// Adapts an operation without a result to the signature Row needs. A member pointer such as
// &Board::Step converts to the std::function, which calls it on the board passed in.
Result Do(std::function<void(Board&)> operation, Board& board) {
    operation(board);
    return std::nullopt;
}

// Built once, on the first call. Landing adds no transition to the piece: a square hard dropped
// from row 5 lists its four moves to row 1, and one that lands where it is publishes null. The
// drop from row 41 lists twenty moves, ends at row 21 without being blocked, and so has no Land on
// the board.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"Step, piece falls",
         Falling(2, {4, 20}),
         [](Board& b) { return Do(&Board::Step, b); },
         std::nullopt,
         {"current: Moved", "board: Step"}},
        {"Step, piece blocked and lands",
         Falling(2, {4, 1}),
         [](Board& b) { return Do(&Board::Step, b); },
         std::nullopt,
         {"current: null", "board: Land"}},
        {"Step, piece lands and clears rows",
         Falling(2, {4, 1}, TwoRowsWithAGap),
         [](Board& b) { return Do(&Board::Step, b); },
         std::nullopt,
         {"current: null", "board: Land, ClearLines[1,0]x2"}},
        {"Step, piece blocked, game over",
         Falling(2, {4, 21}, FullRow19),
         [](Board& b) { return Do(&Board::Step, b); },
         std::nullopt,
         {"current: null", "board: GameOver"}},
        {"Step, spawn after a landed piece",
         [] {
             // The square at row 1 covers rows 1 and 0, so the Step below lands it. That leaves
             // the spawn to the Step under test.
             auto board = Falling(2, {4, 1})();
             board->Step();
             return board;
         },
         [](Board& b) { return Do(&Board::Step, b); },
         std::nullopt,
         {"next: Added", "board: RemovePolyomino(current), Enqueue, AddPolyomino(next), Spawn"}},
        {"Step, spawn of a piece swapped out earlier",
         [] {
             // Landing S first makes the tested Step spawn T, whose pending Removed is then
             // published in one list with its Added.
             auto board = SwappedOutTAtTheFront();
             board->HardDrop();
             return board;
         },
         [](Board& b) { return Do(&Board::Step, b); },
         std::nullopt,
         {"next: Removed, Added",
          "board: RemovePolyomino(current), Enqueue, AddPolyomino(next), Spawn"}},
        {"Step, first spawn of a new board",
         [] {
             // With no current piece there is no "current" observer, and the board's list starts
             // at Enqueue because nothing has to be removed.
             return PreparedBoard(nullptr, {}, {Piece(3), Piece(7)});
         },
         [](Board& b) { return Do(&Board::Step, b); },
         std::nullopt,
         {"next: Added", "board: Enqueue, AddPolyomino(next), Spawn"}},
        {"Transform, moves only",
         Falling(3, {4, 20}),
         [](Board& b) {
             // Two columns to the right give the piece one Moved for each column, while the board
             // lists a single Move.
             return Result(b.Transform({2, 0}));
         },
         true,
         {"current: Moved, Moved", "board: Move"}},
        {"Transform, moves and rotates",
         Falling(3, {4, 20}),
         [](Board& b) {
             // One column left and one turn. The piece lists both changes, but the board reports
             // Rotate alone when a turn succeeded.
             return Result(b.Transform({-1, 1}));
         },
         true,
         {"current: Moved, Rotated", "board: Rotate"}},
        {"Transform, move blocked, rotates",
         Falling(3, {0, 20}),
         [](Board& b) {
             // T already touches column 0, so the move fails while the turn goes through. One of
             // the two is enough for a true result.
             return Result(b.Transform({-1, 1}));
         },
         true,
         {"current: Rotated", "board: Rotate"}},
        {"Transform, neither",
         Falling(2, {4, 20}),
         [](Board& b) {
             // The square has a single rotation state and no move is asked for, so nothing changes
             // and nothing is published.
             return Result(b.Transform({0, 1}));
         },
         false,
         {}},
        {"Move",
         Falling(3, {4, 20}),
         [](Board& b) { return Result(b.Move(-3)); },
         true,
         {"current: Moved, Moved, Moved", "board: Move"}},
        {"Move, blocked",
         Falling(3, {7, 20}),
         [](Board& b) { return Result(b.Move(1)); },
         false,
         {}},
        {"Rotate",
         Falling(3, {4, 20}),
         [](Board& b) { return Result(b.Rotate(1)); },
         true,
         {"current: Rotated", "board: Rotate"}},
        {"Rotate, the square",
         Falling(2, {4, 20}),
         [](Board& b) { return Result(b.Rotate(1)); },
         false,
         {}},
        {"Drop",
         Falling(3, {4, 20}),
         [](Board& b) { return Result(b.Drop(3)); },
         true,
         {"current: Moved, Moved, Moved", "board: Drop"}},
        {"Drop, resting piece",
         Falling(2, {4, 1}),
         [](Board& b) { return Result(b.Drop(1)); },
         false,
         {}},
        {"Drop, zero rows",
         Falling(2, {4, 20}),
         [](Board& b) { return Result(b.Drop(0)); },
         false,
         {}},
        {"HardDrop, lands",
         Falling(2, {4, 5}),
         [](Board& b) { return Do(&Board::HardDrop, b); },
         std::nullopt,
         {"current: Moved, Moved, Moved, Moved", "board: Land"}},
        {"HardDrop, lands and clears rows",
         Falling(2, {4, 5}, TwoRowsWithAGap),
         [](Board& b) { return Do(&Board::HardDrop, b); },
         std::nullopt,
         {"current: Moved, Moved, Moved, Moved", "board: Land, ClearLines[1,0]x2"}},
        {"HardDrop, game over",
         Falling(2, {4, 22}, FullRow19),
         [](Board& b) { return Do(&Board::HardDrop, b); },
         std::nullopt,
         {"current: Moved", "board: GameOver"}},
        {"HardDrop, never blocked",
         Falling(2, {4, 41}),
         [](Board& b) { return Do(&Board::HardDrop, b); },
         std::nullopt,
         {"current: Moved, Moved, Moved, Moved, Moved, Moved, Moved, Moved, Moved, Moved, Moved, "
          "Moved, Moved, "
          "Moved, Moved, Moved, Moved, Moved, Moved, Moved",
          "board: null"}},
        {"Shift",
         Falling(3, {4, 20}),
         [](Board& b) {
             // The piece swapped out publishes nothing in this turn, although the board lists its
             // removal. Its own Removed waits until the piece is recorded again.
             return Result(b.Shift({0, 0}));
         },
         true,
         {"next: Added",
          "board: RemovePolyomino(current), Enqueue, AddPolyomino(next), Spawn, Shift"}},
        {"Shift, incoming piece swapped out earlier",
         SwappedOutTAtTheFront,
         [](Board& b) {
             // T comes back into play here, so its list starts with the Removed left from its
             // earlier swap, followed by the new Added.
             return Result(b.Shift({0, 0}));
         },
         true,
         {"next: Removed, Added",
          "board: RemovePolyomino(current), Enqueue, AddPolyomino(next), Spawn, Shift"}},
        {"Shift, fits nowhere",
         [] {
             // The incoming line lies flat and is four cells wide, while row 1 is open in columns
             // 4 and 5 alone. The swap is refused as a whole: the result is false and neither the
             // pieces nor the board publish.
             return PreparedBoard(Piece(2), {4, 1}, {Piece(1, 0), Piece(3)}, [](Board& b) {
                 FillRow(b, 1, {4, 5});
             });
         },
         [](Board& b) {
             return Result(b.Shift({0, 0}));
         },
         false,
         {}},
        {"Step after game over",
         [] {
             auto board = Falling(2, {4, 21}, FullRow19)();
             // Row 19 blocks the square at row 21, so this Step ends the game and the tested one
             // has nothing left to do.
             board->Step();
             return board;
         },
         [](Board& b) { return Do(&Board::Step, b); },
         std::nullopt,
         {}},
        {"Transform after game over",
         [] {
             auto board = Falling(2, {4, 21}, FullRow19)();
             // Ends the game before the test. The cells to the left of the square are empty, so
             // the false result below doesn't come from a blocked move.
             board->Step();
             return board;
         },
         [](Board& b) {
             return Result(b.Transform({-1, 0}));
         },
         false,
         {}},
        {"HardDrop on a landed piece",
         [] {
             auto board = Falling(2, {4, 1})();
             // Lands the square, which stays the current piece until the next Step spawns another.
             // A hard drop in between must not land it twice.
             board->Step();
             return board;
         },
         [](Board& b) { return Do(&Board::HardDrop, b); },
         std::nullopt,
         {}},
    };
    return rows;
}

// Observers are attached to the pieces by the role they have before the operation, since a spawn
// or shift changes which piece is current and which is next.
TEST(BoardTransitionTable, EachTurnPublishesThePieceAndThenTheBoard) {
    Host::Testing::LogCapture log;
    for (const auto& row : Rows()) {
        // Adds the case name to each failure message, which would otherwise show just the shared
        // assertion lines.
        SCOPED_TRACE(row.name);
        auto board = row.setup();
        const int turnBefore = board->History()->Turn();

        struct Role {
            std::string name;
            PolyominoPtr piece;
        };
        // Filled before the operation and left alone after it. The shared pointers keep each piece
        // alive, so comparing addresses stays valid even if the board lets a piece go.
        std::vector<Role> roles;
        if (board->CurrentPolyomino()) roles.push_back({"current", board->CurrentPolyomino()});
        const auto& queue = board->NextPolyominos();
        if (queue.Count() > 0) roles.push_back({"next", queue[0]});
        if (queue.Count() > 1) roles.push_back({"last", queue[1]});
        // Matches by identity, not by scheme, so two pieces of the same kind stay apart. A piece
        // that had no role at the start, such as one just enqueued, is called "new".
        const auto roleOf = [&roles](const PolyominoPtr& piece) {
            for (const auto& role : roles) {
                if (role.piece == piece) return role.name;
            }
            return std::string("new");
        };

        std::vector<std::string> published;
        // Declared after the list its callbacks write to, so it is destroyed first and no callback
        // is left with a dangling reference.
        std::vector<Host::Rx::DisposablePtr> subscriptions;
        for (const auto& role : roles) {
            // The name is copied into the callback, while the list and roleOf are taken by
            // reference because they live to the end of the case. All callbacks append to one
            // list, which is what makes the order between pieces and board testable.
            subscriptions.push_back(role.piece->Collect(
                [&published, &roleOf, name = role.name](const auto&, const auto&,
                                                        const TransitionsPtr& transitions) {
                    published.push_back(name + ": " + Names(transitions, roleOf));
                }));
        }
        subscriptions.push_back(board->Collect(
            [&published, &roleOf](const auto&, const auto&, const TransitionsPtr& transitions) {
                published.push_back("board: " + Names(transitions, roleOf));
            }));
        published.clear();  // the calls made at subscription

        const Result result = row.operation(*board);

        EXPECT_EQ(result, row.result);
        EXPECT_EQ(published, row.published);
        // A turn that publishes advances the counter by exactly one, however many moves it holds:
        // four Moved from a hard drop are still one turn. A refused operation must not use up a
        // turn.
        EXPECT_EQ(board->History()->Turn(), turnBefore + (row.published.empty() ? 0 : 1));
    }
}

}  // namespace
}  // namespace Entities::Blockfalls::Testing
