#pragma once
// Base of plain objects of which the process holds exactly one, created on first use.
//
//   class StateMachine : public Singleton<StateMachine> {
//       friend class Singleton<StateMachine>;
//       StateMachine() = default;
//   };
//
// Instance() is safe from any thread: one re-entrant lock per T makes the check and the creation
// one step. A constructor that throws passes its failure on and the next read tries again. The
// instance lives until the process ends (in a Host::ProcessLocal, which tests start over).

#include <memory>
#include <mutex>

#include "Host/Core/ProcessLocal.h"

namespace Brenn::Commons {

template <class T>
class Singleton {
public:
    static T& Instance() {
        std::lock_guard lock(sLock());
        auto& instance = sInstance();
        if (!instance) instance.reset(new T());
        return *instance;
    }

protected:
    Singleton() = default;

private:
    static std::recursive_mutex& sLock() {
        static std::recursive_mutex lock;
        return lock;
    }
    static std::unique_ptr<T>& sInstance() {
        static Host::ProcessLocal<std::unique_ptr<T>> instance;
        return instance.Get();
    }
};

}  // namespace Brenn::Commons
