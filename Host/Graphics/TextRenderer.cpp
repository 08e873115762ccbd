/*
 * Draws a component's text as a cached picture placed around the object's position. Each draw
 * turns world sizes into pixels, compares the result with the key of the last picture, and
 * rasterises again only when something in that key has changed. The picture is then moved by the
 * alignments and drawn with the current opacity. The alignment readers and the registration at the
 * end connect the component's fields to named values in scene data.
 */
#include "Host/Graphics/TextRenderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/FieldValue.h"

namespace Host {

namespace {

// Matching is exact and case-sensitive, and `out` is written only on a match. For "left" the
// failure reads: expected one of "Left", "Center", "Right", got "left".
template <class E, std::size_t N>
void ReadNamed(E& out, const FieldValue& value, FieldReader& reader,
               const std::pair<const char*, E> (&names)[N]) {
    if (value.json.is_string()) {
        const auto& name = value.json.get_ref<const std::string&>();
        for (const auto& [text, e] : names) {
            if (name == text) {
                out = e;
                return;
            }
        }
    }
    std::string known;
    for (const auto& [text, e] : names) {
        if (!known.empty()) known += ", ";
        known += '"';
        known += text;
        known += '"';
    }
    const std::string got = value.json.is_string()
                                ? fmt::format("\"{0}\"", value.json.get<std::string>())
                                : detail::KindOf(value.json);
    reader.Fail(fmt::format("expected one of {0}, got {1}", known, got));
}

}  // namespace

void FieldCodec<TextAlignment>::Read(TextAlignment& out, const FieldValue& value,
                                     FieldReader& reader) {
    static constexpr std::pair<const char*, TextAlignment> kNames[] = {
        {"Left", TextAlignment::Left},
        {"Center", TextAlignment::Center},
        {"Right", TextAlignment::Right},
    };
    ReadNamed(out, value, reader, kNames);
}

void FieldCodec<TextVerticalAlignment>::Read(TextVerticalAlignment& out, const FieldValue& value,
                                             FieldReader& reader) {
    static constexpr std::pair<const char*, TextVerticalAlignment> kNames[] = {
        {"Top", TextVerticalAlignment::Top},
        {"Middle", TextVerticalAlignment::Middle},
        {"Bottom", TextVerticalAlignment::Bottom},
    };
    ReadNamed(out, value, reader, kNames);
}

// The text is compared with the live field, not with `key.text`, which Draw leaves empty until a
// rebuild; this spares a string copy on frames where nothing changed.
bool TextRenderer::Matches(const Key& key) const {
    return rendered_ && key_.pixelSize == key.pixelSize && key_.wrapWidth == key.wrapWidth &&
           key_.alignment == key.alignment && key_.verticalAlignment == key.verticalAlignment &&
           key_.font == key.font && key_.rgb == key.rgb && key_.text == text;
}

void TextRenderer::Draw(DrawContext& context) {
    // Cleared first, so every early return below leaves an empty rectangle instead of the last
    // frame's.
    drawnAt_ = {};
    if (text.empty()) return;
    const float scale = std::abs(Object().LossyScale().y);
    const float pixelsPerUnit = context.view.PixelsPerUnit() * scale;
    const float wantedPixels = fontSize * pixelsPerUnit;
    if (!(wantedPixels >= 0.5f)) return;  // too small to read (or not a number)
    // The 0.5 floor above rounds to 1, so the size is never 0. A wanted 768 pixels gives pixelSize
    // 512 and a stretch of 1.5.
    const int pixelSize =
        std::min(TextStyle::kMaxPixelSize, static_cast<int>(std::lround(wantedPixels)));
    // Above the largest rasterised size the picture is drawn scaled up.
    const float stretch = wantedPixels > static_cast<float>(TextStyle::kMaxPixelSize)
                              ? wantedPixels / static_cast<float>(TextStyle::kMaxPixelSize)
                              : 1.0f;
    // Dividing by the stretch puts the wrap width in picture pixels: 3072 on screen at stretch 1.5
    // wraps at 2048. The cap below keeps the conversion to int in range, and the minimum of 1
    // stops a tiny width from turning into 0, which means no wrapping.
    const float wrapPixels = std::max(0.0f, wrapWidth) * pixelsPerUnit / stretch;
    const int wrap = wrapPixels > 0
                         ? std::max(1, static_cast<int>(std::lround(std::min(wrapPixels, 1.0e6f))))
                         : 0;

    Key key;
    key.pixelSize = pixelSize;
    key.wrapWidth = wrap;
    key.alignment = alignment;
    key.verticalAlignment = verticalAlignment;
    key.font = font.get();
    // Alpha is fixed at 1 here and in the style, so fading the text never rasterises it again.
    key.rgb = ToPixel({color.r, color.g, color.b, 1});
    if (!Matches(key)) {
        TextStyle style;
        style.font = font;
        style.pixelSize = pixelSize;
        style.color = {color.r, color.g, color.b, 1};
        style.alignment = alignment;
        style.verticalAlignment = verticalAlignment;
        style.wrapWidth = wrap;
        picture_ = TextureCache(RenderFor(*this, text, style, {wrap, 0}), stretch != 1);
        key.text = text;
        key_ = std::move(key);
        // Set even when RenderFor returned an empty picture, so a refused text is not retried and
        // logged on every frame.
        rendered_ = true;
        ++renders_;
    }
    const Texture* texture = picture_.Get(context.renderer);
    if (!texture) return;

    const Vector3 position = Object().Position();
    const Vector2 anchor = context.view.WorldToPixel({position.x, position.y});
    // With wrapping on, the picture is as wide as the wrap box, so alignment moves the whole box:
    // at stretch 1, a centred wrap of 200 with its anchor at 500 starts at 400.
    const float w = static_cast<float>(picture_.Picture().size.x) * stretch;
    const float h = static_cast<float>(picture_.Picture().size.y) * stretch;
    float left = anchor.x;
    if (alignment == TextAlignment::Center) left -= w / 2;
    if (alignment == TextAlignment::Right) left -= w;
    float top = anchor.y;
    if (verticalAlignment == TextVerticalAlignment::Middle) top -= h / 2;
    if (verticalAlignment == TextVerticalAlignment::Bottom) top -= h;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    drawnAt_ = {std::round(left), std::round(top), w, h};
    // The colour is already in the picture, so the tint is white and carries only the opacity.
    context.renderer.DrawTexture(*texture, drawnAt_, {1, 1, 1, std::clamp(color.a, 0.0f, 1.0f)});
}

void RegisterTextTypes() {
    auto builder = ComponentRegistry::Instance().Register<TextRenderer>("Host.Text");
    builder.Field("text", &TextRenderer::text)
        .Field("fontSize", &TextRenderer::fontSize)
        .Field("color", &TextRenderer::color)
        .Field("alignment", &TextRenderer::alignment)
        .Field("verticalAlignment", &TextRenderer::verticalAlignment)
        .Field("wrapWidth", &TextRenderer::wrapWidth)
        .Field("font", &TextRenderer::font);
    RegisterDrawableFields(builder);
}

}  // namespace Host
