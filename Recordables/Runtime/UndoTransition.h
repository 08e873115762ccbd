#pragma once
// The marker published by RecordableObject::Undo; it has exactly one instance.

#include <memory>

#include "Recordables/Runtime/ITransition.h"

namespace Brenn::Recordables {

class UndoTransition final : public Transition {
public:
    static const std::shared_ptr<UndoTransition>& Instance() {
        static const std::shared_ptr<UndoTransition> sInstance(new UndoTransition());
        return sInstance;
    }

private:
    UndoTransition() = default;
};

}  // namespace Brenn::Recordables
