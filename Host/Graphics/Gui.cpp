/*
 * Stacks a frame's text labels down the screen and caches each label's rasterised picture by its
 * place in the call order. Label takes the next Slot of the process-local Layout, rasterises only
 * when the slot's text, pixel size or room changed, then draws the inked rectangles and moves the
 * cursor down. A new frame number or draw system rewinds the cursor and slot count. The cache
 * therefore pays off when labels come in the same order each frame: one inserted at the front
 * pushes later texts into other slots.
 */
#include "Host/Graphics/Gui.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Host/Core/Errors.h"
#include "Host/Core/ProcessLocal.h"
#include "Host/Graphics/DrawSystem.h"
#include "Host/Graphics/TextRasterizer.h"

namespace Host::Gui {

namespace {

constexpr float kTexelNudge = 0.25f;

struct Slot {
    std::string text;
    int pixelSize = 0;
    int wrapWidth = 0;
    int maxHeight = 0;
    bool cut = false;  // the picture reached maxHeight: more room may show more lines
    Vector2Int size;
    TextureCache picture{Image{}, false};
    std::vector<RectInt> ink;  // the parts of the picture that hold glyphs
    // The margin is at least 6, so no label sits at {-1, -1}: it marks vertices that must be
    // built.
    Vector2Int placedAt{-1, -1};
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

struct Layout {
    const DrawSystem* system = nullptr;
    std::uint64_t frame = 0;
    int y = 0;
    std::size_t used = 0;
    std::vector<std::unique_ptr<Slot>> slots;
    std::uint64_t renders = 0;
};

Layout& State() {
    static ProcessLocal<Layout> layout;
    return layout.Get();
}

// For each band of `band` rows, the rectangle around its inked pixels. Blank bands and the blank
// ends of short lines are not drawn; within a band one piece is drawn whole, since a piece costs
// SDL's software renderer about as much as a few thousand pixels of blending.
std::vector<RectInt> InkRects(const Image& image, int band) {
    std::vector<RectInt> rects;
    for (int y0 = 0; y0 < image.size.y; y0 += band) {
        const int y1 = std::min(image.size.y, y0 + band);
        // Left and right start inverted, so the first inked row sets both; top stays -1 while the
        // band is blank.
        int left = image.size.x, right = -1, top = -1, bottom = -1;
        for (int y = y0; y < y1; ++y) {
            const Image::Pixel* row = &image.pixels[static_cast<std::size_t>(y) * image.size.x];
            int first = 0;
            while (first < image.size.x && row[first].a == 0) ++first;
            if (first == image.size.x) continue;
            // The scan back needs no bound: it stops at `first` at the latest, which is inked.
            int last = image.size.x - 1;
            while (row[last].a == 0) --last;
            left = std::min(left, first);
            right = std::max(right, last);
            if (top < 0) top = y;
            bottom = y;
        }
        if (top >= 0) rects.push_back({left, top, right - left + 1, bottom - top + 1});
    }
    return rects;
}

void Place(Slot& slot, Vector2Int at) {
    slot.vertices.clear();
    slot.indices.clear();
    const float w = static_cast<float>(slot.size.x);
    const float h = static_cast<float>(slot.size.y);
    const Image::Pixel white{255, 255, 255, 255};
    for (const RectInt& r : slot.ink) {
        const float x0 = static_cast<float>(r.x);
        const float y0 = static_cast<float>(r.y);
        const float x1 = static_cast<float>(r.x + r.width);
        const float y1 = static_cast<float>(r.y + r.height);
        const float ox = static_cast<float>(at.x);
        const float oy = static_cast<float>(at.y);
        // A quarter texel in: a renderer that turns the quad back into whole texels (SDL's
        // software one truncates) finds the same rectangle, and a sampler still hits the texel.
        const float u0 = (x0 + kTexelNudge) / w;
        const float v0 = (y0 + kTexelNudge) / h;
        // At the picture's right edge the nudge would pass 1: with w = 200, x1 = 200 gives 200.25
        // / 200, cut to 1.
        const float u1 = std::min(1.0f, (x1 + kTexelNudge) / w);
        const float v1 = std::min(1.0f, (y1 + kTexelNudge) / h);
        const int base = static_cast<int>(slot.vertices.size());
        slot.vertices.push_back({{ox + x0, oy + y0}, white, {u0, v0}});
        slot.vertices.push_back({{ox + x1, oy + y0}, white, {u1, v0}});
        slot.vertices.push_back({{ox + x1, oy + y1}, white, {u1, v1}});
        slot.vertices.push_back({{ox + x0, oy + y1}, white, {u0, v1}});
        // Two triangles share corners 0 and 2; the second rectangle has base 4 and adds 4, 5, 6,
        // 4, 6, 7.
        for (int k : {0, 1, 2, 0, 2, 3}) slot.indices.push_back(base + k);
    }
    slot.placedAt = at;
}

}  // namespace

int DefaultLabelPixelSize(Vector2Int screen) {
    // A 1920 x 1080 screen gives 1080 / 40 = 27; a shorter side of 400 gives 10, raised to 12.
    return std::max(12, std::min(screen.x, screen.y) / 40);
}

int LabelMargin(Vector2Int screen) {
    return DefaultLabelPixelSize(screen) / 2;
}

std::uint64_t LabelRenderCount() {
    return State().renders;
}

void Label(std::string_view text) {
    DrawSystem* system = DrawSystem::Current();
    if (!system || system->CurrentPass() != DrawSystem::Pass::Gui || !system->FrameRenderer()) {
        throw InvalidOperationError(
            "Gui::Label draws only in OnDrawGui, during the interface step of a frame's drawing.");
    }
    Renderer& renderer = *system->FrameRenderer();
    const Vector2Int screen = renderer.OutputSize();
    const int margin = LabelMargin(screen);
    const int pixelSize = DefaultLabelPixelSize(screen);

    Layout& layout = State();
    if (layout.system != system || layout.frame != system->FrameNumber()) {
        // Drops the slots that the last frame did not take. After a change of draw system the
        // count describes the other system's frame, so nothing is trimmed until the next one.
        if (layout.system == system && layout.used < layout.slots.size()) {
            layout.slots.resize(layout.used);
        }
        layout.system = system;
        layout.frame = system->FrameNumber();
        layout.y = margin;
        layout.used = 0;
    }
    if (layout.used == layout.slots.size()) layout.slots.push_back(std::make_unique<Slot>());
    Slot& slot = *layout.slots[layout.used++];

    const TextRasterizer& rasterizer = CurrentTextRasterizer();
    TextStyle style;
    style.pixelSize = pixelSize;
    style.color = kLabelColor;
    style.wrapWidth = std::max(1, screen.x - 2 * margin);
    style.outline = kLabelRingPixels;
    style.outlineColor = kLabelRingColor;
    const int maxHeight = screen.y - layout.y;
    // The slot is already counted, so a label below the screen keeps its place and its cached
    // picture. The cursor stays put, so later labels of this frame end here too.
    if (maxHeight <= 0) return;

    // A whole picture stays valid while it fits: 60 rows rendered with 500 free are kept at 400
    // and redone at 50. A cut one is redone whenever the room changes.
    const bool changed = slot.text != text || slot.pixelSize != pixelSize ||
                         slot.wrapWidth != style.wrapWidth || maxHeight < slot.size.y ||
                         (slot.cut && maxHeight != slot.maxHeight) || slot.maxHeight == 0;
    if (changed) {
        slot.text.assign(text);
        slot.pixelSize = pixelSize;
        slot.wrapWidth = style.wrapWidth;
        slot.maxHeight = maxHeight;
        Image picture = rasterizer.Render(text, style, {0, 0}, maxHeight);
        ++layout.renders;
        // Size and ink must be read before the picture is moved into the cache below.
        slot.size = picture.size;
        slot.cut = picture.size.y >= maxHeight;
        slot.ink = picture.Empty() ? std::vector<RectInt>{}
                                   : InkRects(picture, rasterizer.LineHeight(style));
        slot.picture.SetPicture(std::move(picture));
        // Makes Place run even at an unchanged position, since the vertices depend on the new size
        // and ink.
        slot.placedAt = {-1, -1};
    }

    const Vector2Int at{margin, layout.y};
    if (const Texture* texture = slot.picture.Get(renderer)) {
        if (slot.placedAt != at) Place(slot, at);
        renderer.DrawGeometry(texture, slot.vertices, slot.indices);
        layout.y += slot.size.y;
    } else {
        // An empty picture has no texture; the label still moves the cursor down by one line.
        layout.y += rasterizer.LineHeight(style);
    }
}

}  // namespace Host::Gui
