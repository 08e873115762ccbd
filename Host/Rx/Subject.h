#pragma once
// Subject<T>: hands each value synchronously to its current subscribers, in subscription order.
//
// - A subscriber added during a delivery does not receive the value being delivered.
// - A subscriber disposed during a delivery receives nothing after its disposal (also within the
//   delivery under way).
// - A value handler that throws is reported to the handler of unhandled errors, and the delivery
//   goes on with the next subscriber.
// - Deliveries may nest (a handler may call OnNext again); each delivery walks the subscribers
//   that were there when it began.
// - The subject may be destroyed from inside one of its own handlers.
// Main thread only.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "Host/Rx/Observable.h"

namespace Host::Rx {

template <class T>
class Subject {
public:
    using Handler = std::function<void(const T&)>;

    Subject() : core_(std::make_shared<Core>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    // Destroyed inside one of its own deliveries, the subject leaves its list to that delivery,
    // which frees it when it ends.
    ~Subject() {
        if (core_->delivering > 0) {
            core_->cleanUp = true;
            core_->keepAlive = std::move(core_);
        }
    }

    DisposablePtr Subscribe(Handler onNext) {
        auto sub = std::make_shared<Subscription>(std::move(onNext), core_);
        core_->Add(sub);
        return sub;
    }

    void OnNext(const T& value) {
        // Only `core` is used from here on: a handler may destroy this subject.
        Core* const core = core_.get();
        ++core->delivering;
        const auto count = core->subs.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Handler* handler = core->subs[i];  // null once disposed
            if (!handler) continue;
            try {
                (*handler)(value);
            } catch (...) {
                ReportUnhandledError(std::current_exception());
            }
        }
        if (--core->delivering == 0 && core->cleanUp) core->CleanUp();
    }

    // A subscribe-only view; it stays valid after the subject is gone (and then delivers nothing).
    Observable<T> AsObservable() const {
        std::weak_ptr<Core> weak = core_;
        return Observable<T>::Create([weak](const Observer<T>& observer) -> DisposablePtr {
            auto core = weak.lock();
            if (!core) return Disposable::Empty();
            auto sub = std::make_shared<Subscription>(
                [observer](const T& value) { observer.OnNext(value); }, core);
            core->Add(sub);
            return sub;
        });
    }

    bool HasObservers() const {
        return std::any_of(core_->subs.begin(), core_->subs.end(),
                           [](const Handler* handler) { return handler != nullptr; });
    }

private:
    struct Core;
    struct Subscription final : IDisposable {
        Subscription(Handler handler, const std::shared_ptr<Core>& owner)
            : onNext(std::move(handler)), core(owner) {}
        void Dispose() override {
            if (!active) return;
            active = false;
            auto owner = core.lock();
            if (!owner) return;
            owner->Remove(this);
        }
        Handler onNext;
        std::weak_ptr<Core> core;
        bool active = true;
    };
    // A delivery reads one pointer per subscriber: the handler's address, kept in a list of its
    // own (null once disposed during a delivery); `owners` holds the subscriptions at the same
    // indexes.
    struct Core {
        std::vector<const Handler*> subs;
        std::vector<std::shared_ptr<Subscription>> owners;
        int delivering = 0;
        bool cleanUp = false;             // emptied entries or a subject gone during a delivery
        std::shared_ptr<Core> keepAlive;  // set when the subject went during a delivery
        void Add(const std::shared_ptr<Subscription>& sub) {
            owners.push_back(sub);
            subs.push_back(&sub->onNext);
        }
        // During a delivery the entry stays, emptied, until the delivery ends.
        void Remove(Subscription* sub) {
            auto it = std::find_if(owners.begin(), owners.end(),
                                   [sub](const auto& owner) { return owner.get() == sub; });
            if (it == owners.end()) return;
            const auto index = it - owners.begin();
            if (delivering > 0) {
                subs[static_cast<std::size_t>(index)] = nullptr;
                cleanUp = true;
            } else {
                subs.erase(subs.begin() + index);
                owners.erase(it);
            }
        }
        void CleanUp() {
            cleanUp = false;
            std::size_t kept = 0;
            for (std::size_t i = 0; i < subs.size(); ++i) {
                if (!subs[i]) continue;
                subs[kept] = subs[i];
                owners[kept] = std::move(owners[i]);
                ++kept;
            }
            subs.resize(kept);
            owners.resize(kept);
            if (keepAlive) auto last = std::move(keepAlive);  // frees this core
        }
    };

    std::shared_ptr<Core> core_;
};

}  // namespace Host::Rx
