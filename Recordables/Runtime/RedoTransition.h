#pragma once
// The marker published by RecordableObject::Redo; it has exactly one instance.

#include "Recordables/Runtime/SingletonTransition.h"

namespace Brenn::Recordables {

class RedoTransition final : public SingletonTransition<RedoTransition> {
private:
    friend class SingletonTransition<RedoTransition>;
    RedoTransition() = default;
};

}  // namespace Brenn::Recordables
