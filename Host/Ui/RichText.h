#pragma once
// Host::Ui::RichText ("Host.RichText"): a text with markup, laid out inside its RectTransform,
// whose links can be found under a screen point.
//
// Markup: <a href="id">...</a> (a link; drawn in linkColor unless a colour tag inside says
// otherwise), <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>, <b>...</b> (bold, drawn with a
// one-pixel ring of the text's own colour). Tags nest; a tag that is not one of these, and a
// closing tag without its opening one, are shown as the text they are; an opening tag that is
// never closed lasts to the end. "\r\n" and "\n" break lines. Lines wrap to the
// rectangle's width at spaces and between Chinese characters (a run of other characters wider
// than the line breaks anywhere); they stack from the rectangle's top by `alignment`; what passes
// the bottom is cut.
//
// The laid-out pieces (one per run of one style on one line) keep their pictures until the text,
// the size in pixels, the rectangle's pixel size or a colour changes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Host/Graphics/Font.h"
#include "Host/Graphics/TextRasterizer.h"
#include "Host/Graphics/TextRenderer.h"
#include "Host/Ui/Graphic.h"

namespace Host::Ui {

// One run of the parsed markup: text of one style.
struct RichRun {
    std::string text;
    Color color;
    bool bold = false;
    std::string link;  // the link id, empty outside a link
    friend bool operator==(const RichRun&, const RichRun&) = default;
};

// Parses `markup` into runs of text (colours default to `color`, links to `linkColor`).
std::vector<RichRun> ParseRichText(const std::string& markup, Color color, Color linkColor);

class RichText : public Graphic {
public:
    // Scene fields (and color, raycastTarget of Graphic).
    std::string text;
    float fontSize = 36;
    Color linkColor{0.3f, 0.6f, 1.0f, 1.0f};
    TextAlignment alignment = TextAlignment::Left;
    std::shared_ptr<const Font> font;

    const std::string& GetText() const noexcept { return text; }
    // A new text drops the old layout (and with it the old links).
    void SetText(std::string value);

    struct Link {
        std::string id;
        std::string text;  // the link's visible text
    };
    // The link under `screen` (pixels) in the text as it is now (laid out again when the text,
    // its size or its rectangle changed since the last layout); none between links and without
    // a canvas.
    std::optional<Link> LinkAt(Vector2 screen);
    // The screen rectangles of the link `id` as last laid out; none when the text has changed
    // since.
    std::vector<RectF> LinkRects(const std::string& id) const;

    void DrawGraphic(Renderer& renderer, const Canvas& canvas, const UiRect& rect) override;

private:
    struct Piece {
        std::size_t run;
        std::string text;
        RectF place;  // screen pixels
        TextureCache picture;
    };
    // Lays the text out for `canvas` at `rect` unless the last layout still holds.
    void LayOut(const Canvas& canvas, const UiRect& rect);
    TextStyle StyleOf(const RichRun& run) const;

    std::vector<RichRun> runs_;
    std::vector<Piece> pieces_;
    // What the layout was made for.
    std::string laidOutText_;
    int pixelSize_ = 0;
    RectF box_;
    Host::Image::Pixel rgb_;
    Host::Image::Pixel linkRgb_;
    bool laidOut_ = false;
};

void RegisterRichTextType();

}  // namespace Host::Ui
