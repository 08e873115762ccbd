#pragma once
// Inputs::TouchInputManagerV1: the first touch-gesture component (the game view uses
// TouchInputManager). Bound to the touch-gesture package in the scene data, it knows three
// events: a drag turns into whole-unit transforms (one unit sideways = one column, 1.5 units up =
// one quarter turn clockwise), counted only once the touch is older than the package's swipe
// threshold; OnDrop raises a drop of one row; OnHardDrop raises the hard drop unless the touch
// has become a drag. Ages are game time. Main thread only.

#include "Host/Core/Event.h"
#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"

namespace Inputs {

class TouchInputManagerV1 final : public Host::Component {
public:
    // World units of vertical drag per quarter turn.
    static constexpr float kUnitsPerTurn = 1.5f;

    Host::Event<Host::Vector2Int> OnTransformEvent;
    Host::Event<int> OnDropEvent;
    Host::Event<> OnHardDropEvent;

    void OnFingerDown(Host::Vector3 position);
    void OnFingerUpdate(Host::Vector3 position);
    void OnGestureConsume(Host::Vector2Int trans);
    void OnFingerUp(Host::Vector3 position);
    void OnDrop();
    void OnHardDrop();

private:
    Host::Vector3 _gestureStart;
    bool _isGestureActive = false;
    bool _swipeIntercepted = false;
    Host::Vector2Int _transConsumed;
    float _gestureStartTime = 0;
};

}  // namespace Inputs
