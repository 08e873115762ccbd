#pragma once
// Host::TextRenderer ("Host.Text"): a text in the world, placed by its object.
//
// Sizes are world units: `fontSize` is the em height and `wrapWidth` the width lines break to
// (0: lines break only at '\n'); both are multiplied by the object's world scale (its y). The
// object's position is the text box's anchor: `alignment` says which side of the box stands there
// (Left: its left edge, Center: its middle, Right: its right edge) and how the lines sit in the
// box; `verticalAlignment` does the same for the top, middle or bottom edge. Without a wrap width
// the box is as wide as the widest line.
//
// The text is rasterised at the pixel size it has on the screen and kept as a texture until the
// text, the font, the size in pixels (a camera's size, the screen, the scale), the wrap width, an
// alignment or the colour's red, green or blue change; the alpha (IHasAlpha, a fade) only tints
// the kept texture. Sizes above TextStyle::kMaxPixelSize are drawn scaled up from that size.
// Font: null draws with the host's default font; a scene file names a font file in the asset
// folder (Host/Graphics/Font.h).

#include <cstdint>
#include <memory>
#include <string>

#include "Host/Graphics/Alpha.h"
#include "Host/Graphics/Drawable.h"
#include "Host/Graphics/TextRasterizer.h"
#include "Host/Scene/SceneFields.h"

namespace Host {

class TextRenderer final : public Drawable, public IHasAlpha {
public:
    // Scene fields.
    std::string text;
    float fontSize = 1.0f;
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::Center;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
    float wrapWidth = 0.0f;
    std::shared_ptr<const Font> font;

    void Draw(DrawContext& context) override;

    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    // How many times this text was rasterised (the cache's misses).
    std::uint64_t RenderCount() const noexcept { return renders_; }
    // The pixel rectangle it was drawn at last (empty before the first draw or for no text).
    RectF LastDrawnRect() const noexcept { return drawnAt_; }

private:
    struct Key {
        std::string text;
        int pixelSize = 0;
        int wrapWidth = 0;
        TextAlignment alignment = TextAlignment::Left;
        TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Top;
        const Font* font = nullptr;
        Image::Pixel rgb;
    };
    bool Matches(const Key& key) const;

    Key key_;
    bool rendered_ = false;
    TextureCache picture_;
    std::uint64_t renders_ = 0;
    RectF drawnAt_;
};

// "Left", "Center", "Right".
template <>
struct FieldCodec<TextAlignment> {
    static void Read(TextAlignment& out, const FieldValue& value, FieldReader& reader);
    static void Remap(TextAlignment&, const RemapTable&) {}
};
// "Top", "Middle", "Bottom".
template <>
struct FieldCodec<TextVerticalAlignment> {
    static void Read(TextVerticalAlignment& out, const FieldValue& value, FieldReader& reader);
    static void Remap(TextVerticalAlignment&, const RemapTable&) {}
};

// Registers Host.Text with the component registry (fields: text, fontSize, color, alignment,
// verticalAlignment, wrapWidth, font, and the drawable's sortingLayer and sortingOrder).
void RegisterTextTypes();

}  // namespace Host
