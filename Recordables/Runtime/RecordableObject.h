#pragma once
// RecordableObject<>: base of objects with recorded turns; RecordableObject<TSelf>: the same,
// typed on the derived class.
//
// Between two records an object collects its changes (AddTransition). Record(turn) stores a
// snapshot of the object (New() + Copy) in its History, records its nests (child recordables,
// GetNests) at the same turn, and then publishes (previous snapshot, current snapshot, collected
// transitions) to its observers, synchronously and in subscription order, before it returns. So
// within one record the observers of the nests run before the observers of their owner. Observers
// only ever see snapshots from the history, never the live object. Undo, Redo and Reset move
// through the recorded turns and publish the matching marker.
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

template <>
class RecordableObject<void> : public virtual IRecordable<> {
public:
    using RecordPtr = std::shared_ptr<IRecordable<>>;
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
    virtual std::vector<std::shared_ptr<RecordableObject<>>> GetNests() const;

private:
    IHistory<RecordPtr>* HistoryOrNull() const;
    IHistory<RecordPtr>& RequireRecord(int turn) const;
    std::vector<std::shared_ptr<RecordableObject<>>> DistinctNests() const;
    static const RecordableObject<>& AsRecordable(const RecordPtr& record);
    bool HasObservers() const;
    void Publish(RecordPtr previous, TransitionsPtr transitions);
    void PublishMarker(RecordPtr previous, TransitionPtr marker);

    std::shared_ptr<Transitions> mTransitions;
    HistoryPtr mOwnedHistory;                                          // set on the live object
    std::weak_ptr<IHistory<RecordPtr>> mSharedHistory;                 // set on snapshots
    std::optional<Host::Rx::Subject<Publication>> mTransitionSubject;  // made on first Collect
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
