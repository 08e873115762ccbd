#include "Host/Backends/Sdl/SdlBackend.h"

#include <SDL.h>

#include "Host/Backends/Sdl/SdlFileSystem.h"
#include "Host/Backends/SdlCommon/SdlRenderer.h"
#include "Host/Backends/SdlCommon/SdlTextRasterizer.h"
#include "Host/Core/Errors.h"
#include "Host/Scene/SceneHost.h"

namespace Host::Backends {

namespace {
const SdlFileSystem& Files() {
    static const SdlFileSystem files;
    return files;
}
}  // namespace

SdlBackend::SdlBackend(Vector2Int size, const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw InvalidOperationError(std::string("No display for the game window: ") +
                                    SDL_GetError());
    }
    // Without a display SDL falls back to drivers that show nothing; only use them when asked to.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw InvalidOperationError("No display for the game window (SDL found only its '" +
                                    driver + "' driver)");
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.x, size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw InvalidOperationError("The game window could not be opened: " + reason);
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw InvalidOperationError("The game window has no renderer: " + reason);
    }
    renderer_ = std::make_unique<SdlRenderer>(renderer);
    previousFileSystem_ = InstallFileSystem(&Files());
    text_ = std::make_unique<SdlTextRasterizer>();
    previousText_ = InstallTextRasterizer(text_.get());
}

SdlBackend::~SdlBackend() {
    InstallTextRasterizer(previousText_);
    text_.reset();
    InstallFileSystem(previousFileSystem_);
    SDL_DestroyRenderer(renderer_->Native());
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vector2Int SdlBackend::Size() const {
    return renderer_->OutputSize();
}

Host::Renderer& SdlBackend::Renderer() {
    return *renderer_;
}

Image SdlBackend::Screenshot() const {
    return renderer_->ReadPixels();
}

void SdlBackend::PumpEvents(SceneHost& host) {
    SDL_PumpEvents();
    SDL_Event events[64];
    for (;;) {
        const int n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i) {
            const SDL_Event& e = events[i];
            switch (e.type) {
                case SDL_QUIT:
                    host.Quit();
                    break;
                case SDL_APP_DIDENTERBACKGROUND:
                    host.SetFocus(false);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    host.SetFocus(true);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) host.SetScreenSize(Size());
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) host.SetFocus(true);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) host.SetFocus(false);
                    break;
                default:
                    break;
            }
        }
    }
}

void SdlBackend::BeginFrame() {
    renderer_->Clear({0, 0, 0, 1});
}

void SdlBackend::Present() {
    SDL_RenderPresent(renderer_->Native());
}

}  // namespace Host::Backends
