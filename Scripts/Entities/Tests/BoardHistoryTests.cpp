// Undo, redo and reset of a board and its falling piece.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Recordables/Runtime/RedoTransition.h"
#include "Recordables/Runtime/ResetTransition.h"
#include "Recordables/Runtime/UndoTransition.h"
#include "Scripts/Entities/Tests/BoardTesting.h"

namespace Entities::Blockfalls::Testing {
namespace {

using Host::Vector2Int;

// The arguments of one callback, with `who` telling piece from board in the shared list.
struct Publication {
    std::string who;
    std::shared_ptr<const Brenn::Recordables::IRecordable<>> previous;
    std::shared_ptr<const Brenn::Recordables::IRecordable<>> current;
    TransitionsPtr transitions;
};

// Turn 0: an empty board. Turn 1: a T spawned at (4, 20). Turn 2: it fell to (4, 19).
// Turn 3: it moved to (6, 19).
class BoardHistory : public ::testing::Test {
protected:
    void SetUp() override {
        // The board starts with no falling piece and t at the front of the queue, so the first
        // step spawns it.
        board = PreparedBoard(nullptr, {}, {t, Piece(5)});
        board->Step();
        board->Step();
        board->Move(2);
        for (int turn = 0; turn <= 3; ++turn)
            boards.push_back(std::dynamic_pointer_cast<const Board>(board->History()->Get(turn)));
        // The piece is read from turn 1 on, so pieces[i] is turn i + 1 while boards[i] is turn i:
        // turn 3 is pieces[2] and boards[3].
        for (int turn = 1; turn <= 3; ++turn)
            pieces.push_back(std::dynamic_pointer_cast<const Polyomino>(t->History()->Get(turn)));
        // Piece and board write to the same list, which lets the tests check the order of their
        // publications.
        subscriptions.push_back(t->Collect<Brenn::Recordables::IRecordable<>>(
            [this](const auto& p, const auto& c, const auto& tr) {
                published.push_back({"piece", p, c, tr});
            }));
        subscriptions.push_back(board->Collect<Brenn::Recordables::IRecordable<>>(
            [this](const auto& p, const auto& c, const auto& tr) {
                published.push_back({"board", p, c, tr});
            }));
        // Removes anything delivered on subscribing, so the tests count from an empty list.
        published.clear();
    }

    // Compares by identity, since the marker is a shared instance; a null list or a second
    // transition gives false.
    static bool IsOnly(const TransitionsPtr& transitions, const TransitionPtr& marker) {
        return transitions && transitions->size() == 1 && (*transitions)[0] == marker;
    }

    PolyominoPtr t = Piece(3);
    std::shared_ptr<Board> board;
    std::vector<std::shared_ptr<const Board>> boards;      // by turn 0 to 3
    std::vector<std::shared_ptr<const Polyomino>> pieces;  // by turn 1 to 3
    std::vector<Publication> published;
    // Declared last, so released first, while the list the callbacks write to still exists.
    std::vector<Host::Rx::DisposablePtr> subscriptions;
};

// Undo takes board and piece back together from turn 3 to turn 2, and the piece publishes before
// its board.
TEST_F(BoardHistory, UndoRestoresTheBoardAndItsPieceThenRedoComesBack) {
    ASSERT_TRUE(board->Undoable());
    board->Undo();
    EXPECT_EQ(t->Pos(), (Vector2Int{4, 19}));
    EXPECT_EQ(board->History()->Turn(), 2);
    EXPECT_EQ(t->History()->Turn(), 2);
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[0].who, "piece");
    EXPECT_EQ(published[0].previous, pieces[2]);
    EXPECT_EQ(published[0].current, pieces[1]);
    EXPECT_TRUE(IsOnly(published[0].transitions, Brenn::Recordables::UndoTransition::Instance()));
    EXPECT_EQ(published[1].who, "board");
    EXPECT_EQ(published[1].previous, boards[3]);
    EXPECT_EQ(published[1].current, boards[2]);
    EXPECT_TRUE(IsOnly(published[1].transitions, Brenn::Recordables::UndoTransition::Instance()));

    ASSERT_TRUE(board->Redoable());
    board->Redo();
    EXPECT_EQ(t->Pos(), (Vector2Int{6, 19}));
    ASSERT_EQ(published.size(), 4u);
    EXPECT_EQ(published[2].who, "piece");
    EXPECT_EQ(published[2].current, pieces[2]);
    EXPECT_EQ(published[3].who, "board");
    EXPECT_EQ(published[3].previous, boards[2]);
    EXPECT_EQ(published[3].current, boards[3]);
    EXPECT_TRUE(IsOnly(published[3].transitions, Brenn::Recordables::RedoTransition::Instance()));
}

TEST_F(BoardHistory, UndoBeforeTheSpawnTakesThePieceOffTheBoardState) {
    board->Undo();
    board->Undo();
    // The third undo reaches turn 0, where t is still waiting at the front of the queue.
    board->Undo();
    EXPECT_EQ(board->CurrentPolyomino(), nullptr);
    EXPECT_EQ(board->NextPolyominos()[0], t);
    EXPECT_FALSE(board->Undoable());
    board->Redo();
    EXPECT_EQ(board->CurrentPolyomino(), t);
    EXPECT_EQ(t->Pos(), (Vector2Int{4, 20}));
    // The spawn took t out of a queue of two; redo brings back the refilled queue as well.
    EXPECT_EQ(board->NextPolyominos().Count(), 2);
}

TEST_F(BoardHistory, PlayingOnAfterAnUndoReplacesTheLaterTurns) {
    board->Undo();
    // After the undo the piece is at (4, 19). The move to column 3 is recorded as a new turn 3 in
    // place of the old one, which leaves nothing to redo.
    ASSERT_TRUE(board->Move(-1));
    EXPECT_EQ(t->Pos(), (Vector2Int{3, 19}));
    EXPECT_EQ(board->History()->Turn(), 3);
    // The fixture still holds the old turn-3 board, so the new one cannot share its address.
    EXPECT_NE(board->Current(), boards[3]);
    EXPECT_FALSE(board->Redoable());
    EXPECT_FALSE(t->Redoable());
}

TEST_F(BoardHistory, ResetBringsBackTheEmptyBoardOfTurnZero) {
    ASSERT_TRUE(board->Resetable());
    board->Reset();
    EXPECT_EQ(board->CurrentPolyomino(), nullptr);
    EXPECT_EQ(board->NextPolyominos().Count(), 2);  // the queue set up before turn 0
    // A reset is recorded as a further turn, 3 to 4, although it shows the very snapshot of turn
    // 0.
    EXPECT_EQ(board->History()->Turn(), 4);
    EXPECT_EQ(board->Current(), boards[0]);
    EXPECT_FALSE(board->Resetable());
    ASSERT_EQ(published.size(), 1u);  // the turn-0 board had no piece to reset
    EXPECT_EQ(published[0].who, "board");
    EXPECT_EQ(published[0].previous, boards[3]);
    EXPECT_EQ(published[0].current, boards[0]);
    EXPECT_TRUE(IsOnly(published[0].transitions, Brenn::Recordables::ResetTransition::Instance()));
    EXPECT_FALSE(t->Resetable());  // the piece joined at turn 1
}

}  // namespace
}  // namespace Entities::Blockfalls::Testing
