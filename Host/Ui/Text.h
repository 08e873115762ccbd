#pragma once
// Host::Ui::Text ("Host.UiText"): a text laid out inside its RectTransform.
//
// `fontSize` is in canvas units (the scaler's reference pixels), so a text keeps its size against
// the rest of the canvas on any screen. Lines wrap to the rectangle's width (with `wrap`; without,
// they break only at '\n') and sit in the rectangle by `alignment` and `verticalAlignment`;
// what passes the rectangle is cut. The text is rasterised at its size in screen pixels and kept
// as a texture until the text, the font, that size, the rectangle's pixel size, an alignment or
// the colour's red, green or blue change; alpha and fades only tint the kept texture.

#include <cstdint>
#include <memory>
#include <string>

#include "Host/Graphics/Font.h"
#include "Host/Graphics/TextRasterizer.h"
#include "Host/Graphics/TextRenderer.h"
#include "Host/Ui/Graphic.h"

namespace Host::Ui {

class Text : public Graphic {
public:
    // Scene fields (and color, raycastTarget of Graphic).
    std::string text;
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::Left;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Top;
    bool wrap = true;
    std::shared_ptr<const Font> font;

    const std::string& GetText() const noexcept { return text; }
    void SetText(std::string value) { text = std::move(value); }

    void DrawGraphic(Renderer& renderer, const Canvas& canvas, const UiRect& rect) override;

    // How many times this text was rasterised (the cache's misses).
    std::uint64_t RenderCount() const noexcept { return renders_; }
    // The style it was last rasterised with, and its pixel box.
    const TextStyle& LastStyle() const noexcept { return style_; }
    Vector2Int LastBox() const noexcept { return box_; }

private:
    TextureCache picture_;
    TextStyle style_;
    Vector2Int box_{0, 0};
    std::string renderedText_;
    bool rendered_ = false;
    std::uint64_t renders_ = 0;
};

void RegisterTextType();

}  // namespace Host::Ui
