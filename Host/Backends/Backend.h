#pragma once
// The narrow contract between the frame loop and a platform backend.
//
// A backend owns the window (or the in-memory surface) and its renderer. The application pumps
// its events in the input phase, lets the drawing parts draw with Renderer() in the draw phase and
// presents at the end of the frame. Backends: Sdl (a desktop/phone window, real clock) and
// Headless (no window: a software renderer on an in-memory surface, virtual clock). The contract
// speaks only Host types; SDL stays inside the backends.

#include "Host/Frame/Loop.h"
#include "Host/Graphics/Renderer.h"
#include "Host/Math/Math.h"

namespace Host {
class SceneHost;
}

namespace Host::Backends {

class Backend {
public:
    virtual ~Backend() = default;

    // Hands the window events that arrived since the last call to `host`: quit requests,
    // size changes (SetScreenSize) and focus changes (SetFocus).
    virtual void PumpEvents(SceneHost& host) = 0;
    // Starts the renderer's frame (Renderer::BeginFrame) and clears it to black; called first
    // in the draw phase.
    virtual void BeginFrame() = 0;
    // Ends the renderer's frame if the draw phase did not, and shows it: a frame that was not
    // drawn again because nothing in it changed is shown as it was.
    virtual void Present() = 0;

    // What the draw phase draws with; lives as long as the backend.
    virtual Host::Renderer& Renderer() = 0;
    // Drawable size in pixels.
    virtual Vector2Int Size() const = 0;
    // What the drawable shows now: call it after the draw phase and before Present (what an
    // open frame recorded is drawn first).
    virtual Image Screenshot() const = 0;
    // The clock the loop should run on.
    virtual ClockKind Clock() const = 0;
};

}  // namespace Host::Backends
