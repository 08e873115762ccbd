#pragma once
// One recorded change of a recordable object. Observers tell transitions apart by their dynamic
// type (std::dynamic_pointer_cast) or, for the data-less markers, by comparing with the marker's
// one shared instance.

#include <memory>
#include <vector>

namespace Brenn::Recordables {

// Empty marker interface: every recorded change implements it.
class ITransition {
public:
    virtual ~ITransition() = default;
};

// Base class of every change class, with data or without.
class Transition : public ITransition {
protected:
    Transition() = default;
};

using TransitionPtr = std::shared_ptr<ITransition>;
// The transitions of one record, in the order they were added.
using Transitions = std::vector<TransitionPtr>;
// A published list: it belongs to the observers of that record; null when nothing was added.
using TransitionsPtr = std::shared_ptr<const Transitions>;

}  // namespace Brenn::Recordables
