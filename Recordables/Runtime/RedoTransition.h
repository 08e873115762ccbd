#pragma once
// The marker published by RecordableObject::Redo; it has exactly one instance.

#include <memory>

#include "Recordables/Runtime/ITransition.h"

namespace Brenn::Recordables {

class RedoTransition final : public Transition {
public:
    static const std::shared_ptr<RedoTransition>& Instance() {
        static const std::shared_ptr<RedoTransition> sInstance(new RedoTransition());
        return sInstance;
    }

private:
    RedoTransition() = default;
};

}  // namespace Brenn::Recordables
