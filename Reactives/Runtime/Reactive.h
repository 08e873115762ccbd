#pragma once
// Observable single values.
//
// A value hands each collector the current value at once, as (default T, value, none), and then
// every later write as one notification (previous, current, transition). Every write notifies,
// also when the value did not change: nothing here compares values.
//
// Delivery: notifications go out synchronously inside the writing call, after the change, to the
// collectors in the order in which they subscribed. A collector added during a delivery does not
// receive it. A write made by a collector during a delivery runs its whole write path, its own
// notification to every collector included, before the outer delivery goes on. A collector that
// throws during a delivery is handed to the unhandled-error handler (Host/Rx/Errors.h); the write
// returns normally and the other collectors still receive the notification.
//
// Lifetime: values are shared objects (std::shared_ptr); they cannot be copied or moved. A
// subscription keeps its collector until it is disposed, and disposing it after the value is gone
// is harmless. Main thread only; nothing is locked.
//
// C++ forms of the conversions:
// - to T: ReadonlyReactive<T> converts implicitly to T, giving Value().
// - from T: the value constructor of Reactive<T> is implicit (`Reactive<int> score = 0;`), and
//   the factory ReactiveBase::Of makes a new shared value; ReactiveUtils::ToReactive and
//   ReactiveUtils::ReactiveOf are other names of it. Since a value cannot be reassigned,
//   replacing it means pointing the handle at a new object (`score = ReactiveBase::Of(6);`):
//   the collectors of the old object receive nothing, as they are subscribed to that object.
// - the property write of Value is the one-argument SetValue(v): it takes the pending transition.
//   SetValue(v, t) replaces the pending transition by t and then writes.

#include <functional>
#include <memory>
#include <utility>

#include "Host/Core/Errors.h"
#include "Host/Rx/Disposable.h"
#include "Host/Rx/Observable.h"
#include "Host/Rx/Subject.h"

namespace Brenn::Reactives {

// What kind of change a notification reports. Transition types of users derive from this
// interface or from ReactiveTransition and are told apart by type (std::dynamic_pointer_cast).
class IReactiveTransition {
public:
    virtual ~IReactiveTransition() = 0;

protected:
    IReactiveTransition() = default;
    IReactiveTransition(const IReactiveTransition&) = default;
    IReactiveTransition& operator=(const IReactiveTransition&) = default;
};

// A transition shared by the notifications that carry it; none is nullptr.
using ReactiveTransitionPtr = std::shared_ptr<IReactiveTransition>;

// Base class of transition types, without members.
class ReactiveTransition : public IReactiveTransition {
protected:
    ReactiveTransition() = default;
};

// One notification of a single value: the value before the write, the value after it (read back
// through the getter when there is one) and the transition of that write.
template <class T>
struct ReactiveNotification {
    T previous;
    T current;
    ReactiveTransitionPtr transition;
};

// The callback of collectors: (previous, current, transition).
template <class T>
using ReactiveAction = std::function<void(const T& previous, const T& current,
                                          const ReactiveTransitionPtr& transition)>;

template <class T>
class Reactive;

// Root of the single-value classes; holds the static factories.
class ReactiveBase {
public:
    virtual ~ReactiveBase() = default;
    ReactiveBase(const ReactiveBase&) = delete;
    ReactiveBase& operator=(const ReactiveBase&) = delete;

    // A new value holding `value`.
    template <class T>
    static std::shared_ptr<Reactive<T>> Of(T value);
    // A new value read through `getter` and written through `setter` (either may be empty).
    template <class T>
    static std::shared_ptr<Reactive<T>> Delegate(std::function<T()> getter,
                                                 std::function<void(const T&)> setter);

protected:
    ReactiveBase() = default;
};

// A value that can be read and collected. Concrete values are Reactive<T>.
template <class T>
class ReadonlyReactive : public ReactiveBase {
public:
    using Notification = ReactiveNotification<T>;
    using Action = ReactiveAction<T>;
    using Getter = std::function<T()>;

    // getter() when there is a getter, else the stored value.
    T Value() const { return _getter ? _getter() : _value; }
    operator T() const { return Value(); }

    // Calls action(default T, Value(), none) at once, then subscribes it to every later write.
    // A failure of that first call reaches the caller and subscribes nothing; a write made inside
    // it is not delivered to this action. Throws NullReferenceError for an empty action.
    Host::Rx::DisposablePtr Collect(Action action) {
        if (!action) throw Host::NullReferenceError();
        action(T{}, Value(), nullptr);
        return _transitionSubject.Subscribe([action = std::move(action)](const Notification& n) {
            action(n.previous, n.current, n.transition);
        });
    }

    // A stream of notifications. Nothing runs until it is subscribed; each subscriber is first
    // sent (default T, Value() at that moment, none) of its own, then every later write.
    // Subscribing after the value is gone subscribes nothing.
    Host::Rx::Observable<Notification> AsFlow() {
        if (!lifetime_) lifetime_ = std::make_shared<ReadonlyReactive*>(this);
        std::weak_ptr<ReadonlyReactive* const> self = lifetime_;
        return Host::Rx::Observable<Notification>::Create(
            [self](const Host::Rx::Observer<Notification>& observer) -> Host::Rx::DisposablePtr {
                const auto alive = self.lock();
                if (!alive) return Host::Rx::Disposable::Empty();
                ReadonlyReactive& value = **alive;
                observer.OnNext(Notification{T{}, value.Value(), nullptr});
                return value._transitionSubject.Subscribe(
                    [observer](const Notification& n) { observer.OnNext(n); });
            });
    }

protected:
    ReadonlyReactive() = default;
    explicit ReadonlyReactive(T value) : _value(std::move(value)) {}
    explicit ReadonlyReactive(Getter getter) : _getter(std::move(getter)) {}

    T _value{};
    const Getter _getter;
    Host::Rx::Subject<Notification> _transitionSubject;

private:
    // Lets AsFlow streams find out whether this value still exists.
    std::shared_ptr<ReadonlyReactive*> lifetime_;
};

// A writable value: stored, or read and written through a getter and a setter.
template <class T>
class Reactive : public ReadonlyReactive<T> {
public:
    using typename ReadonlyReactive<T>::Action;
    using typename ReadonlyReactive<T>::Getter;
    using typename ReadonlyReactive<T>::Notification;
    using Setter = std::function<void(const T&)>;

    // Holds default T.
    Reactive() { SetValue(T{}); }
    // Holds `value`; implicit, so that a T converts to a new value.
    Reactive(T value) { SetValue(std::move(value)); }  // NOLINT(google-explicit-constructor)
    // Reads through `getter` when it is not empty (else the stored value); writes through
    // `setter` when it is not empty (else into the stored value). Calls neither.
    Reactive(Getter getter, Setter setter)
        : ReadonlyReactive<T>(std::move(getter)), _setter(std::move(setter)) {}

    // The write of Value: reads the previous value, stores `value` (through the setter when there
    // is one), takes the pending transition, reads the current value and notifies every
    // collector before returning. A getter or setter failure before the store leaves the pending
    // transition pending and sends nothing.
    void SetValue(T value) {
        T previous = this->Value();
        if (_setter) {
            _setter(value);
        } else {
            this->_value = std::move(value);
        }
        ReactiveTransitionPtr transition = std::exchange(_transition, nullptr);
        T current = this->Value();
        this->_transitionSubject.OnNext(
            Notification{std::move(previous), std::move(current), std::move(transition)});
    }

    // Replaces the pending transition by `transition`, then writes `value`; that write's
    // notification carries `transition`.
    void SetValue(T value, ReactiveTransitionPtr transition) {
        _transition = std::move(transition);
        SetValue(std::move(value));
    }

private:
    const Setter _setter;
    ReactiveTransitionPtr _transition;
};

template <class T>
std::shared_ptr<Reactive<T>> ReactiveBase::Of(T value) {
    return std::make_shared<Reactive<T>>(std::move(value));
}

template <class T>
std::shared_ptr<Reactive<T>> ReactiveBase::Delegate(std::function<T()> getter,
                                                    std::function<void(const T&)> setter) {
    return std::make_shared<Reactive<T>>(std::move(getter), std::move(setter));
}

// Other names of ReactiveBase::Of.
namespace ReactiveUtils {

template <class T>
std::shared_ptr<Reactive<T>> ToReactive(T value) {
    return ReactiveBase::Of(std::move(value));
}

template <class T>
std::shared_ptr<Reactive<T>> ReactiveOf(T value) {
    return ReactiveBase::Of(std::move(value));
}

}  // namespace ReactiveUtils

}  // namespace Brenn::Reactives
