#pragma once
// The headless backend: no window. Drawing goes through an SDL software renderer onto an
// in-memory RGBA surface of a chosen size, so screenshots work without a display; the loop runs
// on the virtual clock. Window events are injected (Resize, SetFocus, RequestQuit) and reach the
// scene host at the next PumpEvents, as a window's would. So do mouse and touch events: injected
// as SDL events, they take the window backend's path to the interface's event system. Sound: its
// HeadlessAudio device is installed while it lives and records every play (Plays()). While it
// lives, SDL2_image is the installed image codec (Host/Graphics/ImageCodec.h) and SDL2_ttf the
// installed text rasteriser (Host/Graphics/TextRasterizer.h); the previous ones are put back
// after.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Host/Backends/Backend.h"
#include "Host/Backends/Headless/HeadlessAudio.h"
#include "Host/Graphics/ImageCodec.h"
#include "Host/Graphics/TextRasterizer.h"
#include "Host/Ui/EventSystem.h"

struct SDL_Surface;

namespace Host::Backends {

class SdlRenderer;
class SdlPointer;
class SdlTextRasterizer;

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

    // What the surface shows now.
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

    // The recording audio device; its Plays() lists every sound played while this backend lived.
    HeadlessAudio& Audio() noexcept { return audio_; }
    const std::vector<PlayRecord>& Plays() const noexcept { return audio_.Plays(); }

private:
    void Create(Vector2Int size);
    void Release();

    Vector2Int size_;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlPointer> pointer_;
    std::vector<Ui::PointerInput> pointerInput_;
    bool sizeChanged_ = false;
    std::optional<bool> focus_;
    bool quit_ = false;
    HeadlessAudio audio_;
    AudioDevice* previousAudio_ = nullptr;
    const ImageCodec* previousCodec_ = nullptr;
    std::unique_ptr<SdlTextRasterizer> text_;
    const TextRasterizer* previousText_ = nullptr;
};

}  // namespace Host::Backends
