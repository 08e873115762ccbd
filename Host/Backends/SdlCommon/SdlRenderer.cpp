#include "Host/Backends/SdlCommon/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "Host/Core/Errors.h"

namespace Host::Backends {

namespace {

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* texture, Vector2Int size, std::uint64_t rendererId,
               std::shared_ptr<bool> alive)
        : Texture(size, rendererId), texture_(texture), alive_(std::move(alive)) {}
    ~SdlTexture() override {
        if (*alive_) SDL_DestroyTexture(texture_);
    }
    SDL_Texture* Native() const { return texture_; }

private:
    SDL_Texture* texture_;
    std::shared_ptr<bool> alive_;
};

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));
static_assert(sizeof(Vector2) == sizeof(SDL_FPoint));

}  // namespace

SDL_Texture* NativeTexture(const Texture& texture) {
    return static_cast<const SdlTexture&>(texture).Native();
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    *alive_ = false;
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

std::shared_ptr<Texture> SdlRenderer::CreateTexture(const Image& image, bool smooth) {
    if (image.Empty()) throw ArgumentOutOfRangeError("image");
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, image.size.x, image.size.y);
    if (!texture) {
        throw InvalidOperationError(std::string("A texture cannot be made: ") + SDL_GetError());
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.size.x * 4);
    return std::make_shared<SdlTexture>(texture, image.size, Id(), alive_);
}

void SdlRenderer::UpdateTexture(Texture& texture, const Image& image) {
    if (texture.RendererId() != Id())
        throw InvalidOperationError("The texture is not this renderer's.");
    if (image.size != texture.Size()) throw ArgumentOutOfRangeError("image");
    SDL_UpdateTexture(NativeTexture(texture), nullptr, image.pixels.data(), image.size.x * 4);
}

void SdlRenderer::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) {
    if (vertices.empty()) return;
    SDL_Texture* native = nullptr;
    if (texture) {
        if (texture->RendererId() != Id()) {
            throw InvalidOperationError("The texture is not this renderer's.");
        }
        native = NativeTexture(*texture);
    }
    SDL_RenderGeometry(renderer_, native, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       static_cast<int>(vertices.size()),
                       indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlRenderer::DrawLines(std::span<const Vector2> points, Color color) {
    if (points.size() < 2) return;
    SetColor(color);
    SDL_RenderDrawLinesF(renderer_, reinterpret_cast<const SDL_FPoint*>(points.data()),
                         static_cast<int>(points.size()));
}

void SdlRenderer::SetClip(std::optional<RectInt> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{clip->xMin(), clip->yMin(), clip->xMax() - clip->xMin(),
                     clip->yMax() - clip->yMin()};
    SDL_RenderSetClipRect(renderer_, &r);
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
