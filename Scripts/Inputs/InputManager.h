#pragma once
// Inputs::InputManager: the one component that turns the "Player" actions of GameInputActions
// into the game's four input events, and, when GestureInputEnabled is on, a pointer drag over its
// 100 x 100 trigger box into transform events.
//
//   OnTransformEvent(Vector2Int)  x = columns to move (positive right), y = quarter turns
//                                 (positive clockwise)
//   OnDropEvent(int)              rows to drop (always 1 here)
//   OnHardDropEvent()             drop to the resting place
//   OnShiftEvent(int)             swap with the queue (always 1 here)
//
// A SingletonBehaviour: Instance() finds or makes it, and its object survives scene loads. Only
// the performed phase of an action acts (with a log line first); started and cancelled do
// nothing. Values and drag distances are rounded half to even. The "Player" map starts disabled:
// SetPlayerEnable(true) lets keys through. Pointer events reach it through the interface's event
// system (its trigger box is a 2D shape under the main camera); they are converted to world space
// by the main camera and ignored when there is none. Handlers run in subscription order inside
// the input phase, before the raising callback returns. Main thread only.

#include <memory>

#include "Commons/Runtime/Components/SingletonBehaviour.h"
#include "Host/Core/Event.h"
#include "Host/Math/Math.h"
#include "Host/Ui/EventSystem.h"
#include "Scripts/Inputs/GameInputActions.h"

namespace Inputs {

class InputManager final : public Brenn::Commons::SingletonBehaviour<InputManager>,
                           public GameInputActions::IPlayerActions,
                           public Host::Ui::IPointerDownHandler,
                           public Host::Ui::IPointerMoveHandler,
                           public Host::Ui::IPointerUpHandler {
public:
    // World size of the trigger box that catches pointer events.
    static constexpr float kTriggerSize = 100;

    Host::Event<Host::Vector2Int> OnTransformEvent;
    Host::Event<int> OnDropEvent;
    Host::Event<> OnHardDropEvent;
    Host::Event<int> OnShiftEvent;

    bool GestureInputEnabled() const noexcept { return _gestureInputEnabled; }
    void SetGestureInputEnabled(bool enabled);
    bool IsGestureInputEnabled() const noexcept { return _gestureInputEnabled; }

    void OnCreate() override;
    // Enables or disables the "Player" map.
    void SetPlayerEnable(bool enable);
    // The action set (null before OnCreate).
    GameInputActions* InputActions() const noexcept { return _inputActions.get(); }

    void OnMove(const CallbackContext& context) override;
    void OnRotate(const CallbackContext& context) override;
    void OnDrop(const CallbackContext& context) override;
    void OnHardDrop(const CallbackContext& context) override;
    void OnShift(const CallbackContext& context) override;

    void OnPointerDown(Host::Ui::PointerEventData& event) override;
    void OnPointerMove(Host::Ui::PointerEventData& event) override;
    void OnPointerUp(Host::Ui::PointerEventData& event) override;

    // Raises the part of `trans` (the drag so far, whole units) that was not raised yet.
    void OnGestureConsume(Host::Vector2Int trans);

    // Rounds half to even, widened to double, to a 32-bit integer: NaN gives 0, a value beyond
    // the int range the nearest end of the range.
    static int RoundHalfToEven(double value);
    // The whole units of a drag along one axis: RoundHalfToEven, but NaN (a point that the
    // camera could not place) gives `consumed`, so that axis does not move.
    static int DragUnits(double distance, int consumed);

private:
    std::unique_ptr<GameInputActions> _inputActions;
    Host::Vector2 _gestureStart;
    Host::Vector2 _gestureEnd;
    bool _isGestureActive = false;
    Host::Vector2Int transConsumed;
    bool _gestureInputEnabled = false;
};

}  // namespace Inputs
