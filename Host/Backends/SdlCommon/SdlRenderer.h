#pragma once
// Host::Renderer over an SDL_Renderer, shared by the window and the headless backend. Private to
// the backends: the one place besides them that sees SDL. Does not own the SDL renderer; the
// backend destroys this before it destroys the SDL renderer, and the textures made here that are
// still held then are not destroyed twice (SDL frees them with their renderer).

#include <SDL.h>

#include <memory>

#include "Host/Graphics/Renderer.h"

namespace Host::Backends {

class SdlRenderer final : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;

    Vector2Int OutputSize() const override;
    void Clear(Color color) override;
    void FillRect(RectInt rect, Color color) override;
    std::shared_ptr<Texture> CreateTexture(const Image& image, bool smooth) override;
    void UpdateTexture(Texture& texture, const Image& image) override;
    void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                      std::span<const int> indices) override;
    void DrawLines(std::span<const Vector2> points, Color color) override;
    void SetClip(std::optional<RectInt> clip) override;

    SDL_Renderer* Native() const { return renderer_; }
    // What the renderer's target shows now (read back from the GPU where there is one).
    Image ReadPixels() const;

private:
    void SetColor(Color color);

    SDL_Renderer* renderer_;
    // Shared with the textures made here: false once this renderer is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The SDL texture behind a Host texture of an SdlRenderer.
SDL_Texture* NativeTexture(const Texture& texture);

// The whole surface as an Image (any pixel format SDL can convert to RGBA32).
Image ImageOf(SDL_Surface* surface);

}  // namespace Host::Backends
