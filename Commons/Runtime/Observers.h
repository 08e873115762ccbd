#pragma once
// A minimal observer pattern: a subject calls one action on each observer's updater object.
// The subject refers to its observers; it does not own them. Main thread only.

#include <algorithm>
#include <functional>
#include <vector>

#include "Host/Core/Errors.h"

namespace Brenn::Commons {

template <class TUpdater>
class IObserver {
public:
    virtual ~IObserver() = default;
    // The object through which the subject updates this observer.
    virtual TUpdater Updater() = 0;
};

template <class TUpdater>
class ISubject {
public:
    virtual ~ISubject() = default;
    virtual void AddObserver(IObserver<TUpdater>* observer) = 0;
    virtual void RemoveObserver(IObserver<TUpdater>* observer) = 0;
    virtual void NotifyObserver(const std::function<void(TUpdater)>& action) = 0;
};

// A ready-made subject. An observer added twice is notified twice per pass. A pass walks a
// snapshot of the observers: additions and removals made during it count from the next pass. A
// failure in `action` ends the pass and reaches the caller. A null observer is refused when it is
// added (ArgumentNullError "observer"), so a pass never meets one; removing null finds nothing.
template <class TUpdater>
class SubjectDelegate : public ISubject<TUpdater> {
public:
    void AddObserver(IObserver<TUpdater>* observer) override {
        if (!observer) throw Host::ArgumentNullError("observer");
        Observers.push_back(observer);
    }

    void RemoveObserver(IObserver<TUpdater>* observer) override {
        auto it = std::find(Observers.begin(), Observers.end(), observer);
        if (it != Observers.end()) Observers.erase(it);
    }

    void NotifyObserver(const std::function<void(TUpdater)>& action) override {
        if (!action) throw Host::ArgumentNullError("action");
        const auto snapshot = Observers;
        for (auto* observer : snapshot) action(observer->Updater());
    }

private:
    std::vector<IObserver<TUpdater>*> Observers;
};

}  // namespace Brenn::Commons
