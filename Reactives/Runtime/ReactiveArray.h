#pragma once
// A fixed-length array whose element writes are observable per index.
//
// A collector watches one index: it receives (index, default T, element, none) at once and then
// every write to that index as (index, previous, written value, transition). Every write
// notifies, whether or not the element changed. Each write is offered to every collector, which
// keeps only its own index.
//
// Delivery, re-entrant writes and failing collectors follow Reactive<T> (Reactive.h): synchronous,
// in subscription order, a nested write delivered whole before the outer delivery goes on, a
// throwing collector handed to the unhandled-error handler.
//
// The elements live in a shared std::vector: either made by the size constructor or the caller's
// own, which is wrapped without copying. Writes through this object change the caller's vector;
// the caller's own writes are seen by later reads and notify nobody. The array's length is its
// vector's size. An index outside 0 to Length() - 1 throws Host::IndexOutOfRangeError before
// anything changes. Main thread only.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Host/Core/Errors.h"
#include "Host/Rx/Disposable.h"
#include "Host/Rx/Subject.h"
#include "Reactives/Runtime/Reactive.h"

namespace Brenn::Reactives {

template <class T>
class ReactiveArray {
public:
    using ArrayPtr = std::shared_ptr<std::vector<T>>;
    struct Notification {
        int index;
        T previous;
        T current;
        ReactiveTransitionPtr transition;
    };
    // The callback of collectors: (index, previous, current, transition).
    using Action = std::function<void(int index, const T& previous, const T& current,
                                      const ReactiveTransitionPtr& transition)>;

    // `size` elements of default T; a negative size throws Host::OverflowError.
    explicit ReactiveArray(int size) : _array(MakeArray(size)) {}
    // Wraps the caller's vector, without copying. Every access to a null vector throws
    // Host::NullReferenceError.
    explicit ReactiveArray(ArrayPtr array) : _array(std::move(array)) {}

    ReactiveArray(const ReactiveArray&) = delete;
    ReactiveArray& operator=(const ReactiveArray&) = delete;

    // The element at `index`.
    T operator[](int index) const { return Slot(index); }

    // The indexer write: reads the previous element, stores `value`, takes the pending transition
    // and notifies the collectors of `index`. A bad index fails first, so a pending transition
    // stays pending.
    void SetValue(int index, T value) {
        auto&& slot = Slot(index);
        T previous = slot;
        slot = value;
        ReactiveTransitionPtr transition = std::exchange(_transition, nullptr);
        _transitionSubject.OnNext(
            Notification{index, std::move(previous), std::move(value), std::move(transition)});
    }

    // Replaces the pending transition by `transition`, then writes; that write carries it.
    void SetValue(int index, T value, ReactiveTransitionPtr transition) {
        _transition = std::move(transition);
        SetValue(index, std::move(value));
    }

    int Length() const { return static_cast<int>(Array().size()); }

    // Reads the element at `index` (a bad index throws before anything else happens), calls
    // action(index, default T, element, none) at once, then subscribes it to later writes of
    // `index`. Throws NullReferenceError for an empty action.
    Host::Rx::DisposablePtr Collect(int index, Action action) {
        T element = Slot(index);
        if (!action) throw Host::NullReferenceError();
        action(index, T{}, element, nullptr);
        return _transitionSubject.Subscribe(
            [index, action = std::move(action)](const Notification& n) {
                if (n.index == index) action(n.index, n.previous, n.current, n.transition);
            });
    }

private:
    static ArrayPtr MakeArray(int size) {
        if (size < 0) throw Host::OverflowError();
        return std::make_shared<std::vector<T>>(static_cast<std::size_t>(size));
    }

    std::vector<T>& Array() const {
        if (!_array) throw Host::NullReferenceError();
        return *_array;
    }

    // A reference into the vector (a proxy for std::vector<bool>).
    typename std::vector<T>::reference Slot(int index) const {
        std::vector<T>& array = Array();
        if (index < 0 || static_cast<std::size_t>(index) >= array.size()) {
            throw Host::IndexOutOfRangeError();
        }
        return array[static_cast<std::size_t>(index)];
    }

    const ArrayPtr _array;
    Host::Rx::Subject<Notification> _transitionSubject;
    ReactiveTransitionPtr _transition;
};

}  // namespace Brenn::Reactives
