#pragma once
// The marker published by RecordableObject::Reset; it has exactly one instance.

#include <memory>

#include "Recordables/Runtime/ITransition.h"

namespace Brenn::Recordables {

class ResetTransition final : public Transition {
public:
    static const std::shared_ptr<ResetTransition>& Instance() {
        static const std::shared_ptr<ResetTransition> sInstance(new ResetTransition());
        return sInstance;
    }

private:
    ResetTransition() = default;
};

}  // namespace Brenn::Recordables
