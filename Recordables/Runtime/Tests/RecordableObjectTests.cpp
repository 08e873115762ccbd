/*
 * Checks the recording side of RecordableObject. Changes to a live object pile up as pending
 * transitions; Record stores a snapshot in the history and hands observers the previous snapshot,
 * the new one and the pending list. The tests follow that path through nests, gaps in the turn
 * numbers, snapshots that outlive their object, subclasses, observers of another type, and
 * transitions that are made only when needed.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Host/Core/Errors.h"
#include "Recordables/Runtime/History.h"
#include "Recordables/Runtime/Tests/Counter.h"

namespace Brenn::Recordables::Testing {
namespace {

// A recordable unrelated to Counter, used as the wrong target type for Collect. It has no state,
// so it leaves Copy to the base.
class Other final : public RecordableObject<Other> {
protected:
    std::shared_ptr<Other> NewGeneric() const override { return std::make_shared<Other>(); }
};

// A recordable type with a subclass, whose snapshots are of the subclass.
class Shape : public RecordableObject<Shape> {
public:
    int sides = 0;

protected:
    std::shared_ptr<Shape> NewGeneric() const override { return std::make_shared<Shape>(); }
    void Copy(const Shape& source, Shape& target) const override { target.sides = source.sides; }
};

// Overrides only NewGeneric: the new object is a Square, and the Copy inherited from Shape fills
// in its sides.
class Square final : public Shape {
protected:
    std::shared_ptr<Shape> NewGeneric() const override { return std::make_shared<Square>(); }
};

TEST(RecordableObject, FirstRecordStoresTurnZeroAndPublishesThePendingChanges) {
    auto counter = std::make_shared<Counter>();
    std::vector<Call> calls;
    auto subscription = Observe(*counter, calls, "counter");
    counter->Change(3);
    counter->Change(4);
    // Both changes are still pending here, so the observer gets them in order as "3,4", while the
    // snapshot holds just the last value, 4.
    counter->Record();

    ASSERT_NE(counter->History(), nullptr);
    EXPECT_EQ(counter->History()->Turn(), 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].previous, nullptr);
    ASSERT_NE(calls[0].current, nullptr);
    // The record is a separate copy, so later changes to the live object cannot reach it, but it
    // reads the same history.
    EXPECT_NE(calls[0].current, counter);
    EXPECT_EQ(calls[0].current->value, 4);
    EXPECT_EQ(calls[0].Describe(), "3,4");
    EXPECT_EQ(calls[0].current->History(), counter->History());
}

TEST(RecordableObject, EachRecordPublishesPreviousCurrentAndTheChangesSinceTheLastOne) {
    auto counter = std::make_shared<Counter>();
    counter->Record();
    std::vector<Call> calls;
    auto subscription = Observe(*counter, calls, "counter");
    // Nothing has changed since the first record, yet a turn is stored and published. The list is
    // then null rather than empty, and the snapshot is a new object all the same.
    counter->Record();
    counter->Change(7);
    counter->Record();

    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Describe(), "null");
    EXPECT_EQ(calls[1].Describe(), "7");
    EXPECT_EQ(calls[1].previous, calls[0].current);
    EXPECT_EQ(calls[1].previous->value, 0);
    EXPECT_EQ(calls[1].current->value, 7);
    EXPECT_NE(calls[0].previous, calls[0].current);
    EXPECT_EQ(counter->History()->Turn(), 2);
}

TEST(RecordableObject, CollectCallsAtOnceWithTheCurrentSnapshot) {
    auto counter = std::make_shared<Counter>();
    counter->Change(5);
    counter->Record();
    std::vector<std::shared_ptr<const Counter>> currents;
    int calls = 0;
    auto subscription = counter->Collect([&](const std::shared_ptr<const Counter>& previous,
                                             const std::shared_ptr<const Counter>& current,
                                             const TransitionsPtr& transitions) {
        ++calls;
        // The call made while subscribing carries no previous snapshot and no transitions, even
        // though a change was recorded before.
        if (calls == 1) {
            EXPECT_EQ(previous, nullptr);
            EXPECT_EQ(transitions, nullptr);
        }
        currents.push_back(current);
    });
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(currents[0], counter->Current());
    EXPECT_EQ(currents[0]->value, 5);

    counter->Record();
    // Only the record before the disposal reaches the observer, so the count ends at 2: one call
    // on subscribing and one publication.
    subscription->Dispose();
    counter->Record();
    EXPECT_EQ(calls, 2);
}

TEST(RecordableObject, ObserversRunInSubscriptionOrderAndNestsBeforeTheirOwner) {
    auto owner = std::make_shared<Counter>("owner");
    auto child = std::make_shared<Counter>("child");
    auto grandchild = std::make_shared<Counter>("grandchild");
    auto sibling = std::make_shared<Counter>("sibling");
    child->nests = {grandchild};
    // The null is skipped, and a nest listed twice is recorded once per turn of its owner: child
    // and sibling both end at turn 1, not 2.
    owner->nests = {child, nullptr, child, sibling, sibling};
    owner->Record();

    std::vector<Call> calls;
    std::vector<Host::Rx::DisposablePtr> subscriptions = {
        Observe(*owner, calls, "owner 1"), Observe(*sibling, calls, "sibling"),
        Observe(*child, calls, "child"), Observe(*grandchild, calls, "grandchild"),
        Observe(*owner, calls, "owner 2")};
    owner->Record();

    std::vector<std::string> order;
    for (const auto& call : calls) order.push_back(call.who);
    // Nests publish depth first in list order, whatever the order of subscription across objects;
    // only the two observers of the same owner follow the order in which they subscribed.
    EXPECT_EQ(order,
              (std::vector<std::string>{"grandchild", "child", "sibling", "owner 1", "owner 2"}));
    EXPECT_EQ(sibling->History()->Turn(), 1);
    EXPECT_EQ(child->History()->Turn(), 1);
    EXPECT_EQ(grandchild->History()->Turn(), 1);
}

TEST(RecordableObject, ANestJoiningLaterIsRecordedAtItsOwnersTurn) {
    auto owner = std::make_shared<Counter>();
    owner->Record();
    owner->Record();
    auto child = std::make_shared<Counter>();
    std::vector<Call> calls;
    auto subscription = Observe(*child, calls, "child");
    child->Change(1);
    owner->nests = {child};
    // The owner has turns 0 and 1 behind it, so this is turn 2, and the child's very first record
    // lands at 2 instead of 0. Equal numbers are what let owner and nest later move to the same
    // turn together.
    owner->Record();

    EXPECT_EQ(child->History()->Turn(), 2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].previous, nullptr);
    EXPECT_EQ(calls[0].Describe(), "1");
    EXPECT_FALSE(child->Resetable());
}

TEST(RecordableObject, AGapInTheTurnsGivesANullPrevious) {
    auto counter = std::make_shared<Counter>();
    std::vector<Call> calls;
    auto subscription = Observe(*counter, calls, "counter");
    counter->Record(5);
    counter->Record(6);
    // The previous snapshot is looked up one turn below, not at the last stored record: turn 6
    // found 5, but turn 12 looks for 11 and gets null.
    counter->Record(12);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].previous, nullptr);
    EXPECT_EQ(calls[1].previous, calls[0].current);
    EXPECT_EQ(calls[2].previous, nullptr);
    EXPECT_EQ(counter->Previous(), nullptr);
    EXPECT_EQ(counter->Current(), calls[2].current);
}

TEST(RecordableObject, PreviousCurrentAndNextLookUpNeighbouringTurnNumbers) {
    auto counter = std::make_shared<Counter>();
    for (int v = 0; v < 3; ++v) {
        counter->Change(v);
        counter->Record();
    }
    // The history hands out records by their interface, so the value needs a cast. The helper
    // expects a record that exists and is a Counter.
    const auto value = [](const RecordableObject<>::RecordPtr& record) {
        return std::dynamic_pointer_cast<const Counter>(record)->value;
    };
    // Moving the history is enough to shift all three lookups: from turn 1 they read turns 0, 1
    // and 2.
    counter->History()->Goto(1);
    EXPECT_EQ(value(counter->Previous()), 0);
    EXPECT_EQ(value(counter->Current()), 1);
    EXPECT_EQ(value(counter->Next()), 2);
    counter->History()->Goto(2);
    EXPECT_EQ(counter->Next(), nullptr);
}

TEST(RecordableObject, SnapshotsCopyTheStateAndShareTheHistory) {
    auto counter = std::make_shared<Counter>();
    counter->Change(2);
    counter->Record();
    auto snapshot = counter->Snapshot();
    // Changed after the snapshot was taken, so the snapshot must still say 2.
    counter->Change(9);
    EXPECT_EQ(snapshot->value, 2);
    EXPECT_EQ(snapshot->History(), counter->History());
    EXPECT_EQ(snapshot->Current(), counter->Current());
}

TEST(RecordableObject, ASnapshotKeptPastItsObjectReadsNoHistory) {
    // Outlives the counter made in the block below. The record keeps its copied value but does not
    // keep the history alive, so History and Current give null afterwards. Owning the history
    // would form a cycle, since the history owns its records.
    std::shared_ptr<const Counter> kept;
    {
        auto counter = std::make_shared<Counter>();
        counter->Change(1);
        counter->Record();
        kept = std::dynamic_pointer_cast<const Counter>(counter->Current());
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->value, 1);
    EXPECT_EQ(kept->History(), nullptr);
    EXPECT_EQ(kept->Current(), nullptr);
}

TEST(RecordableObject, NeverRecordedObjectsAnswerWithoutAHistory) {
    Counter counter;
    EXPECT_EQ(counter.History(), nullptr);
    EXPECT_EQ(counter.Current(), nullptr);
    EXPECT_FALSE(counter.Undoable());
    EXPECT_FALSE(counter.Redoable());
    EXPECT_FALSE(counter.Resetable());
    int calls = 0;
    // Subscribing calls back at once even without any record; all three arguments are null then.
    auto subscription =
        counter.Collect([&](const auto& previous, const auto& current, const auto& transitions) {
            ++calls;
            EXPECT_EQ(previous, nullptr);
            EXPECT_EQ(current, nullptr);
            EXPECT_EQ(transitions, nullptr);
        });
    EXPECT_EQ(calls, 1);
    // With no history there is no turn to go back to, so the undo throws instead of doing nothing.
    EXPECT_THROW(counter.Undo(), Host::InvalidOperationError);
}

TEST(RecordableObject, SnapshotsOfASubclassGoThroughTheTypedCopy) {
    auto square = std::make_shared<Square>();
    square->sides = 4;
    square->Record();
    // The cast gives null if the snapshot was made as a plain Shape, so it checks NewGeneric, and
    // the sides check Copy.
    auto snapshot = std::dynamic_pointer_cast<const Square>(square->Current());
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->sides, 4);
    EXPECT_EQ(square->Snapshot()->sides, 4);
}

TEST(RecordableObject, CollectingAsAnotherTypeIsAnInvalidCast) {
    auto counter = std::make_shared<Counter>();
    counter->Record();
    // The error comes out of Collect itself, not out of a later Record.
    EXPECT_THROW(counter->Collect<Other>([](const auto&, const auto&, const auto&) {}),
                 Host::InvalidCastError);
    int calls = 0;
    auto subscription =
        counter->Collect<IRecordable<>>([&](const auto&, const auto& current, const auto&) {
            ++calls;
            EXPECT_NE(std::dynamic_pointer_cast<const Counter>(current), nullptr);
        });
    counter->Record();
    EXPECT_EQ(calls, 2);
}

// A recordable whose changes keep only their value; their transitions are made on publication.
class Deferring final : public RecordableObject<Deferring> {
public:
    void Change(int v) {
        value = v;
        // The k-th deferred change finds its value at kept[k], so each AddDeferredTransition needs
        // exactly one value pushed, in the same order.
        kept.push_back(v);
        AddDeferredTransition();
    }
    // Builds its transition at once and stays out of kept; a value pushed here would shift the
    // index of the deferred changes after it.
    void ChangeNow(int v) {
        value = v;
        AddTransition(std::make_shared<Counter::Changed>(v));
    }

    int value = 0;
    std::vector<int> kept;
    // Counts the transitions made on demand; mutable because MakeDeferredTransition is const.
    mutable int made = 0;

protected:
    std::shared_ptr<Deferring> NewGeneric() const override { return std::make_shared<Deferring>(); }
    // Only the value belongs to a snapshot; kept and made stay with the live object.
    void Copy(const Deferring& source, Deferring& target) const override {
        target.value = source.value;
    }
    // k counts the deferred changes alone. In the list 2, 3, null, 4 of the test below, 2 is k = 0
    // and 4 is k = 1, because 3 and the null were added whole.
    TransitionPtr MakeDeferredTransition(std::size_t k) const override {
        ++made;
        return std::make_shared<Counter::Changed>(kept[k]);
    }
    // Emptying kept lets the next deferred change start at k = 0 again; otherwise it would read a
    // value from an earlier list.
    void ClearDeferredTransitions() override { kept.clear(); }
};

std::string ChangedValues(const TransitionsPtr& transitions) {
    Call call{"", nullptr, nullptr, transitions};
    return call.Describe();
}

TEST(RecordableObject, DeferredChangesAreMadeOnlyWhenTheirListIsPublished) {
    auto object = std::make_shared<Deferring>();
    object->Change(1);
    object->Record();
    EXPECT_EQ(object->made, 0) << "nobody observes the first record";
    EXPECT_TRUE(object->kept.empty());

    std::vector<std::string> published;
    auto subscription = object->Collect([&](const auto&, const auto&, const TransitionsPtr& t) {
        published.push_back(ChangedValues(t));
    });
    object->Change(2);
    object->ChangeNow(3);
    object->AddTransition(nullptr);  // added whole, though empty: no deferred change
    object->Change(4);
    object->Record();
    EXPECT_EQ(object->made, 2);
    object->Record();
    object->Change(5);
    object->Undo();
    EXPECT_EQ(object->made, 2) << "an undo drops the pending changes unmade";
    // The entries are the call on subscribing, the record with four changes, the record without
    // changes, and the undo. The null transition reads as "marker" because casting it gives null,
    // and 5 appears nowhere.
    EXPECT_EQ(published, (std::vector<std::string>{"null", "2,3,marker,4", "null", "marker"}));
}

TEST(RecordableObject, DeferredChangesAreMadeBeforeTheHistoryIsReplaced) {
    auto object = std::make_shared<Deferring>();
    object->Record();
    std::vector<std::string> published;
    auto subscription = object->Collect([&](const auto&, const auto&, const TransitionsPtr& t) {
        published.push_back(ChangedValues(t));
    });
    object->Change(6);
    object->SetHistory(std::make_shared<History<RecordableObject<>::RecordPtr>>());
    // The pending 6 is made while the history is being replaced, before any further record. The 7
    // stays deferred until Record, which then publishes both in order.
    EXPECT_EQ(object->made, 1);
    object->Change(7);
    object->Record();
    EXPECT_EQ(object->made, 2);
    EXPECT_EQ(published.back(), "6,7");
}

// Checked while compiling: a stored record is shared by the history and its observers, so nobody
// may change it through this pointer.
static_assert(std::is_same_v<decltype(std::declval<const Counter&>().Current()),
                             std::shared_ptr<const IRecordable<>>>,
              "the history hands out read-only records");

}  // namespace
}  // namespace Brenn::Recordables::Testing
