/*
 * Turns one SDL event at a time into at most one pointer input. Mouse events are translated
 * without any memory, while finger events go through a slot table that lasts between calls. A
 * finger's down, motion and up must therefore reach the same object in that order to keep one
 * number.
 */
#include "Host/Backends/SdlCommon/SdlPointer.h"

namespace Host::Backends {

namespace {

// Other buttons, such as the side ones, give nullopt, and Translate then drops the event.
std::optional<Ui::PointerButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return Ui::PointerButton::Left;
        case SDL_BUTTON_RIGHT:
            return Ui::PointerButton::Right;
        case SDL_BUTTON_MIDDLE:
            return Ui::PointerButton::Middle;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Returns slot index + 1, so 0 can mean that the finger is unknown. Held fingers are looked up
// first, so a repeated down keeps its number.
int SdlPointer::PointerOf(SDL_FingerID finger, bool down) {
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i] == finger) return static_cast<int>(i) + 1;
    }
    if (!down) return 0;
    // Slots are emptied, not erased, as erasing would renumber later fingers: with 1 and 2 held,
    // lifting 1 lets the next finger become 1 while 2 stays 2.
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (!fingers_[i]) {
            fingers_[i] = finger;
            return static_cast<int>(i) + 1;
        }
    }
    fingers_.push_back(finger);
    return static_cast<int>(fingers_.size());
}

std::optional<Ui::PointerInput> SdlPointer::Translate(const SDL_Event& event, Vector2Int drawable,
                                                      Vector2 pixelsPerPoint) {
    using Kind = Ui::PointerInput::Kind;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            const auto button = ButtonOf(event.button.button);
            if (!button) return std::nullopt;
            return Ui::PointerInput{event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up,
                                    0,
                                    *button,
                                    {static_cast<float>(event.button.x) * pixelsPerPoint.x,
                                     static_cast<float>(event.button.y) * pixelsPerPoint.y}};
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // A move has no button of its own; Left just fills the field.
            return Ui::PointerInput{Kind::Move,
                                    0,
                                    Ui::PointerButton::Left,
                                    {static_cast<float>(event.motion.x) * pixelsPerPoint.x,
                                     static_cast<float>(event.motion.y) * pixelsPerPoint.y}};
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const bool down = event.type == SDL_FINGERDOWN;
            const int id = PointerOf(event.tfinger.fingerId, down);
            if (id == 0) return std::nullopt;  // a finger that never went down here
            // Freed only after the id was read, so the up still carries the finger's number.
            if (event.type == SDL_FINGERUP) fingers_[static_cast<std::size_t>(id - 1)].reset();
            const Kind kind = down                         ? Kind::Down
                              : event.type == SDL_FINGERUP ? Kind::Up
                                                           : Kind::Move;
            // An x of 0.5 on a drawable 800 wide gives 400.
            return Ui::PointerInput{kind,
                                    id,
                                    Ui::PointerButton::Left,
                                    {event.tfinger.x * static_cast<float>(drawable.x),
                                     event.tfinger.y * static_cast<float>(drawable.y)}};
        }
        default:
            return std::nullopt;
    }
}

}  // namespace Host::Backends
