#pragma once
// Host::Renderer over an SDL_Renderer, shared by the window and the headless backend. Private to
// the backends: the one place besides them that sees SDL. Does not own the SDL renderer.

#include <SDL.h>

#include "Host/Graphics/Renderer.h"

namespace Host::Backends {

class SdlRenderer final : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);

    Vector2Int OutputSize() const override;
    void Clear(Color color) override;
    void FillRect(RectInt rect, Color color) override;

    SDL_Renderer* Native() const { return renderer_; }
    // What the renderer's target shows now (read back from the GPU where there is one).
    Image ReadPixels() const;

private:
    void SetColor(Color color);

    SDL_Renderer* renderer_;
};

// The whole surface as an Image (any pixel format SDL can convert to RGBA32).
Image ImageOf(SDL_Surface* surface);

}  // namespace Host::Backends
