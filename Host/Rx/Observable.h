#pragma once
// Subscribe-only streams of values.
//
// Observable<T> is a cheap value that knows how to subscribe: a view of a Subject, a stream made
// from a subscribe function (Create), or one made from an event's add and remove (FromEvent). A
// value handler that throws never breaks the stream: the failure goes to the handler of unhandled
// errors (Host/Rx/Errors.h) and delivery goes on.

#include <functional>
#include <memory>
#include <utility>

#include "Host/Core/Event.h"
#include "Host/Rx/Disposable.h"
#include "Host/Rx/Errors.h"

namespace Host::Rx {

// The value of a stream whose events carry none (clicks, ticks).
struct Unit {
    friend constexpr bool operator==(Unit, Unit) = default;
};

// The receiving side handed to Observable::Create's subscribe function.
template <class T>
class Observer {
public:
    explicit Observer(std::function<void(const T&)> onNext) : onNext_(std::move(onNext)) {}
    void OnNext(const T& value) const {
        try {
            onNext_(value);
        } catch (...) {
            ReportUnhandledError(std::current_exception());
        }
    }

private:
    std::function<void(const T&)> onNext_;
};

template <class T>
class Observable {
public:
    using Handler = std::function<void(const T&)>;
    using SubscribeFunction = std::function<DisposablePtr(const Observer<T>&)>;

    Observable() = default;

    // Subscribes `onNext`; the returned disposable ends the subscription.
    DisposablePtr Subscribe(Handler onNext) const {
        if (!subscribe_) return Disposable::Empty();
        auto result = subscribe_(Observer<T>(std::move(onNext)));
        return result ? result : Disposable::Empty();
    }

    explicit operator bool() const { return static_cast<bool>(subscribe_); }

    // A stream whose subscription runs `subscribe` with the new observer.
    static Observable Create(SubscribeFunction subscribe) {
        Observable o;
        o.subscribe_ = std::move(subscribe);
        return o;
    }

    // A stream fed by an event: subscribing adds a handler through `add`, disposing removes that
    // same handler through `remove`.
    using EventHandler = Delegate<void(const T&)>;
    static Observable FromEvent(std::function<void(const EventHandler&)> add,
                                std::function<void(const EventHandler&)> remove) {
        return Create(
            [add = std::move(add), remove = std::move(remove)](const Observer<T>& observer) {
                EventHandler handler([observer](const T& value) { observer.OnNext(value); });
                add(handler);
                return Disposable::Create([remove, handler] { remove(handler); });
            });
    }

private:
    SubscribeFunction subscribe_;
};

}  // namespace Host::Rx
