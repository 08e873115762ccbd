/*
 * Turns a finger's travel since touch-down into whole-unit transforms, raising only the part not
 * yet reported. OnFingerDown resets the state the later calls share, OnFingerUpdate measures the
 * total drag, and OnGestureConsume raises its difference from _transConsumed.
 */
#include "Scripts/Inputs/TouchInputManagerV1.h"

#include <fmt/format.h>

#include "Commons/Runtime/Log.h"
#include "Host/Frame/Clock.h"
#include "Host/Input/TouchGestures.h"
#include "Scripts/Inputs/InputManager.h"

namespace Inputs {

using Brenn::Commons::Log;

void TouchInputManagerV1::OnFingerDown(Host::Vector3 position) {
    _gestureStart = position;
    _isGestureActive = true;
    _transConsumed = {0, 0};
    _gestureStartTime = static_cast<float>(Host::Time::time());
    _swipeIntercepted = false;
}

void TouchInputManagerV1::OnFingerUpdate(Host::Vector3 position) {
    if (!_isGestureActive) return;
    const int tx = InputManager::DragUnits(position.x - _gestureStart.x, _transConsumed.x);
    const int ty =
        InputManager::DragUnits((position.y - _gestureStart.y) / kUnitsPerTurn, _transConsumed.y);
    const float now = static_cast<float>(Host::Time::time());
    const float elapsed = now - _gestureStartTime;
    const int threshold = Host::Input::TouchGestures::SwipeThresholdMs();
    const float limit = static_cast<float>(threshold) / 1000.0f;
    // Nothing is consumed before the limit, so travel made until then arrives with the first
    // update past it.
    if (elapsed > limit) {
        _swipeIntercepted = true;
        OnGestureConsume({tx, ty});
    } else {
        Log::N(fmt::format("Gesture too short, ignoring update:{0} - {1} = {2} <= {3}", now,
                           _gestureStartTime, elapsed, threshold));
    }
}

// trans is the total since touch-down, not a step: with {2, 0} consumed, {3, 0} raises {1, 0}, and
// dragging back to {1, 0} raises {-1, 0}.
void TouchInputManagerV1::OnGestureConsume(Host::Vector2Int trans) {
    const Host::Vector2Int changed = trans - _transConsumed;
    if (changed == Host::Vector2Int{0, 0}) return;
    _transConsumed += changed;
    OnTransformEvent.Raise(changed);
}

void TouchInputManagerV1::OnFingerUp(Host::Vector3 position) {
    (void)position;
    if (_isGestureActive) _isGestureActive = false;
}

void TouchInputManagerV1::OnDrop() {
    OnDropEvent.Raise(1);
}

void TouchInputManagerV1::OnHardDrop() {
    // The flag outlives OnFingerUp and is cleared by the next OnFingerDown.
    if (!_swipeIntercepted) OnHardDropEvent.Raise();
}

}  // namespace Inputs
