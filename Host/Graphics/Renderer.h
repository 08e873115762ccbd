#pragma once
// Host::Renderer: what the drawing parts draw with, and Host::Image, what a frame looks like.
//
// A backend owns the one renderer of its window or surface and hands it out for the draw phase
// (Host/Backends/Backend.h). Coordinates are pixels of the drawable, origin at the top left, y
// down. Colours are Host::Color with components in 0..1 (clamped), drawn with alpha blending.
// Main thread only, like the rest of the frame.

#include <cstdint>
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

    Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * size.x + x]; }
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Drawable size in pixels.
    virtual Vector2Int OutputSize() const = 0;
    // Fills the whole drawable with `color`, ignoring blending.
    virtual void Clear(Color color) = 0;
    // Fills `rect` (pixels) with `color`.
    virtual void FillRect(RectInt rect, Color color) = 0;
};

}  // namespace Host
