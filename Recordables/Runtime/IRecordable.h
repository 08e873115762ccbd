#pragma once
// IRecordable<>: an object that stores a snapshot of itself per turn and publishes each record to
// its observers; IRecordable<TSelf> adds observation typed on the object's own class.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "Host/Core/Errors.h"
#include "Host/Rx/Disposable.h"
#include "Recordables/Runtime/ITransition.h"

namespace Brenn::Recordables {

template <class TSelf = void>
class IRecordable;

template <>
class IRecordable<void> {
public:
    // An observer: (previous snapshot or null, current snapshot, transitions or null). Snapshots
    // are read-only: they are the records of the history, shared by every observer.
    template <class TSelf>
    using Action = std::function<void(const std::shared_ptr<const TSelf>& previous,
                                      const std::shared_ptr<const TSelf>& current,
                                      const TransitionsPtr& transitions)>;

    virtual ~IRecordable() = default;

    virtual bool Undoable() const = 0;
    virtual bool Redoable() const = 0;
    virtual bool Resetable() const = 0;

    virtual void Record() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void Reset() = 0;

    // Calls `action` at once with (null, current snapshot, null), then once per publication until
    // the returned subscription is disposed.
    virtual Host::Rx::DisposablePtr CollectAny(Action<IRecordable<>> action) = 0;

    // CollectAny with the snapshots converted to TSelf; a snapshot that is not a TSelf is an
    // InvalidCastError (thrown from the first call, reported to the stream's handler of unhandled
    // errors from later ones).
    template <class TSelf>
    Host::Rx::DisposablePtr Collect(Action<TSelf> action) {
        if constexpr (std::is_same_v<TSelf, IRecordable<>>) {
            return CollectAny(std::move(action));
        } else {
            return CollectAny(
                [action = std::move(action)](const std::shared_ptr<const IRecordable<>>& previous,
                                             const std::shared_ptr<const IRecordable<>>& current,
                                             const TransitionsPtr& transitions) {
                    action(As<TSelf>(previous), As<TSelf>(current), transitions);
                });
        }
    }

private:
    template <class TSelf>
    static std::shared_ptr<const TSelf> As(const std::shared_ptr<const IRecordable<>>& record) {
        if (!record) return nullptr;
        auto typed = std::dynamic_pointer_cast<const TSelf>(record);
        if (!typed) throw Host::InvalidCastError();
        return typed;
    }
};

template <class TSelf>
class IRecordable : public virtual IRecordable<> {
public:
    using IRecordable<>::Collect;
    // Collect<TSelf>(action).
    virtual Host::Rx::DisposablePtr Collect(Action<TSelf> action) = 0;
};

}  // namespace Brenn::Recordables
