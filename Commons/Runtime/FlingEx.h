#pragma once
// Fling motion: moves a 2D physics body in a straight line from a start to an end point, one step
// per fixed step, at a speed that grows by an acceleration up to a cap, and reports every step.

#include <memory>
#include <vector>

#include "Host/Frame/Task.h"
#include "Host/Math/Math.h"
#include "Host/Physics2D/Rigidbody2D.h"
#include "Host/Scene/Ref.h"

namespace Brenn::Commons::FlingEx {

// Told each step of a fling.
class IHook {
public:
    virtual ~IHook() = default;
    // The body was asked to move from `lastPos` to `currPos` (world units) at the next fixed step.
    virtual void OnFlingUpdate(Host::Vector2 lastPos, Host::Vector2 currPos) = 0;
};

// Moves `rigidbody` from `startPos` towards `endPos` (world units). Each step first raises the
// speed by `acceleration` (units per second squared) times the fixed step length, to at most
// `maxSpeed` (units per second; the speed starts at `initSpeed`), moves that far along the line,
// snaps to `endPos` when the step comes within 0.001 units of it or has passed it, asks the body
// to move there and calls every hook in order; then it waits for the next fixed step. The first
// step runs inside the call. With `animate` false the first step ends at `endPos` at once.
// Completes at the fixed step after the one that reached `endPos`. A hook that throws, or a body
// that is null or destroyed, fails the task and ends the motion. A speed that stays exactly zero
// short of the end never ends: give a positive speed or acceleration and a positive `maxSpeed`.
Host::Task<> DOFling(Host::Ref<Host::Rigidbody2D> rigidbody, Host::Vector2 startPos,
                     Host::Vector2 endPos, float initSpeed, float acceleration, float maxSpeed,
                     bool animate = true, std::vector<std::shared_ptr<IHook>> hooks = {});

}  // namespace Brenn::Commons::FlingEx
