#include "Host/Backends/Headless/HeadlessBackend.h"

#include <SDL.h>

#include "Host/Backends/SdlCommon/SdlRenderer.h"
#include "Host/Backends/SdlCommon/SdlTextRasterizer.h"
#include "Host/Core/Errors.h"
#include "Host/Scene/SceneHost.h"

namespace Host::Backends {

HeadlessBackend::HeadlessBackend(Vector2Int size) {
    Create(size);
    text_ = std::make_unique<SdlTextRasterizer>();
    previousText_ = InstallTextRasterizer(text_.get());
}

HeadlessBackend::~HeadlessBackend() {
    InstallTextRasterizer(previousText_);
    text_.reset();
    Release();
}

void HeadlessBackend::Create(Vector2Int size) {
    if (size.x <= 0 || size.y <= 0) throw ArgumentOutOfRangeError("size");
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_)
        throw InvalidOperationError(std::string("No surface for the headless backend: ") +
                                    SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer) {
        const std::string reason = SDL_GetError();
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        throw InvalidOperationError("No software renderer for the headless backend: " + reason);
    }
    renderer_ = std::make_unique<SdlRenderer>(renderer);
    size_ = size;
}

void HeadlessBackend::Release() {
    if (renderer_) SDL_DestroyRenderer(renderer_->Native());
    if (surface_) SDL_FreeSurface(surface_);
    renderer_.reset();
    surface_ = nullptr;
}

void HeadlessBackend::Resize(Vector2Int size) {
    if (size == size_) return;
    Release();
    Create(size);
    sizeChanged_ = true;
}

void HeadlessBackend::PumpEvents(SceneHost& host) {
    if (sizeChanged_) {
        sizeChanged_ = false;
        host.SetScreenSize(size_);
    }
    if (focus_) {
        host.SetFocus(*focus_);
        focus_.reset();
    }
    if (quit_) {
        quit_ = false;
        host.Quit();
    }
}

Host::Renderer& HeadlessBackend::Renderer() {
    return *renderer_;
}

void HeadlessBackend::BeginFrame() {
    renderer_->Clear({0, 0, 0, 1});
}

void HeadlessBackend::Present() {
    SDL_RenderPresent(renderer_->Native());
}

Image HeadlessBackend::Screenshot() const {
    return ImageOf(surface_);
}

}  // namespace Host::Backends
