#pragma once
// SDL mouse and touch events as the interface's pointer input (Host/Ui/EventSystem.h): the mouse
// is pointer 0 with its buttons; each finger on the screen is one pointer (1, 2, ... in the order
// they went down, a number reused once its finger is up) with the left button. The mouse events
// that SDL makes up from touches are dropped, so a tap is one press, not two. Positions become
// pixels of the drawable: mouse positions are scaled from window points by `pixelsPerPoint`,
// touch positions (0..1 of the touch surface) by the drawable size. Private to the backends.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "Host/Math/Math.h"
#include "Host/Ui/EventSystem.h"

namespace Host::Backends {

class SdlPointer {
public:
    // The pointer input that `event` is, if any.
    std::optional<Ui::PointerInput> Translate(const SDL_Event& event, Vector2Int drawable,
                                              Vector2 pixelsPerPoint);

private:
    int PointerOf(SDL_FingerID finger, bool down);
    std::vector<std::optional<SDL_FingerID>> fingers_;  // pointer id - 1 -> finger
};

}  // namespace Host::Backends
