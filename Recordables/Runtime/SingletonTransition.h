#pragma once
// SingletonTransition<T>: base of data-less change markers. Each marker class passes itself as T
// and has one shared instance, so observers may compare a transition with Instance() or test its
// type. The instance is a function-local static: made on the first call, once even when first
// calls race (a constructor that throws leaves it to the next call), and read without a lock
// afterwards.

#include <memory>

#include "Recordables/Runtime/ITransition.h"

namespace Brenn::Recordables {

template <class T>
class SingletonTransition : public Transition {
public:
    // The one instance of T, made with T's parameterless constructor on the first call.
    static const std::shared_ptr<T>& Instance() {
        static const std::shared_ptr<T> sInstance(new T());
        return sInstance;
    }

protected:
    SingletonTransition() = default;
};

}  // namespace Brenn::Recordables
