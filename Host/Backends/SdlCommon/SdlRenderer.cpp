#include "Host/Backends/SdlCommon/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Host/Core/Errors.h"

namespace Host::Backends {

namespace {

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Vector2Int SdlRenderer::OutputSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

void SdlRenderer::SetColor(Color color) {
    SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b),
                           Channel(color.a));
}

void SdlRenderer::Clear(Color color) {
    SetColor(color);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::FillRect(RectInt rect, Color color) {
    SetColor(color);
    const SDL_Rect r{rect.xMin(), rect.yMin(), rect.xMax() - rect.xMin(),
                     rect.yMax() - rect.yMin()};
    SDL_RenderFillRect(renderer_, &r);
}

Image SdlRenderer::ReadPixels() const {
    const Vector2Int size = OutputSize();
    Image image;
    image.size = size;
    image.pixels.resize(static_cast<std::size_t>(size.x) * size.y);
    static_assert(sizeof(Image::Pixel) == 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             size.x * 4) != 0) {
        throw InvalidOperationError(std::string("The frame cannot be read: ") + SDL_GetError());
    }
    return image;
}

Image ImageOf(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        throw InvalidOperationError(std::string("The frame cannot be read: ") + SDL_GetError());
    Image image;
    image.size = {rgba->w, rgba->h};
    image.pixels.resize(static_cast<std::size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const Uint8* p = row + 4 * x;
            image.pixels[static_cast<std::size_t>(y) * rgba->w + x] = {p[0], p[1], p[2], p[3]};
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace Host::Backends
