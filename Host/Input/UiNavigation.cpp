/*
 * Turns the callbacks of two input actions into events queued for the interface. The navigate
 * handlers share last_, the direction of the previous value, so a direction that is held queues
 * one move. The actions and the event system are kept by reference and must outlive this object,
 * whose destructor still unsubscribes from the actions.
 */
#include "Host/Input/UiNavigation.h"

#include <cmath>

namespace Host::Input {

UiNavigation::UiNavigation(InputAction& submit, InputAction& navigate, Ui::EventSystem& events)
    : submit_(submit),
      navigate_(navigate),
      events_(events),
      onSubmit_(Delegate<void(const CallbackContext&)>::Bind<&UiNavigation::OnSubmit>(this)),
      onNavigate_(Delegate<void(const CallbackContext&)>::Bind<&UiNavigation::OnNavigate>(this)),
      onRest_(Delegate<void(const CallbackContext&)>::Bind<&UiNavigation::OnNavigateRest>(this)) {
    submit_.performed.Add(onSubmit_);
    navigate_.performed.Add(onNavigate_);
    navigate_.canceled.Add(onRest_);
}

UiNavigation::~UiNavigation() {
    submit_.performed.Remove(onSubmit_);
    navigate_.performed.Remove(onNavigate_);
    navigate_.canceled.Remove(onRest_);
}

std::optional<Ui::MoveDirection> UiNavigation::DirectionOf(Vector2 value) {
    const float ax = std::fabs(value.x);
    const float ay = std::fabs(value.y);
    if (!(std::fmax(ax, ay) >= 0.5f)) return std::nullopt;
    // A tie goes to the vertical axis: (0.7, 0.7) is Up, while (0.7, -0.2) is Right.
    if (ax > ay) return value.x > 0 ? Ui::MoveDirection::Right : Ui::MoveDirection::Left;
    return value.y > 0 ? Ui::MoveDirection::Up : Ui::MoveDirection::Down;
}

void UiNavigation::OnSubmit(const CallbackContext&) {
    events_.QueueSubmit();
}

void UiNavigation::OnNavigate(const CallbackContext& context) {
    const auto direction = DirectionOf(context.ReadValue<Vector2>());
    if (direction && direction != last_) events_.QueueMove(*direction);
    // Stored even when empty, so easing a stick below half and pushing it again the same way moves
    // once more.
    last_ = direction;
}

void UiNavigation::OnNavigateRest(const CallbackContext&) {
    last_.reset();
}

}  // namespace Host::Input
