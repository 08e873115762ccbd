#pragma once
// The marker published by RecordableObject::Undo; it has exactly one instance.

#include "Recordables/Runtime/SingletonTransition.h"

namespace Brenn::Recordables {

class UndoTransition final : public SingletonTransition<UndoTransition> {
private:
    friend class SingletonTransition<UndoTransition>;
    UndoTransition() = default;
};

}  // namespace Brenn::Recordables
