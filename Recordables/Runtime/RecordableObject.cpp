/*
 * Moves an object through its recorded turns and tells its observers about it. State travels
 * through the virtual Copy in both directions: a record copies the live object into a blank
 * snapshot, while Undo, Redo and Reset copy a stored snapshot back over the live object. The
 * history holds the current turn, so it is moved before Previous, Current or Next is read for a
 * publication. Changes gather in pending_ between moves; a record publishes or drops them, the
 * other moves drop them.
 */
#include "Recordables/Runtime/RecordableObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "Recordables/Runtime/History.h"
#include "Recordables/Runtime/RedoTransition.h"
#include "Recordables/Runtime/ResetTransition.h"
#include "Recordables/Runtime/UndoTransition.h"

namespace Brenn::Recordables {

using Base = RecordableObject<>;

namespace {

int CurrentTurnOrThrow(const IHistory<Base::RecordPtr>* history) {
    if (!history) throw Host::InvalidOperationError("The object has never been recorded.");
    return history->Turn();
}

}  // namespace

bool Base::Undoable() const {
    const auto* history = HistoryOrNull();
    return history && history->Undoable();
}

bool Base::Redoable() const {
    const auto* history = HistoryOrNull();
    return history && history->Redoable();
}

bool Base::Resetable() const {
    const auto* history = HistoryOrNull();
    return history && history->Resetable();
}

void Base::Record() {
    const auto* history = HistoryOrNull();
    // A history without records reports turn -1, so its first record lands on turn 0 as well.
    Record(history ? history->Turn() + 1 : 0);
}

void Base::Undo() {
    // At turn 0 this asks for turn -1, which RequireRecord rejects before anything changes.
    Undo(CurrentTurnOrThrow(HistoryOrNull()) - 1);
}
void Base::Redo() {
    Redo(CurrentTurnOrThrow(HistoryOrNull()) + 1);
}
void Base::Reset() {
    Reset(CurrentTurnOrThrow(HistoryOrNull()) + 1);
}

void Base::Record(int turn) {
    // The history has to exist before Copy runs, since Copy passes it on to the snapshot.
    if (!HistoryOrNull()) ownedHistory_ = std::make_shared<Recordables::History<RecordPtr>>();
    auto* history = HistoryOrNull();
    auto snapshot = New();
    Copy(*this, *snapshot);
    // When `turn` is already current the stored record stays as it was, but the nests are still
    // recorded and the observers still called.
    history->Record(turn, std::move(snapshot));
    for (const auto& nest : DistinctNests()) nest->Record(turn);
    if (HasObservers()) {
        // The pending list is emptied before the observers run, so a change added by one of them
        // waits for the next record.
        Publish(Previous(), TakePending());
    } else {
        DropPending();
    }
}

void Base::Undo(int turn) {
    auto& history = RequireRecord(turn);
    Copy(AsRecordable(history.Goto(turn)), *this);
    // The nests are asked for after Copy, so the ones walked belong to the restored state.
    for (const auto& nest : DistinctNests()) nest->Undo(turn);
    // Next() goes by turn number: Undo(2) from turn 5 publishes the record of turn 3 as the
    // previous one.
    if (HasObservers()) PublishMarker(Next(), UndoTransition::Instance());
    // Runs after the observers, so changes they added to this object meanwhile are dropped too.
    DropPending();
}

void Base::Redo(int turn) {
    auto& history = RequireRecord(turn);
    Copy(AsRecordable(history.Goto(turn)), *this);
    for (const auto& nest : DistinctNests()) nest->Redo(turn);
    if (HasObservers()) PublishMarker(Previous(), RedoTransition::Instance());
    DropPending();
}

void Base::Reset(int turn) {
    auto& history = RequireRecord(0);
    auto initial = history.Get(0);
    Copy(AsRecordable(initial), *this);
    // With turns 0 to 3 recorded and 3 current, Reset() stores the snapshot of turn 0 again as
    // turn 4, so Undo() can still return to 3. Both turns then hold the same pointer, which makes
    // Resetable false.
    history.Record(turn, std::move(initial));
    if (HasObservers()) PublishMarker(Previous(), ResetTransition::Instance());
    DropPending();
    for (const auto& nest : DistinctNests()) nest->Reset(turn);
}

Host::Rx::DisposablePtr Base::CollectAny(Action<IRecordable<>> action) {
    // Runs before subscribing, so an action that throws here leaves no subscription behind.
    action(nullptr, Current(), nullptr);
    if (!transitionSubject_) transitionSubject_.emplace();
    return transitionSubject_->Subscribe(
        [action = std::move(action)](const Publication& publication) {
            action(publication.previous, publication.current, publication.transitions);
        });
}

Base::HistoryPtr Base::History() const {
    return ownedHistory_ ? ownedHistory_ : sharedHistory_.lock();
}

void Base::SetHistory(HistoryPtr history) {
    // Deferred changes show the history of their moment.
    MakeDeferredTransitionsNow();
    ownedHistory_ = std::move(history);
    sharedHistory_.reset();
}

namespace {
// First storage of a pending list: room for a hard drop's row-by-row moves, so that a piece's list
// does not grow during play.
constexpr std::size_t kFirstPendingCapacity = 32;

// Holds the place of a deferred change in the pending list until its transition is made. The
// pointers to it own nothing, so they cost no reference counting.
class DeferredChange final : public Transition {};
DeferredChange gDeferredChange;

bool IsDeferred(const TransitionPtr& transition) {
    return transition.get() == &gDeferredChange;
}
}  // namespace

void Base::AddTransition(TransitionPtr transition) {
    if (pending_.capacity() == 0) pending_.reserve(kFirstPendingCapacity);
    pending_.push_back(std::move(transition));
}

void Base::AddDeferredTransition() {
    if (pending_.capacity() == 0) pending_.reserve(kFirstPendingCapacity);
    // The aliasing constructor gives a pointer with an address but no owner; IsDeferred recognises
    // the placeholder by that address.
    pending_.emplace_back(TransitionPtr(), &gDeferredChange);
    ++deferredCount_;
}

TransitionPtr Base::MakeDeferredTransition(std::size_t) const {
    throw Host::InvalidOperationError("The object has no deferred changes.");
}

// Replaces placeholders in their own slots, with k counting those alone: in [A, deferred, B,
// deferred], slots 1 and 3 get k = 0 and 1. MakeDeferredTransition must not add changes, because
// the list is being iterated.
void Base::MakeDeferredTransitionsNow() {
    if (deferredCount_ == 0) return;
    std::size_t k = 0;
    for (auto& transition : pending_) {
        if (IsDeferred(transition)) transition = MakeDeferredTransition(k++);
    }
    deferredCount_ = 0;
    ClearDeferredTransitions();
}

TransitionsPtr Base::TakePending() {
    if (pending_.empty()) return nullptr;
    MakeDeferredTransitionsNow();
    // Moves the elements rather than the vector, so pending_ keeps its storage for the next turn.
    auto published = std::make_shared<const Transitions>(std::make_move_iterator(pending_.begin()),
                                                         std::make_move_iterator(pending_.end()));
    pending_.clear();
    return published;
}

void Base::DropPending() {
    pending_.clear();
    if (deferredCount_ == 0) return;
    deferredCount_ = 0;
    ClearDeferredTransitions();
}

Base::RecordPtr Base::Previous() const {
    const auto* history = HistoryOrNull();
    return history ? history->Get(history->Turn() - 1) : nullptr;
}

Base::RecordPtr Base::Current() const {
    const auto* history = HistoryOrNull();
    return history ? history->Get(history->Turn()) : nullptr;
}

Base::RecordPtr Base::Next() const {
    const auto* history = HistoryOrNull();
    return history ? history->Get(history->Turn() + 1) : nullptr;
}

std::shared_ptr<Base> Base::Snapshot() const {
    auto snapshot = New();
    Copy(*this, *snapshot);
    return snapshot;
}

void Base::Copy(const RecordableObject<>& source, RecordableObject<>& target) const {
    // A target that already has a living history keeps it; this is how the live object holds on to
    // its own when a snapshot is copied back.
    if (target.ownedHistory_ || !target.sharedHistory_.expired()) return;
    target.sharedHistory_ = source.SnapshotHistory();
}

std::weak_ptr<IHistory<Base::RecordPtr>> Base::SnapshotHistory() const {
    if (ownedHistory_) return ownedHistory_;
    return sharedHistory_;
}

void Base::ShareHistory(std::weak_ptr<IHistory<RecordPtr>> history) {
    sharedHistory_ = std::move(history);
}

Nests Base::GetNests() const {
    return {};
}

IHistory<Base::RecordPtr>* Base::HistoryOrNull() const {
    if (ownedHistory_) return ownedHistory_.get();
    // A snapshot's history lives as long as the live object that owns it.
    if (sharedHistory_.expired()) return nullptr;
    return sharedHistory_.lock().get();
}

IHistory<Base::RecordPtr>& Base::RequireRecord(int turn) const {
    auto* history = HistoryOrNull();
    if (!history) throw Host::InvalidOperationError("The object has never been recorded.");
    // Tested before the callers modify anything, so a missing turn leaves the object as it was.
    if (!history->Get(turn)) {
        throw Host::InvalidOperationError(fmt::format("There is no record of turn {0}.", turn));
    }
    return *history;
}

// Skips null and repeated nests, keeping first-seen order: {a, null, a, b} becomes {a, b}. A nest
// walked twice would publish twice for one turn.
Nests Base::DistinctNests() const {
    Nests nests = GetNests();
    if (nests.empty() || (nests.size() == 1 && *nests.begin())) return nests;
    Nests distinct;
    for (const auto& nest : nests) {
        if (!nest || std::find(distinct.begin(), distinct.end(), nest) != distinct.end()) continue;
        distinct.push_back(nest);
    }
    return distinct;
}

const Base& Base::AsRecordable(const RecordPtr& record) {
    // IRecordable<> is a virtual base, so a static_cast down from it is not possible. A null
    // record also ends in InvalidCastError.
    const auto* recordable = dynamic_cast<const Base*>(record.get());
    if (!recordable) throw Host::InvalidCastError();
    return *recordable;
}

bool Base::HasObservers() const {
    return transitionSubject_ && transitionSubject_->HasObservers();
}

// Callers check HasObservers first, as the subject does not exist until the first CollectAny.
void Base::Publish(RecordPtr previous, TransitionsPtr transitions) {
    transitionSubject_->OnNext(Publication{std::move(previous), Current(), std::move(transitions)});
}

void Base::PublishMarker(RecordPtr previous, TransitionPtr marker) {
    Publish(std::move(previous),
            std::make_shared<const Transitions>(Transitions{std::move(marker)}));
}

}  // namespace Brenn::Recordables
