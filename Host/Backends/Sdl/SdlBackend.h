#pragma once
// The SDL2 window backend.
//
// Implements: a resizable window titled "Blockfall" (portrait 540 x 960 by default), an
// accelerated renderer with vsync (a software one where there is none), and the event pump for
// quit, resize and focus (window focus, and the app moving to the background on phones). While it
// lives, its SdlFileSystem is the installed file system (assets through SDL_RWops, the writable
// folder from SDL_GetPrefPath), and its SdlTextRasterizer is the installed text rasteriser.
// Does not implement: input devices (the input parts read SDL's events themselves), audio.

#include <memory>
#include <string>

#include "Host/Backends/Backend.h"
#include "Host/Files/FileSystem.h"
#include "Host/Graphics/TextRasterizer.h"

struct SDL_Window;

namespace Host::Backends {

class SdlRenderer;
class SdlTextRasterizer;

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
    Image Screenshot() const;

private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    const FileSystem* previousFileSystem_ = nullptr;
    std::unique_ptr<SdlTextRasterizer> text_;
    const TextRasterizer* previousText_ = nullptr;
};

}  // namespace Host::Backends
