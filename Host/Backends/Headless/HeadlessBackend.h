#pragma once
// The headless backend: no window. Drawing goes through an SDL software renderer onto an
// in-memory surface of a chosen size, so screenshots work without a display; the loop runs on
// the virtual clock. The surface has the pixel format of an X11 or Wayland window (XRGB8888),
// so drawing takes the window's paths; a screenshot converts it to RGBA once. The surface keeps
// its pixels, so a frame like the one it shows is not drawn again (Host/Graphics/Renderer.h).
// Window events are injected (Resize, SetFocus, RequestQuit) and reach the scene host at the next
// PumpEvents, as a window's would. So do mouse and touch events: injected as SDL events, they take
// the window backend's path to the interface's event system. Keys, game controllers and joysticks
// are injected as SDL events too and take the window backend's path to the input-action package's
// devices (Host/Input/InputSystem.h), as do the mouse and fingers. Sound: its HeadlessAudio device
// is installed while it lives and records every play (Plays()). While it lives, SDL2_image is the
// installed image codec (Host/Graphics/ImageCodec.h) and SDL2_ttf the installed text rasteriser
// (Host/Graphics/TextRasterizer.h); the previous ones are put back after. Web pages are not opened:
// its RecordingUrlOpener is the installed URL opener while it lives (Urls()).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Host/Backends/Backend.h"
#include "Host/Backends/Headless/HeadlessAudio.h"
#include "Host/Core/UrlOpener.h"
#include "Host/Graphics/ImageCodec.h"
#include "Host/Graphics/TextRasterizer.h"
#include "Host/Input/InputControls.h"
#include "Host/Input/InputDevice.h"
#include "Host/Ui/EventSystem.h"

struct SDL_Surface;

namespace Host::Backends {

class SdlRenderer;
class SdlPointer;
class SdlTextRasterizer;
class SdlInput;

// Game-controller buttons and axes in SDL's order (SDL_GameControllerButton,
// SDL_GameControllerAxis).
enum class ControllerButton {
    South,
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight
};
enum class ControllerAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(Vector2Int size = {540, 960});
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    void PumpEvents(SceneHost& host) override;
    void BeginFrame() override;
    void Present() override;
    Host::Renderer& Renderer() override;
    Vector2Int Size() const override { return size_; }
    ClockKind Clock() const override { return ClockKind::Virtual; }

    // What the surface shows now (with what an open frame drew so far).
    Image Screenshot() const override;

    // A new surface size; the host hears of it at the next pump.
    void Resize(Vector2Int size);
    void SetFocus(bool focused) { focus_ = focused; }
    void RequestQuit() { quit_ = true; }
    // A mouse button pressed or released, or the mouse moved, at `position` (pixels).
    void InjectMouseButton(Ui::PointerButton button, bool down, Vector2 position);
    void InjectMouseMotion(Vector2 position);
    // A finger down, moved or up at `position` (pixels); `finger` tells fingers apart.
    void InjectTouch(Ui::PointerInput::Kind kind, std::int64_t finger, Vector2 position);
    // A key pressed or released; a raw SDL scancode (one that names no key, too).
    void InjectKey(Input::Key key, bool down);
    void InjectScancode(int scancode, bool down);
    // A game controller with SDL instance id `id` plugged in or out; its buttons and axes (axis
    // values -1..1 as SDL reports them: y down positive, triggers 0..1).
    void InjectControllerAdded(int id);
    void InjectControllerRemoved(int id);
    void InjectControllerButton(int id, ControllerButton button, bool down);
    void InjectControllerAxis(int id, ControllerAxis axis, float value);
    // A joystick that is no game controller: plugged in or out, an axis (-1..1, y down), a button.
    void InjectJoystickAdded(int id);
    void InjectJoystickRemoved(int id);
    void InjectJoystickAxis(int id, int axis, float value);
    void InjectJoystickButton(int id, int button, bool down);

    // The recording audio device; its Plays() lists every sound played while this backend lived.
    HeadlessAudio& Audio() noexcept { return audio_; }
    const std::vector<PlayRecord>& Plays() const noexcept { return audio_.Plays(); }
    // The addresses that were to open in a browser while this backend lived, in order.
    const std::vector<std::string>& Urls() const noexcept { return urls_.opened; }

private:
    void Create(Vector2Int size);
    // Takes `event` the window backend's ways: as pointer input and as device input.
    void Feed(const void* sdlEvent);
    void Release();

    Vector2Int size_;
    // The frame's pixels (mapped by Create, unmapped by Release) and the surface over them.
    void* pixels_ = nullptr;
    std::size_t pixelBytes_ = 0;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlPointer> pointer_;
    std::vector<Ui::PointerInput> pointerInput_;
    std::unique_ptr<SdlInput> input_;
    std::vector<Input::DeviceEvent> deviceInput_;
    bool sizeChanged_ = false;
    std::optional<bool> focus_;
    bool quit_ = false;
    HeadlessAudio audio_;
    AudioDevice* previousAudio_ = nullptr;
    const ImageCodec* previousCodec_ = nullptr;
    std::unique_ptr<SdlTextRasterizer> text_;
    const TextRasterizer* previousText_ = nullptr;
    RecordingUrlOpener urls_;
};

}  // namespace Host::Backends
