#pragma once
// The headless backend: no window. Drawing goes through an SDL software renderer onto an
// in-memory RGBA surface of a chosen size, so screenshots work without a display; the loop runs
// on the virtual clock. Window events are injected (Resize, SetFocus, RequestQuit) and reach the
// scene host at the next PumpEvents, as a window's would. While it lives, SDL2_image is the
// installed image codec (Host/Graphics/ImageCodec.h); the previous one is put back after.

#include <memory>
#include <optional>

#include "Host/Backends/Backend.h"
#include "Host/Graphics/ImageCodec.h"

struct SDL_Surface;

namespace Host::Backends {

class SdlRenderer;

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
    Image Screenshot() const;

    // A new surface size; the host hears of it at the next pump.
    void Resize(Vector2Int size);
    void SetFocus(bool focused) { focus_ = focused; }
    void RequestQuit() { quit_ = true; }

private:
    void Create(Vector2Int size);
    void Release();

    Vector2Int size_;
    SDL_Surface* surface_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool sizeChanged_ = false;
    std::optional<bool> focus_;
    bool quit_ = false;
    const ImageCodec* previousCodec_ = nullptr;
};

}  // namespace Host::Backends
