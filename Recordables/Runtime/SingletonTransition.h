#pragma once
// SingletonTransition<T>: base of data-less change markers. Each marker class passes itself as T
// and has one shared instance, so observers may compare a transition with Instance() or test its
// type. The instance is made on first use under a lock of T's own, so concurrent first calls make
// one instance.

#include <memory>
#include <mutex>

#include "Recordables/Runtime/ITransition.h"

namespace Brenn::Recordables {

template <class T>
class SingletonTransition : public Transition {
public:
    // The one instance of T, made with T's parameterless constructor on the first call.
    static const std::shared_ptr<T>& Instance() {
        static std::mutex sLock;
        static std::shared_ptr<T> sInstance;
        std::lock_guard<std::mutex> lock(sLock);
        if (!sInstance) sInstance = std::make_shared<T>();
        return sInstance;
    }

protected:
    SingletonTransition() = default;
};

}  // namespace Brenn::Recordables
