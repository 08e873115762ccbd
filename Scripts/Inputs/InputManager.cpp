/*
 * Turns two kinds of input into the component's events. Key and stick input arrives as action
 * callbacks, because OnCreate builds the action set and registers this object as its receiver. A
 * pointer drag runs from OnPointerDown, which fixes the start point, through OnPointerMove, which
 * measures the whole units covered since then, to OnGestureConsume, which raises just the units
 * not raised before. The two paths share OnTransformEvent, and transConsumed carries the drag's
 * progress between moves.
 */
#include "Scripts/Inputs/InputManager.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <optional>

#include "Commons/Runtime/Log.h"
#include "Host/Graphics/Camera.h"
#include "Host/Physics2D/Collider2D.h"
#include "Host/Scene/SceneObject.h"

namespace Inputs {

using Brenn::Commons::Log;

namespace {

std::string Text(Host::Vector2Int v) {
    return fmt::format("({0}, {1})", v.x, v.y);
}

// The pointer's world (x, y) through the main camera, if there is one.
std::optional<Host::Vector2> WorldOf(const Host::Ui::PointerEventData& event) {
    const Host::Ref<Host::Camera> camera = Host::Camera::Main();
    if (!camera) return std::nullopt;
    const Host::Vector3 world = camera->ScreenToWorldPoint({event.position.x, event.position.y, 0});
    return Host::Vector2{world.x, world.y};
}

}  // namespace

int InputManager::RoundHalfToEven(double value) {
    // NaN has to leave first: both range tests below are false for it, and converting it to int is
    // undefined.
    if (std::isnan(value)) return 0;
    // nearbyint follows the current rounding mode, by default to nearest with ties to even, so 2.5
    // gives 2 and 3.5 gives 4.
    const double n = std::nearbyint(value);
    // The range is tested before the cast, since converting a double beyond it is undefined. A
    // double holds both int limits exactly, so the comparisons are exact.
    if (n >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (n <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}

int InputManager::DragUnits(double distance, int consumed) {
    return std::isnan(distance) ? consumed : RoundHalfToEven(distance);
}

void InputManager::OnCreate() {
    SingletonBehaviour::OnCreate();
    // SetPlayerEnable dereferences this set, so it may be called only after OnCreate.
    _inputActions = std::make_unique<GameInputActions>();
    _inputActions->Player().SetCallbacks(this);
    Host::Ref<Host::BoxCollider2D> box = GetComponent<Host::BoxCollider2D>();
    // A box already on the object is reused, but its size is overwritten either way.
    if (!box) box = Object().AddComponent<Host::BoxCollider2D>();
    // Shapes here only answer hit tests, which is all a trigger does.
    box->size = {kTriggerSize, kTriggerSize};
}

void InputManager::SetPlayerEnable(bool enable) {
    if (enable) {
        _inputActions->Player().Enable();
    } else {
        _inputActions->Player().Disable();
    }
}

void InputManager::OnMove(const CallbackContext& context) {
    if (!context.performed()) return;
    const int n = RoundHalfToEven(context.ReadValue<float>());
    Log::N(fmt::format("Move value: {0}", n));
    OnTransformEvent.Raise({n, 0});
}

void InputManager::OnRotate(const CallbackContext& context) {
    if (!context.performed()) return;
    const int n = RoundHalfToEven(context.ReadValue<float>());
    Log::N(fmt::format("Rotate value: {0}", n));
    OnTransformEvent.Raise({0, n});
}

void InputManager::OnDrop(const CallbackContext& context) {
    if (!context.performed()) return;
    Log::N("Drop performed");
    OnDropEvent.Raise(1);
}

void InputManager::OnHardDrop(const CallbackContext& context) {
    if (!context.performed()) return;
    Log::N("HardDrop performed");
    OnHardDropEvent.Raise();
}

void InputManager::OnShift(const CallbackContext& context) {
    if (!context.performed()) return;
    Log::N("OnShift performed");
    OnShiftEvent.Raise(1);
}

void InputManager::SetGestureInputEnabled(bool enabled) {
    _gestureInputEnabled = enabled;
    // Switching off ends a running drag, so after switching on again moves are ignored until a new
    // press.
    if (!enabled) {
        _isGestureActive = false;
        transConsumed = {0, 0};
    }
}

void InputManager::OnPointerDown(Host::Ui::PointerEventData& event) {
    if (!_gestureInputEnabled) return;
    const auto world = WorldOf(event);
    if (!world) return;
    _gestureStart = *world;
    _isGestureActive = true;
    transConsumed = {0, 0};
}

void InputManager::OnPointerMove(Host::Ui::PointerEventData& event) {
    if (!_gestureInputEnabled || !_isGestureActive) return;
    const auto world = WorldOf(event);
    if (!world) return;
    _gestureEnd = *world;
    // Measured from the press, not from the last move, so rounding errors do not add up: distances
    // 0.4, 0.8 and 1.6 give totals 0, 1 and 2, hence changes 0, 1 and 1.
    const Host::Vector2Int trans{DragUnits(_gestureEnd.x - _gestureStart.x, transConsumed.x),
                                 DragUnits(_gestureEnd.y - _gestureStart.y, transConsumed.y)};
    OnGestureConsume(trans);
}

void InputManager::OnPointerUp(Host::Ui::PointerEventData& event) {
    (void)event;
    if (!_gestureInputEnabled || !_isGestureActive) return;
    _isGestureActive = false;
}

void InputManager::OnGestureConsume(Host::Vector2Int trans) {
    const Host::Vector2Int changed = trans - transConsumed;
    Log::N(fmt::format("Gesture detected: trans={0} transChanged={1}", Text(trans), Text(changed)));
    if (changed == Host::Vector2Int{0, 0}) return;
    // Updated before the raise, so a handler that calls back in sees these units as consumed. With
    // (2, 0) consumed, a total of (3, 1) raises (1, 1).
    transConsumed += changed;
    OnTransformEvent.Raise(changed);
}

}  // namespace Inputs
