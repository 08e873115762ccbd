/*
 * Draws a text as a tinted texture and registers its type and fields for scene data. DrawGraphic
 * turns the canvas rectangle into a pixel box and the fields into a style, and rasterises again
 * when the text, style or box differs from those kept with the last picture. The kept picture is
 * then drawn with the current tint and alpha.
 */
#include "Host/Ui/Text.h"

#include <algorithm>
#include <cmath>

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Ui/Canvas.h"

namespace Host::Ui {

void Text::DrawGraphic(Renderer& renderer, const Canvas& canvas, const UiRect& rect) {
    if (text.empty()) return;
    const Color c = DrawColor();
    if (c.a <= 0) return;
    const RectF pixels = canvas.ToPixels(rect);
    const Vector2Int box{static_cast<int>(std::lround(pixels.width)),
                         static_cast<int>(std::lround(pixels.height))};
    if (box.x <= 0 || box.y <= 0) return;
    const float wanted = fontSize * canvas.ScaleFactor();
    // Written with a negation so that NaN is refused too. From 0.5 up, lround gives at least 1, so
    // the pixel size is never 0; 36 units at a scale of 2/3 make 24.
    if (!(wanted >= 0.5f)) return;

    TextStyle style;
    style.font = font;
    style.pixelSize = std::min(TextStyle::kMaxPixelSize, static_cast<int>(std::lround(wanted)));
    // Alpha is fixed at 1 here and applied when drawing, so a fade does not change the style and
    // force a new picture.
    style.color = {color.r, color.g, color.b, 1};
    style.alignment = alignment;
    style.verticalAlignment = verticalAlignment;
    style.wrapWidth = wrap ? box.x : 0;
    const bool same =
        rendered_ && box == box_ && renderedText_ == text && style.font == style_.font &&
        style.pixelSize == style_.pixelSize && ToPixel(style.color) == ToPixel(style_.color) &&
        style.alignment == style_.alignment &&
        style.verticalAlignment == style_.verticalAlignment && style.wrapWidth == style_.wrapWidth;
    if (!same) {
        picture_ = TextureCache(RenderFor(*this, text, style, box));
        style_ = style;
        box_ = box;
        renderedText_ = text;
        rendered_ = true;
        ++renders_;
    }
    const Texture* texture = picture_.Get(renderer);
    if (!texture) return;
    // The tint carries the canvas renderer's colour and the alpha; the picture has the colour.
    const Color tint = CanvasTint();
    renderer.DrawTexture(*texture,
                         {pixels.x, pixels.y, static_cast<float>(box.x), static_cast<float>(box.y)},
                         {tint.r, tint.g, tint.b, c.a});
}

void RegisterTextType() {
    ComponentRegistry::Instance()
        .Register<Text>("Host.UiText")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("alignment", &Text::alignment)
        .Field("verticalAlignment", &Text::verticalAlignment)
        .Field("wrap", &Text::wrap)
        .Field("font", &Text::font)
        .Method("SetText", &Text::SetText);
}

}  // namespace Host::Ui
