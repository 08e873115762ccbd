/*
 * Holds the device-independent part of drawing: colour conversion, renderer ids, textured quads
 * and the texture cache. The ids tie the parts together, since TextureCache uploads again when its
 * texture's id differs from the renderer's.
 */
#include "Host/Graphics/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Host {

namespace {

std::uint64_t NextRendererId() {
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough, as only the uniqueness of the number matters.
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::uint8_t Channel(float value) {
    // Clamping first keeps the rounded value within 0 to 255; 0.5 gives 127.5, rounded to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Image::Pixel ToPixel(Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

Renderer::Renderer() : id_(NextRendererId()) {}

void Renderer::Renew() {
    id_ = NextRendererId();
}

void Renderer::DrawTexture(const Texture& texture, RectF target, Color tint, RectF source) {
    const Image::Pixel c = ToPixel(tint);
    const float x0 = target.x;
    const float y0 = target.y;
    const float x1 = target.x + target.width;
    const float y1 = target.y + target.height;
    const float u0 = source.x;
    const float v0 = source.y;
    const float u1 = source.x + source.width;
    const float v1 = source.y + source.height;
    // Corners run top left, top right, bottom right, bottom left, the order kIndices relies on.
    const Vertex quad[4] = {
        {{x0, y0}, c, {u0, v0}},
        {{x1, y0}, c, {u1, v0}},
        {{x1, y1}, c, {u1, v1}},
        {{x0, y1}, c, {u0, v1}},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(&texture, quad, kIndices);
}

void TextureCache::SetPicture(Image image) {
    image_ = std::move(image);
    texture_.reset();
}

const Texture* TextureCache::Get(Renderer& renderer) const {
    if (image_.Empty()) return nullptr;
    if (!texture_ || texture_->RendererId() != renderer.Id()) {
        // The old texture is let go before the upload, so a failed CreateTexture leaves none
        // behind and the next Get tries again.
        texture_.reset();
        texture_ = renderer.CreateTexture(image_, smooth_);
    }
    return texture_.get();
}

}  // namespace Host
