/*
 * Turns finger positions into whole-cell steps by tracking how much of the current drag is used
 * up. Finger-down stores the start and resets all flags; each update passes its offset from that
 * start to ConsumeGesture, which acts on the unconsumed part and sets the flags that gate later
 * steps, taps and the hard drop. Lifting resets nothing.
 */
#include "Scripts/Inputs/TouchInputManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Scripts/Inputs/InputManager.h"

namespace Inputs {

namespace {

// At most `bias` of `d`, with its sign.
float Clamped(float d, float bias) {
    return std::copysign(std::min(std::fabs(d), bias), d);
}

}  // namespace

void TouchInputManager::OnFingerDown(Host::Vector3 position) {
    _fingerStart = position;
    _isMoving = false;
    _isDropping = false;
    _isShifting = false;
    _canTap = true;
    _offsetConsumed = {};
    _canHardDrop = true;
}

void TouchInputManager::OnFingerUpdate(Host::Vector3 position) {
    ConsumeGesture(position - _fingerStart);
}

void TouchInputManager::OnFingerUp(Host::Vector3 position) {
    (void)position;
}

void TouchInputManager::OnTap() {
    if (_canTap) OnTransformEvent.Raise({0, 1});
}

void TouchInputManager::OnHardDrop() {
    if (_canHardDrop) OnHardDropEvent.Raise();
}

void TouchInputManager::ConsumeGesture(Host::Vector3 offset) {
    const Host::Vector3 d = offset - _offsetConsumed;
    const float dx = d.x;
    const float dy = d.y;
    if (d.x * d.x + d.y * d.y + d.z * d.z > kTapRadiusSquared) _canTap = false;

    // dx and dy stay as read above even after this step consumes some, so one update can act on
    // both axes: (1.5, -2) moves 2 columns, then drops 2 rows.
    if (std::fabs(dx) > kTriggerDistance && !_isShifting) {
        _isMoving = true;
        const int n = InputManager::RoundHalfToEven(dx);
        _offsetConsumed.x += static_cast<float>(n);
        _offsetConsumed.y += Clamped(dy, bias);
        OnTransformEvent.Raise({n, 0});
        _canHardDrop = false;
    }

    if (dy > kTriggerDistance && !_isMoving && !_isDropping) {
        _isShifting = true;
        const int n = InputManager::RoundHalfToEven(dy);
        _offsetConsumed.x += Clamped(dx, bias);
        _offsetConsumed.y += static_cast<float>(n);
        OnShiftEvent.Raise(n);
    } else if (dy < -kTriggerDistance && !_isShifting) {
        _isDropping = true;
        const int n = InputManager::RoundHalfToEven(dy);
        _offsetConsumed.x += Clamped(dx, bias);
        _offsetConsumed.y += static_cast<float>(n);
        // Widened to 64 bits first, because negating the lowest int would overflow.
        OnDropEvent.Raise(Host::ClampToInt32(-std::int64_t{n}));
    }
}

}  // namespace Inputs
