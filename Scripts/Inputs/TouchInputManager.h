#pragma once
// Inputs::TouchInputManager: the game on a touch screen. The touch-gesture package calls its
// operations through event lists in the scene data, with world positions (one unit per board
// cell); it raises the same four events as InputManager:
//
//   a sideways drag of more than 0.8 units   OnTransformEvent((columns, 0)), rounded half to even
//   an upward drag of more than 0.8 units    OnShiftEvent(rounded units)
//   a downward drag of more than 0.8 units   OnDropEvent(rounded rows)
//   a tap (finger within 0.2 units)          OnTransformEvent((0, 1)): a quarter turn clockwise
//   the bound hard-drop gesture              OnHardDropEvent()
//
// Each step consumes the whole units on its own axis and at most `bias` across it. Within one
// touch a sideways move rules out a swap and the hard drop, a swap rules out moves and drops, and
// a drop rules out a swap. Handlers run in subscription order before the call returns; the
// per-move work allocates nothing. Main thread only.

#include "Host/Core/Event.h"
#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"

namespace Inputs {

class TouchInputManager final : public Host::Component {
public:
    // The finger moved farther than this from the consumed point: no tap (squared, world units).
    static constexpr float kTapRadiusSquared = 0.04f;
    // Drag on one axis, in world units, beyond which a step acts.
    static constexpr float kTriggerDistance = 0.8f;

    // Scene field: the most one step consumes across its axis, world units.
    float bias = 0.2f;
    Host::Event<Host::Vector2Int> OnTransformEvent;
    Host::Event<int> OnDropEvent;
    Host::Event<> OnHardDropEvent;
    Host::Event<int> OnShiftEvent;

    void OnFingerDown(Host::Vector3 position);
    void OnFingerUpdate(Host::Vector3 position);
    void OnFingerUp(Host::Vector3 position);
    void OnTap();
    void OnHardDrop();
    // `offset`: the finger's offset from where it went down.
    void ConsumeGesture(Host::Vector3 offset);

private:
    Host::Vector3 _fingerStart;
    Host::Vector3 _offsetConsumed;
    bool _isMoving = false;
    bool _isDropping = false;
    bool _isShifting = false;
    bool _canTap = true;
    bool _canHardDrop = true;
};

}  // namespace Inputs
