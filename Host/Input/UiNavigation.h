#pragma once
// Host::Input::UiNavigation: the keyboard's and the gamepad's way into the interface. The
// performed submit action (Return, a gamepad's south button, ...) submits the event system's
// selected object; the navigate action (arrows, a stick, the d-pad), a 2D value, moves the
// selection one step each time it points into a new direction (the dominant axis of a value
// past half its range); it moves again only after it came back to rest or turned. Main thread
// only; the event system dispatches what it queues in the same frame's input phase.

#include <optional>

#include "Host/Core/Event.h"
#include "Host/Input/InputAction.h"
#include "Host/Ui/EventSystem.h"

namespace Host::Input {

class UiNavigation {
public:
    UiNavigation(InputAction& submit, InputAction& navigate, Ui::EventSystem& events);
    ~UiNavigation();
    UiNavigation(const UiNavigation&) = delete;
    UiNavigation& operator=(const UiNavigation&) = delete;

    // The direction a navigate value points into, if it is past half its range.
    static std::optional<Ui::MoveDirection> DirectionOf(Vector2 value);

private:
    void OnSubmit(const CallbackContext& context);
    void OnNavigate(const CallbackContext& context);
    void OnNavigateRest(const CallbackContext& context);

    InputAction& submit_;
    InputAction& navigate_;
    Ui::EventSystem& events_;
    std::optional<Ui::MoveDirection> last_;
    Delegate<void(const CallbackContext&)> onSubmit_;
    Delegate<void(const CallbackContext&)> onNavigate_;
    Delegate<void(const CallbackContext&)> onRest_;
};

}  // namespace Host::Input
