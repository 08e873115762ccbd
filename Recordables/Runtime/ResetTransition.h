#pragma once
// The marker published by RecordableObject::Reset; it has exactly one instance.

#include "Recordables/Runtime/SingletonTransition.h"

namespace Brenn::Recordables {

class ResetTransition final : public SingletonTransition<ResetTransition> {
private:
    friend class SingletonTransition<ResetTransition>;
    ResetTransition() = default;
};

}  // namespace Brenn::Recordables
