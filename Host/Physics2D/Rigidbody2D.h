#pragma once
// Host::Rigidbody2D: a 2D physics body reduced to what the game asks of one: its position, and a
// move to a position that takes effect at the next fixed step.
//
// The body has no mass, velocity, shape or collision; it is kinematic. Its position is its
// object's world position (x, y). MovePosition only records the target; the fixed-step phase of
// the loop moves the object there before the fixed-step task continuations of that step run, so
// a coroutine that resumes from WaitForFixedUpdate sees its earlier move done, and a move it asks
// then takes effect at the next step. Of several moves asked before one step, the last wins. Bodies
// are stepped while they are active and enabled, in the order they became so; a move asked of an
// inactive body waits until it is active again. The z of the object's position stays as it is. Main
// thread only.

#include <optional>

#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"

namespace Host {

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    // The body's position in world units: its object's world x and y.
    Vector2 Position() const;
    // Moves the body to `position` (world units) at the next fixed step.
    void MovePosition(Vector2 position) { pendingMove_ = position; }

    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend struct BodyWorld;
    // Called by the fixed-step phase: carries out the pending move, if any.
    void Step();

    std::optional<Vector2> pendingMove_;
    bool stepped_ = false;  // in the list of bodies that the fixed step moves
};

}  // namespace Host
