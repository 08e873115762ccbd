#pragma once
// The SDL2 window backend.
//
// Implements: a resizable window titled "Blockfall" (portrait 540 x 960 by default), an
// accelerated renderer with vsync (a software one where there is none; SDL_RENDER_DRIVER=software
// asks for it), drawing in the window's own pixel format; on the software renderer a frame like
// the one the window shows is not drawn again but presented as it is (a resize, an exposure or a
// device reset draws anew); and the event pump for
// quit, resize and focus (window focus, and the app moving to the background on phones), and the
// mouse and touch events as pointer input of the interface's event system (Host/Ui/EventSystem.h);
// keys, mouse, touch, game controllers and joysticks (hot-plugged) as devices of the input-action
// package (Host/Input/InputSystem.h).
// While it lives, its SdlFileSystem is the installed file system (assets through SDL_RWops, the
// writable folder from SDL_GetPrefPath), SDL2_image the installed image codec and its
// SdlTextRasterizer the installed text rasteriser, and its SdlUrlOpener (SDL_OpenURL: the
// system's browser, no shell) the installed URL opener; all are put back as they were after. Sound:
// its SdlAudio device is installed with the window, and SDL's audio output opened after the first
// frame is shown (Present), so the first frame waits for no sound stack; a play asked for before
// sounds when the output runs. A machine without an audio output gets one warning in the host log
// at that point, the device is taken away again and the game goes on silent.

#include <memory>
#include <string>
#include <vector>

#include "Host/Audio/AudioDevice.h"
#include "Host/Backends/Backend.h"
#include "Host/Core/UrlOpener.h"
#include "Host/Files/FileSystem.h"
#include "Host/Graphics/ImageCodec.h"
#include "Host/Graphics/TextRasterizer.h"
#include "Host/Input/InputDevice.h"

struct SDL_Window;

namespace Host::Backends {

class SdlAudio;
class SdlRenderer;
class SdlPointer;
class SdlTextRasterizer;
class SdlInput;

class SdlBackend final : public Backend {
public:
    static constexpr Vector2Int kDefaultSize{540, 960};

    // Opens the window; InvalidOperationError with SDL's reason when there is no display.
    explicit SdlBackend(Vector2Int size = kDefaultSize, const std::string& title = "Blockfall");
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void PumpEvents(SceneHost& host) override;
    void BeginFrame() override;
    void Present() override;
    Host::Renderer& Renderer() override;
    Vector2Int Size() const override;
    ClockKind Clock() const override { return ClockKind::Real; }

    // What the window shows, read back after the frame was drawn (before Present).
    Image Screenshot() const override;
    // The audio device (its output opened after the first Present), or null once the machine
    // was found to have no audio output.
    SdlAudio* Audio() const;

private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlPointer> pointer_;
    std::unique_ptr<SdlInput> input_;
    std::vector<Input::DeviceEvent> deviceInput_;
    bool gamepads_ = false;
    const FileSystem* previousFileSystem_ = nullptr;
    void StartAudio();

    std::unique_ptr<SdlAudio> audio_;
    AudioDevice* previousAudio_ = nullptr;
    bool audioStarted_ = false;
    const ImageCodec* previousCodec_ = nullptr;
    std::unique_ptr<SdlTextRasterizer> text_;
    const TextRasterizer* previousText_ = nullptr;
    class SdlUrlOpener final : public UrlOpener {
    public:
        void Open(const std::string& url) override;
    };
    SdlUrlOpener urls_;
    UrlOpener* previousUrls_ = nullptr;
};

}  // namespace Host::Backends
