#pragma once
// Host::Renderer: what the drawing parts draw with, and Host::Image, what a frame looks like.
//
// A backend owns the one renderer of its window or surface and hands it out for the draw phase
// (Host/Backends/Backend.h). Coordinates are pixels of the drawable, origin at the top left, y
// down. Colours are Host::Color with components in 0..1 (clamped). What is opaque is copied and
// what is translucent is blended, decided for each draw: a colour with alpha 1 (and a texture's
// part whose pixels all have alpha 1, drawn with such a colour) replaces what lies below it; a
// lower alpha blends with it. Main thread only, like the rest of the frame.
//
// Frames: between BeginFrame and EndFrame a renderer may keep the drawing calls and carry them
// out at EndFrame, and skip them when they are the same as those of the frame its drawable
// shows: the same calls in the same order with equal arguments (colours as 8-bit channels,
// vertices, indices, points, clips), the same textures with the same pixels (UpdateTexture
// makes them other pixels), on a drawable of the same size that still shows that frame. The
// draw system frames every frame it draws (Host/Graphics/DrawSystem.h).
//
// Textures: CreateTexture uploads an Image to this renderer. A texture belongs to the renderer
// that made it (Texture::RendererId); a renderer that is replaced (a headless resize, a lost
// device) gets a new id, and a texture of the old one may still be destroyed safely, but not
// drawn. Parts that keep a picture keep its Image and upload it again when the id changes
// (TextureCache below does this).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "Host/Math/Math.h"

namespace Host {

// An RGBA picture, 8 bits per channel, rows from the top.
struct Image {
    struct Pixel {
        std::uint8_t r = 0;
        std::uint8_t g = 0;
        std::uint8_t b = 0;
        std::uint8_t a = 0;
        friend constexpr bool operator==(Pixel, Pixel) = default;
    };

    Vector2Int size;
    std::vector<Pixel> pixels;  // size.x * size.y, row by row

    Image() = default;
    // A picture of `imageSize` filled with `fill` (transparent black without one).
    explicit Image(Vector2Int imageSize) : Image(imageSize, Pixel{0, 0, 0, 0}) {}
    Image(Vector2Int imageSize, Pixel fill)
        : size(imageSize), pixels(static_cast<std::size_t>(imageSize.x) * imageSize.y, fill) {}

    bool Empty() const noexcept { return size.x <= 0 || size.y <= 0; }
    Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * size.x + x]; }
    Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * size.x + x]; }
};

// A colour as 8-bit channels (rounded, clamped to 0..1 first).
Image::Pixel ToPixel(Color color);

// A float rectangle in pixels (or, for texture coordinates, in 0..1 of the texture).
struct RectF {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend constexpr bool operator==(RectF, RectF) = default;
};

// One corner of a drawn triangle: a position in pixels, a colour that multiplies the texture (or
// is the colour, without one) and a texture coordinate in 0..1. Laid out like SDL_Vertex, so the
// SDL renderer passes a batch through without copying it.
struct Vertex {
    Vector2 position;
    Image::Pixel color{255, 255, 255, 255};
    Vector2 uv;
};

class Texture {
public:
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    Vector2Int Size() const noexcept { return size_; }
    std::uint64_t RendererId() const noexcept { return rendererId_; }

protected:
    Texture(Vector2Int size, std::uint64_t rendererId) : size_(size), rendererId_(rendererId) {}

private:
    Vector2Int size_;
    std::uint64_t rendererId_;
};

class Renderer {
public:
    Renderer();
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Unique in the process; a renderer that is reset to a new device gets a new one.
    std::uint64_t Id() const noexcept { return id_; }

    // Drawable size in pixels.
    virtual Vector2Int OutputSize() const = 0;
    // Fills the whole drawable with `color`, ignoring blending and the clip.
    virtual void Clear(Color color) = 0;
    // Fills `rect` (pixels) with `color`.
    virtual void FillRect(RectInt rect, Color color) = 0;

    // Uploads `image` (blended with its alpha when drawn; linear filtering when `smooth`, else
    // nearest). InvalidOperationError when the device refuses it.
    virtual std::shared_ptr<Texture> CreateTexture(const Image& image, bool smooth = true) = 0;
    // Replaces the pixels of `texture` (of this renderer) with `image` of the same size.
    virtual void UpdateTexture(Texture& texture, const Image& image) = 0;
    // Draws triangles: every three `indices` name the vertices of one (without indices, every
    // three vertices are one). `texture` null draws the vertex colours alone. One device call.
    virtual void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                              std::span<const int> indices = {}) = 0;
    // A polyline through `points` (pixels), one pixel wide.
    virtual void DrawLines(std::span<const Vector2> points, Color color) = 0;
    // Limits drawing to `clip` (pixels) until it is reset with nullopt.
    virtual void SetClip(std::optional<RectInt> clip) = 0;

    // Starts a frame (a frame already started goes on); see Frames above. Without an override,
    // every call draws at once.
    virtual void BeginFrame() {}
    // Ends the frame: true when it was drawn, false when the drawable kept the last frame
    // because this one is the same.
    virtual bool EndFrame() { return true; }

    // Draws `texture` (or its part `source`, in 0..1 of the texture) into `target` (pixels),
    // multiplied by `tint`: two triangles through DrawGeometry.
    void DrawTexture(const Texture& texture, RectF target, Color tint = {1, 1, 1, 1},
                     RectF source = {0, 0, 1, 1});

protected:
    // Takes a new id: the device behind this renderer changed and its textures are gone.
    void Renew();

private:
    std::uint64_t id_;
};

// A picture kept as an Image and uploaded to whichever renderer draws it, once per renderer.
class TextureCache {
public:
    TextureCache() = default;
    explicit TextureCache(Image image, bool smooth = true)
        : image_(std::move(image)), smooth_(smooth) {}

    const Image& Picture() const noexcept { return image_; }
    // Replaces the picture; the next Get uploads it.
    void SetPicture(Image image);
    // The picture's texture on `renderer`, uploaded when it is not there yet; null for an empty
    // picture.
    const Texture* Get(Renderer& renderer) const;

private:
    Image image_;
    bool smooth_ = true;
    mutable std::shared_ptr<Texture> texture_;
};

}  // namespace Host
