#pragma once
// RecordableObject<>: base of objects with recorded turns; RecordableObject<TSelf>: the same,
// typed on the derived class.
//
// Between two records an object collects its changes (AddTransition). Record(turn) stores a
// snapshot of the object (New() + Copy) in its History, records its nests (child recordables,
// GetNests) at the same turn, and then publishes (previous snapshot, current snapshot, collected
// transitions) to its observers, synchronously and in subscription order, before it returns. So
// within one record the observers of the nests run before the observers of their owner. Observers
// only ever see snapshots from the history, never the live object, and only as read-only objects:
// a record cannot be changed through what the history hands out. Undo, Redo and Reset move
// through the recorded turns and publish the matching marker.
//
// A derived class may collect a change without making its transition object at once
// (AddDeferredTransition): the object is made by MakeDeferredTransition only when the list that
// holds the change is published, so a record without observers makes none. Observers receive the
// same list either way.
//
// Ownership: the live object owns its history; the history owns the snapshots; a snapshot refers
// back to the history without owning it (a strong reference would be a cycle), so a snapshot kept
// past the life of its live object reads a null History. A published transitions list belongs to
// the observers of that record. Not thread-safe: one thread records, changes and observes.
//
// On an object never recorded: Previous, Current and Next give null, Undoable, Redoable and
// Resetable give false, and Collect calls its action at once with (null, null, null). Undo, Redo
// and Reset to a turn without a record throw InvalidOperationError and change nothing (a nest
// without that record throws once its owner has been restored).

#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "Host/Core/Errors.h"
#include "Host/Rx/Subject.h"
#include "Recordables/Runtime/IHistory.h"
#include "Recordables/Runtime/IRecordable.h"
#include "Recordables/Runtime/ITransition.h"

namespace Brenn::Recordables {

template <class TSelf = void>
class RecordableObject;

// The child recordables of an object, in order; up to two are kept without a heap block, as most
// objects have none or one.
class Nests {
public:
    using value_type = std::shared_ptr<RecordableObject<>>;

    Nests() = default;
    Nests(std::initializer_list<value_type> nests) {
        for (const auto& nest : nests) push_back(nest);
    }
    template <class Iterator>
    Nests(Iterator first, Iterator last) {
        for (; first != last; ++first) push_back(*first);
    }

    void push_back(value_type nest) {
        if (more_.empty() && count_ < inline_.size()) {
            inline_[count_++] = std::move(nest);
            return;
        }
        if (more_.empty()) {
            more_.reserve(count_ * 2);
            for (auto& held : inline_) more_.push_back(std::move(held));
            count_ = 0;
        }
        more_.push_back(std::move(nest));
    }
    std::size_t size() const { return more_.empty() ? count_ : more_.size(); }
    bool empty() const { return size() == 0; }
    const value_type* begin() const { return more_.empty() ? inline_.data() : more_.data(); }
    const value_type* end() const { return begin() + size(); }

private:
    std::array<value_type, 2> inline_;
    std::size_t count_ = 0;
    std::vector<value_type> more_;
};

template <>
class RecordableObject<void> : public virtual IRecordable<> {
public:
    // A record of the history: a read-only snapshot.
    using RecordPtr = std::shared_ptr<const IRecordable<>>;
    using HistoryPtr = std::shared_ptr<IHistory<RecordPtr>>;

    // What one publication hands the observers.
    struct Publication {
        RecordPtr previous;
        RecordPtr current;
        TransitionsPtr transitions;
    };

    RecordableObject(const RecordableObject&) = delete;
    RecordableObject& operator=(const RecordableObject&) = delete;
    ~RecordableObject() override = default;

    bool Undoable() const override;
    bool Redoable() const override;
    bool Resetable() const override;

    // Record(0) on the first call, Record(History.Turn + 1) after that.
    void Record() override;
    // Undo(Turn - 1), Redo(Turn + 1), Reset(Turn + 1).
    void Undo() override;
    void Redo() override;
    void Reset() override;

    // Records this object and its nests at `turn` and publishes (Previous, Current, pending list).
    void Record(int turn);
    // Restores the record of `turn`, undoes the nests to it, publishes (Next, Current, [Undo]) and
    // drops the pending transitions.
    void Undo(int turn);
    // As Undo, redoing the nests and publishing (Previous, Current, [Redo]).
    void Redo(int turn);
    // Restores turn 0, records that same snapshot as `turn`, publishes (Previous, Current,
    // [Reset]), drops the pending transitions, and only then resets the nests.
    void Reset(int turn);

    Host::Rx::DisposablePtr CollectAny(Action<IRecordable<>> action) override;

    // Shared by the object and its snapshots; null until the first record.
    HistoryPtr History() const;
    // The object keeps `history` alive.
    void SetHistory(HistoryPtr history);

    // Appends a change to the list that the next record publishes.
    void AddTransition(TransitionPtr transition);

    // The records of turns Turn - 1, Turn and Turn + 1 (by number, not by list neighbour); null
    // where there is none.
    RecordPtr Previous() const;
    RecordPtr Current() const;
    RecordPtr Next() const;

    // A new object of the same kind holding a copy of this one's state.
    std::shared_ptr<RecordableObject<>> Snapshot() const;

protected:
    RecordableObject() = default;

    // A blank object of the same concrete type and shape, to copy into.
    virtual std::shared_ptr<RecordableObject<>> New() const = 0;
    // Copies the state of `source` into `target`; the base gives the target the source's history
    // when it has none.
    virtual void Copy(const RecordableObject<>& source, RecordableObject<>& target) const;
    // The child recordables, recorded with this object; none by default.
    virtual Nests GetNests() const;

    // Appends a change of the derived class to the pending list without making its transition:
    // if the list is published, MakeDeferredTransition(k) makes it then, k counting the deferred
    // changes of the list from 0 in the order they were added. Whatever the transition shows must
    // be kept by the derived class as of the change.
    void AddDeferredTransition();
    // The transition of the k-th deferred change of the pending list.
    virtual TransitionPtr MakeDeferredTransition(std::size_t k) const;
    // The pending list was published or dropped: the deferred changes are no longer needed.
    virtual void ClearDeferredTransitions() {}
    // Makes the transitions of the deferred changes now, keeping the list as it is; for a derived
    // class whose kept state would no longer show what a change was.
    void MakeDeferredTransitionsNow();

    // The history that a snapshot taken now shares: this object's (null before the first record).
    std::weak_ptr<IHistory<RecordPtr>> SnapshotHistory() const;
    // Makes this object, a blank one from New(), share `history` as a snapshot does.
    void ShareHistory(std::weak_ptr<IHistory<RecordPtr>> history);

private:
    IHistory<RecordPtr>* HistoryOrNull() const;
    IHistory<RecordPtr>& RequireRecord(int turn) const;
    Nests DistinctNests() const;
    static const RecordableObject<>& AsRecordable(const RecordPtr& record);
    bool HasObservers() const;
    TransitionsPtr TakePending();
    void DropPending();
    void Publish(RecordPtr previous, TransitionsPtr transitions);
    void PublishMarker(RecordPtr previous, TransitionPtr marker);

    // The changes since the last record, in order, deferred ones held by a placeholder. Its
    // storage is kept from one record to the next.
    std::vector<TransitionPtr> pending_;
    std::size_t deferredCount_ = 0;
    HistoryPtr ownedHistory_;                                          // set on the live object
    std::weak_ptr<IHistory<RecordPtr>> sharedHistory_;                 // set on snapshots
    std::optional<Host::Rx::Subject<Publication>> transitionSubject_;  // made on first Collect
};

template <class TSelf>
class RecordableObject : public RecordableObject<>, public virtual IRecordable<TSelf> {
public:
    using RecordableObject<>::Collect;

    Host::Rx::DisposablePtr Collect(IRecordable<>::Action<TSelf> action) override {
        return IRecordable<>::Collect<TSelf>(std::move(action));
    }

    // A new TSelf holding a copy of this one's state.
    std::shared_ptr<TSelf> Snapshot() const {
        auto snapshot = NewGeneric();
        Copy(static_cast<const RecordableObject<>&>(*this),
             static_cast<RecordableObject<>&>(*snapshot));
        return snapshot;
    }

protected:
    RecordableObject() = default;

    std::shared_ptr<RecordableObject<>> New() const final { return NewGeneric(); }

    // The base copy, then the typed copy; an argument that is not a TSelf is an InvalidCastError.
    void Copy(const RecordableObject<>& source, RecordableObject<>& target) const final {
        RecordableObject<>::Copy(source, target);
        Copy(As(source), As(target));
    }

    // A blank TSelf of the same shape.
    virtual std::shared_ptr<TSelf> NewGeneric() const = 0;
    // Copies the state of the derived class; the base copies nothing.
    virtual void Copy(const TSelf& source, TSelf& target) const {
        (void)source;
        (void)target;
    }

private:
    // Every snapshot is exactly a TSelf, so the exact type is tested first: a dynamic_cast walks
    // the bases and compares type names on the way, and this runs for every snapshot taken.
    template <class Recordable>
    static auto& As(Recordable& recordable) {
        using Typed = std::conditional_t<std::is_const_v<Recordable>, const TSelf, TSelf>;
        if (typeid(recordable) == typeid(TSelf)) return static_cast<Typed&>(recordable);
        auto* typed = dynamic_cast<Typed*>(&recordable);
        if (!typed) throw Host::InvalidCastError();
        return *typed;
    }
};

}  // namespace Brenn::Recordables
