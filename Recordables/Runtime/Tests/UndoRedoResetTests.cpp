/*
 * Checks how undo, redo and reset move a recordable between its turns and what observers receive.
 * Undo and Redo go to a stored record and copy it back into the live object, while Reset stores
 * the first snapshot again as a new turn and so can itself be undone. Both fixtures record three
 * turns before they subscribe, so the call log holds only what a test sets off; the second adds a
 * nest to show who publishes first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Host/Core/Errors.h"
#include "Recordables/Runtime/RedoTransition.h"
#include "Recordables/Runtime/ResetTransition.h"
#include "Recordables/Runtime/Tests/Counter.h"
#include "Recordables/Runtime/UndoTransition.h"

namespace Brenn::Recordables::Testing {
namespace {

// A counter recorded at turns 0, 1 and 2 with the values 10, 11 and 12.
class UndoRedoReset : public ::testing::Test {
protected:
    void SetUp() override {
        for (int turn = 0; turn < 3; ++turn) {
            counter->Change(10 + turn);
            counter->Record();
            // Keeps the stored object itself, so snapshots[t] is the record of turn t with value
            // 10 + t, and tests can compare by pointer.
            snapshots.push_back(std::dynamic_pointer_cast<const Counter>(counter->Current()));
        }
        subscription = Observe(*counter, calls, "counter");
    }

    // Comparing pointers is enough because each marker has one instance; the null check comes
    // first since a list may be null.
    static bool IsOnly(const TransitionsPtr& transitions, const TransitionPtr& marker) {
        return transitions && transitions->size() == 1 && (*transitions)[0] == marker;
    }

    std::shared_ptr<Counter> counter = std::make_shared<Counter>();
    std::vector<std::shared_ptr<const Counter>> snapshots;
    std::vector<Call> calls;
    // Declared after calls, to which the observer holds a reference, so it is destroyed first.
    Host::Rx::DisposablePtr subscription;
};

TEST_F(UndoRedoReset, UndoRestoresThePreviousTurnAndRedoComesBack) {
    ASSERT_TRUE(counter->Undoable());
    counter->Undo();
    EXPECT_EQ(counter->value, 11);
    EXPECT_EQ(counter->History()->Turn(), 1);
    ASSERT_EQ(calls.size(), 1u);
    // For an undo, previous is the state being left, not the one with the lower turn: going from 2
    // to 1 passes snapshot 2 and then snapshot 1.
    EXPECT_EQ(calls[0].previous, snapshots[2]);
    EXPECT_EQ(calls[0].current, snapshots[1]);
    EXPECT_TRUE(IsOnly(calls[0].transitions, UndoTransition::Instance()));

    ASSERT_TRUE(counter->Redoable());
    counter->Redo();
    EXPECT_EQ(counter->value, 12);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].previous, snapshots[1]);
    EXPECT_EQ(calls[1].current, snapshots[2]);
    EXPECT_TRUE(IsOnly(calls[1].transitions, RedoTransition::Instance()));
}

TEST_F(UndoRedoReset, RecordingAfterAnUndoReplacesTheLaterTurns) {
    counter->Undo();
    counter->Change(99);
    // The undo left turn 1 current, so this record lands at turn 2 and replaces the one with value
    // 12; nothing is left to redo.
    counter->Record();
    EXPECT_EQ(counter->History()->Turn(), 2);
    EXPECT_NE(counter->Current(), snapshots[2]);
    EXPECT_EQ(std::dynamic_pointer_cast<const Counter>(counter->Current())->value, 99);
    EXPECT_FALSE(counter->Redoable());
    EXPECT_EQ(calls.back().previous, snapshots[1]);
}

TEST_F(UndoRedoReset, ResetRecordsTheFirstSnapshotAsANewTurn) {
    ASSERT_TRUE(counter->Resetable());
    counter->Reset();
    EXPECT_EQ(counter->value, 10);
    EXPECT_EQ(counter->History()->Turn(), 3);
    // Turn 3 holds the very object of turn 0. That makes Resetable false afterwards, while turn 2
    // is still there for an undo.
    EXPECT_EQ(counter->Current(), snapshots[0]);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].previous, snapshots[2]);
    EXPECT_EQ(calls[0].current, snapshots[0]);
    EXPECT_TRUE(IsOnly(calls[0].transitions, ResetTransition::Instance()));
    EXPECT_FALSE(counter->Resetable());
    EXPECT_TRUE(counter->Undoable());
}

TEST_F(UndoRedoReset, PendingChangesAreDroppedUnpublished) {
    counter->Change(50);
    counter->Undo();
    counter->Change(51);
    counter->Redo();
    counter->Change(52);
    counter->Reset();
    // Each of the three moves dropped the change made just before it, so this fourth publication
    // has no transitions, and the value is the 10 from the reset, not 52.
    counter->Record();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].Describe(), "null");
    EXPECT_EQ(counter->value, 10);
}

TEST_F(UndoRedoReset, MissingRecordsFailAndChangeNothing) {
    counter->Change(77);
    EXPECT_THROW(counter->Undo(-1), Host::InvalidOperationError);
    // The current turn is 2 and turn 3 was never recorded. A failed move leaves the turn, the
    // unrecorded value 77 and the observers untouched.
    EXPECT_THROW(counter->Redo(), Host::InvalidOperationError);
    EXPECT_EQ(counter->History()->Turn(), 2);
    EXPECT_EQ(counter->value, 77);
    EXPECT_TRUE(calls.empty());
}

// An owner whose nest changes at every turn.
class NestedUndo : public ::testing::Test {
protected:
    void SetUp() override {
        owner->nests = {child};
        for (int turn = 0; turn < 3; ++turn) {
            owner->Change(turn);
            child->Change(100 + turn);
            owner->Record();
        }
        // The owner subscribes first, so where the child comes first in the log, that is due to
        // the nesting and not to the order of subscription.
        subscriptions = {Observe(*owner, calls, "owner"), Observe(*child, calls, "child")};
    }

    std::vector<std::string> Order() const {
        std::vector<std::string> order;
        for (const auto& call : calls) order.push_back(call.who);
        return order;
    }

    std::shared_ptr<Counter> owner = std::make_shared<Counter>("owner");
    std::shared_ptr<Counter> child = std::make_shared<Counter>("child");
    std::vector<Call> calls;
    std::vector<Host::Rx::DisposablePtr> subscriptions;
};

TEST_F(NestedUndo, UndoAndRedoBringTheNestsAlongBeforeTheOwnerPublishes) {
    owner->Undo();
    EXPECT_EQ(owner->value, 1);
    EXPECT_EQ(child->value, 101);
    EXPECT_EQ(child->History()->Turn(), 1);
    owner->Redo();
    EXPECT_EQ(child->value, 102);
    // The child is moved and published before its owner, so an observer of the owner already finds
    // the nests at the restored turn.
    EXPECT_EQ(Order(), (std::vector<std::string>{"child", "owner", "child", "owner"}));
}

TEST_F(NestedUndo, ResetPublishesTheOwnerFirstAndThenResetsTheNests) {
    owner->Reset();
    EXPECT_EQ(owner->value, 0);
    EXPECT_EQ(child->value, 100);
    // The child's reset stores a new turn as well, which keeps it level with its owner.
    EXPECT_EQ(child->History()->Turn(), 3);
    EXPECT_EQ(Order(), (std::vector<std::string>{"owner", "child"}));
}

TEST_F(NestedUndo, UndoFollowsTheNestsOfTheRestoredState) {
    auto newcomer = std::make_shared<Counter>("newcomer");
    owner->nests = {newcomer};
    owner->Record();  // turn 3: the newcomer replaces the child
    EXPECT_EQ(newcomer->History()->Turn(), 3);
    // The snapshot of turn 2 still lists the child, so the undo restores that list and then moves
    // the nests in it. The newcomer is no longer among them and stays at turn 3.
    owner->Undo();
    EXPECT_EQ(owner->nests, std::vector<std::shared_ptr<Counter>>{child});
    EXPECT_EQ(child->History()->Turn(), 2);
    EXPECT_EQ(newcomer->History()->Turn(), 3);
}

}  // namespace
}  // namespace Brenn::Recordables::Testing
