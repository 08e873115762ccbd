#pragma once
// Host::TextRasterizer: turning text into pixels, which the platform's font library does. A
// backend installs its rasteriser while it lives (SDL2_ttf with a fontconfig font in both of
// ours); without one, text cannot be drawn and Current fails with InvalidOperationError.
//
// Layout: the text is UTF-8; '\n' starts a new line. With a wrap width, a line also breaks before
// a word that would pass it (at spaces), between Chinese, Japanese and Korean characters, and, for
// a word wider than the whole width, between any two characters. Lines are LineHeight apart; each
// is placed in the picture by the horizontal alignment. Sizes are pixels.

#include <memory>
#include <string>
#include <string_view>

#include "Host/Core/Errors.h"
#include "Host/Graphics/Font.h"
#include "Host/Graphics/Renderer.h"
#include "Host/Math/Math.h"

namespace Host {

class Component;

enum class TextAlignment { Left, Center, Right };
enum class TextVerticalAlignment { Top, Middle, Bottom };

struct TextStyle {
    // The font; null: the host's default font (one that covers Chinese).
    std::shared_ptr<const Font> font;
    // Em size in pixels (clamped to 1..kMaxPixelSize).
    int pixelSize = 24;
    Color color{1, 1, 1, 1};
    TextAlignment alignment = TextAlignment::Left;
    // Where the text sits in a box taller than it; for a text taller than its box, which part is
    // kept (top: the first lines; bottom: the last ones).
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Top;
    // Lines break to fit this many pixels; 0: only at '\n'.
    int wrapWidth = 0;
    // A ring of this many pixels around each glyph in `outlineColor` (0: none).
    int outline = 0;
    Color outlineColor{0, 0, 0, 1};

    static constexpr int kMaxPixelSize = 512;
};

// A text picture beyond TextRasterizer's limits: a damaged font's metrics can ask for gigapixels.
class TextPictureTooLargeError final : public InvalidDataError {
public:
    explicit TextPictureTooLargeError(const std::string& message) : InvalidDataError(message) {}
    const char* TypeName() const noexcept override { return "TextPictureTooLargeError"; }
};

class TextRasterizer {
public:
    // The largest text picture: this many pixels a side, and this many in all (64 MiB).
    static constexpr int kMaxPictureSide = 16384;
    static constexpr long long kMaxPicturePixels = 16LL * 1024 * 1024;

    virtual ~TextRasterizer() = default;

    // Distance between two lines' tops, in pixels.
    virtual int LineHeight(const TextStyle& style) const = 0;
    // The laid-out size of `text`: the widest line by the lines' total height ({0, 0} for "").
    virtual Vector2Int Measure(std::string_view text, const TextStyle& style) const = 0;
    // `text` drawn into a picture (transparent where no glyph is). `box` gives the picture's size;
    // a 0 there takes the text's own width or height. `maxHeight` (when > 0) caps a height taken
    // from the text: the lines below it are cut and not drawn. The text is placed in the box by
    // the style's alignments and cut at its edges. An empty picture for a text with no width.
    // TextPictureTooLargeError, naming the font and the size, for a picture (or a line of it)
    // beyond the limits above, before anything is allocated for it.
    virtual Image Render(std::string_view text, const TextStyle& style, Vector2Int box = {0, 0},
                         int maxHeight = 0) const = 0;
    // Throws InvalidDataError naming the font when its bytes are not a font this rasteriser opens.
    virtual void CheckFont(const Font& font) const = 0;
};

// Render with the installed rasteriser for the text component `owner`: a picture beyond the
// limits is reported as an error in the host log naming the component, its object and the font,
// and comes back empty, so nothing is drawn for that text and the frame goes on. Components keep
// the result until their text or style changes, so each refusal is reported once.
Image RenderFor(const Component& owner, std::string_view text, const TextStyle& style,
                Vector2Int box = {0, 0}, int maxHeight = 0);

// The installed rasteriser; InvalidOperationError when no backend installed one.
const TextRasterizer& CurrentTextRasterizer();
bool HasTextRasterizer();
// Installs `rasterizer` (not owned; it must outlive its installation) and returns the one it
// replaces; nullptr uninstalls.
const TextRasterizer* InstallTextRasterizer(const TextRasterizer* rasterizer);

}  // namespace Host
