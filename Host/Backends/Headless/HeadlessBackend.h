#pragma once
// The headless backend: no window. Drawing goes through an SDL software renderer onto an
// in-memory RGBA surface of a chosen size, so screenshots work without a display; the loop runs
// on the virtual clock. Window events are injected (Resize, SetFocus, RequestQuit) and reach the
// scene host at the next PumpEvents, as a window's would.

#include <memory>
#include <optional>

#include "Host/Backends/Backend.h"
#include "Host/Graphics/TextRasterizer.h"

struct SDL_Surface;

namespace Host::Backends {

class SdlRenderer;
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
    std::unique_ptr<SdlTextRasterizer> text_;
    const TextRasterizer* previousText_ = nullptr;
};

}  // namespace Host::Backends
