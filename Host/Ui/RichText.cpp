/*
 * Turns marked-up text into coloured, wrapped lines of rasterized pictures and finds the links in
 * them. ParseRichText splits the markup into runs of one style, UnitsOf splits a run into pieces
 * that wrap whole, and LayOut places these on lines and renders one picture per run and line.
 * DrawGraphic and LinkAt both call LayOut, which returns early while its inputs are unchanged;
 * LinkRects only reads the last result. Each Piece refers to its run by index, so runs_ and
 * pieces_ must be rebuilt together.
 */
#include "Host/Ui/RichText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneObject.h"
#include "Host/Ui/Canvas.h"

namespace Host::Ui {

namespace {

// "#RRGGBB" or "#RRGGBBAA" as a colour.
std::optional<Color> ParseHexColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha stays 1 when only six digits are given.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char ch = text[k];
            int digit = 0;
            if (ch >= '0' && ch <= '9') {
                digit = ch - '0';
            } else if (ch >= 'a' && ch <= 'f') {
                digit = ch - 'a' + 10;
            } else if (ch >= 'A' && ch <= 'F') {
                digit = ch - 'A' + 10;
            } else {
                return std::nullopt;
            }
            // Two digits make one channel: "80" gives 8 * 16 + 0 = 128, which becomes about 0.502.
            value = value * 16 + digit;
        }
        channels[c] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// The length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    // Tested from the highest lead down; continuation bytes (0x80 to 0xBF) fall through to 1, so a
    // scan over broken text still advances.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The code point at `text[i]` (of `length` bytes).
char32_t CodePointAt(const std::string& text, std::size_t i, std::size_t length) {
    // `length` must already be cut to the bytes that remain, as the caller does, since nothing
    // here checks the end of the text. For the bytes C3 A9 the result is (3 << 6) | 0x29 = 0xE9.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    switch (length) {
        case 2:
            return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
        case 3:
            return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
        case 4:
            return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) |
                   (b(3) & 0x3Fu);
        default:
            return b(0);
    }
}

// Characters that a line may break before and after on their own (Chinese, Japanese, Korean and
// their punctuation).
bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that closes a phrase: a line never starts with it.
bool ClosesPhrase(char32_t c) {
    switch (c) {
        case U'。':
        case U'，':
        case U'、':
        case U'；':
        case U'：':
        case U'？':
        case U'！':
        case U'）':
        case U'》':
        case U'」':
        case U'』':
        case U'】':
        case U'〉':
        case U'.':
        case U',':
        case U';':
        case U':':
        case U'?':
        case U'!':
        case U')':
            return true;
        default:
            return false;
    }
}

// Breaks `text` into units that a line does not split: a wide character, or a word of other
// characters with the spaces after it; punctuation that closes a phrase stays with the unit
// before it; "\n" is a unit of its own.
std::vector<std::string> UnitsOf(const std::string& text) {
    std::vector<std::string> units;
    std::string word;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n =
            std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const char32_t c = CodePointAt(text, i, n);
        // Dropped, so "\r\n" breaks a line once.
        if (c == '\r') {
            i += n;
            continue;
        }
        // Tested before IsWide, because the full-width marks are in its ranges too and would
        // become units of their own. After a "\n" there is nothing to join, so the mark starts a
        // unit.
        if (ClosesPhrase(c) && word.empty() && !units.empty() && units.back() != "\n") {
            units.back() += text.substr(i, n);
        } else if (c == '\n' || IsWide(c)) {
            if (!word.empty()) units.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is emptied explicitly.
            word.clear();
            units.push_back(text.substr(i, n));
        } else {
            const bool space = c == ' ';
            // A word ends at the first character after its spaces, not at the space: "ab  cd"
            // gives "ab  " and "cd". Leading spaces become a unit made of spaces alone.
            if (!space && !word.empty() && word.back() == ' ') {
                units.push_back(std::move(word));
                word.clear();
            }
            word += text.substr(i, n);
        }
        i += n;
    }
    if (!word.empty()) units.push_back(std::move(word));
    return units;
}

}  // namespace

std::vector<RichRun> ParseRichText(const std::string& markup, Color color, Color linkColor) {
    std::vector<RichRun> runs;
    // Open tags form a stack per kind, so nested colours and links return to the outer one when
    // closed, and kinds may overlap without being properly nested.
    std::vector<Color> colors;
    std::vector<std::string> links;
    int bold = 0;
    std::string pending;
    auto current = [&] {
        RichRun run;
        // An open colour tag beats the link colour, whichever of the two was opened first.
        run.color = !colors.empty() ? colors.back() : !links.empty() ? linkColor : color;
        run.bold = bold > 0;
        run.link = links.empty() ? std::string() : links.back();
        return run;
    };
    // Ends the run gathered so far. It must be called before a tag changes the stacks, because the
    // pending text takes the style current at this moment.
    auto flush = [&] {
        if (pending.empty()) return;
        RichRun run = current();
        run.text = std::move(pending);
        pending.clear();
        // Joining equal neighbours keeps a word whole across tags that change nothing: "a<b></b>b"
        // becomes the single run "ab", which then wraps as one word.
        if (!runs.empty() && runs.back().color == run.color && runs.back().bold == run.bold &&
            runs.back().link == run.link) {
            runs.back().text += run.text;
        } else {
            runs.push_back(std::move(run));
        }
    };
    for (std::size_t i = 0; i < markup.size();) {
        if (markup[i] == '<') {
            const std::size_t end = markup.find('>', i);
            if (end != std::string::npos) {
                const std::string_view tag(markup.data() + i + 1, end - i - 1);
                bool known = true;
                // A tag changes the style of what follows it.
                if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b" && bold > 0) {
                    flush();
                    --bold;
                } else if (tag.rfind("color=", 0) == 0 && ParseHexColor(tag.substr(6))) {
                    flush();
                    colors.push_back(*ParseHexColor(tag.substr(6)));
                } else if (tag == "/color" && !colors.empty()) {
                    flush();
                    // A closing tag counts only while its kind is open; otherwise it stays in the
                    // text as written.
                    colors.pop_back();
                } else if (tag.rfind("a href=\"", 0) == 0 && tag.size() > 9 && tag.back() == '"') {
                    flush();
                    // The eight characters before the id and the closing quote are cut off: for `a
                    // href="x1"`, of size 11, substr(8, 2) is "x1". An empty id is not accepted as
                    // a tag, since an empty link marks a run outside any link.
                    links.emplace_back(tag.substr(8, tag.size() - 9));
                } else if (tag == "/a" && !links.empty()) {
                    flush();
                    links.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    i = end + 1;
                    continue;
                }
            }
        }
        // An unknown tag or a lone '<' is ordinary text; only this one character is taken, so a
        // real tag further on is still recognised.
        pending += markup[i];
        ++i;
    }
    flush();
    return runs;
}

TextStyle RichText::StyleOf(const RichRun& run) const {
    TextStyle style;
    style.font = font;
    // Reads the member, so LayOut has to store the new pixel size before it measures or renders
    // with this style.
    style.pixelSize = pixelSize_;
    // Pictures are rendered opaque; DrawGraphic applies the run's alpha.
    style.color = {run.color.r, run.color.g, run.color.b, 1};
    // Bold is an outline in the text's own colour, which thickens the strokes.
    if (run.bold) {
        style.outline = 1;
        style.outlineColor = style.color;
    }
    return style;
}

void RichText::LayOut(const Canvas& canvas, const UiRect& rect) {
    const RectF box = canvas.ToPixels(rect);
    // Rasterized at the final screen size: a font size of 20 at scale 1.5 gives 30 pixels. The
    // lower limit keeps tiny scales from asking for size 0.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * canvas.ScaleFactor())),
                                     1, TextStyle::kMaxPixelSize);
    const Host::Image::Pixel rgb = ToPixel({color.r, color.g, color.b, 1});
    const Host::Image::Pixel linkRgb = ToPixel(linkColor);
    // The alpha of `color` is left out of the comparison on purpose: it is applied while drawing,
    // so a fade does not render the text again each frame.
    if (laidOut_ && laidOutText_ == text && pixelSize == pixelSize_ && box == box_ && rgb == rgb_ &&
        linkRgb == linkRgb_) {
        return;
    }
    laidOut_ = true;
    laidOutText_ = text;
    pixelSize_ = pixelSize;
    box_ = box;
    rgb_ = rgb;
    linkRgb_ = linkRgb;
    runs_ = ParseRichText(text, {color.r, color.g, color.b, 1}, linkColor);
    pieces_.clear();

    const TextRasterizer& rasterizer = CurrentTextRasterizer();
    TextStyle base;
    base.font = font;
    base.pixelSize = pixelSize;
    const float lineHeight = static_cast<float>(rasterizer.LineHeight(base));
    struct Placed {
        std::size_t run;
        std::string text;
        float x;
        float width;
    };
    std::vector<std::vector<Placed>> lines(1);
    float x = 0;
    auto newLine = [&] {
        lines.emplace_back();
        x = 0;
    };
    auto place = [&](std::size_t run, const std::string& unit, float width) {
        auto& line = lines.back();
        // Units of one run on one line grow a single entry, so they share one picture instead of
        // having one each.
        if (!line.empty() && line.back().run == run) {
            line.back().text += unit;
            line.back().width += width;
        } else {
            line.push_back({run, unit, x, width});
        }
        x += width;
    };
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        const TextStyle style = StyleOf(runs_[r]);
        for (const std::string& unit : UnitsOf(runs_[r].text)) {
            if (unit == "\n") {
                newLine();
                continue;
            }
            const auto width = static_cast<float>(rasterizer.Measure(unit, style).x);
            // At 70 in a box of 100, a unit 40 wide would reach 110 and moves to the next line.
            // Requiring x > 0 avoids leaving an empty line before a unit that would not fit on any
            // line.
            if (x > 0 && x + width > box.width) {
                newLine();
                if (unit.find_first_not_of(' ') == std::string::npos)
                    continue;  // a space at a break
            }
            // In a box without width there is nothing to split towards, so units are placed whole.
            if (width <= box.width || box.width <= 0) {
                place(r, unit, width);
                continue;
            }
            // Wider than a whole line: character by character.
            for (std::size_t i = 0; i < unit.size();) {
                // Steps by whole UTF-8 sequences so that no character is cut; the first on a line
                // is placed even if it alone exceeds the box.
                const std::size_t n =
                    std::min(SequenceLength(static_cast<unsigned char>(unit[i])), unit.size() - i);
                const std::string one = unit.substr(i, n);
                const auto w = static_cast<float>(rasterizer.Measure(one, style).x);
                if (x > 0 && x + w > box.width) newLine();
                place(r, one, w);
                i += n;
            }
        }
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float top = box.y + static_cast<float>(l) * lineHeight;
        // The half pixel absorbs rounding in the box height. With lines of 20 in a box of 40, two
        // lines fit; the third would end at 60 and is dropped with all after it.
        if (top + lineHeight > box.y + box.height + 0.5f) break;  // cut at the bottom
        float width = 0;
        for (const auto& p : lines[l]) width = std::max(width, p.x + p.width);
        float shift = 0;
        if (alignment == TextAlignment::Center) shift = (box.width - width) / 2;
        if (alignment == TextAlignment::Right) shift = box.width - width;
        for (auto& p : lines[l]) {
            // Whole-pixel positions keep the rendered glyphs from being blurred by filtering.
            Piece piece{p.run,
                        std::move(p.text),
                        {std::round(box.x + shift + p.x), std::round(top), p.width, lineHeight},
                        TextureCache()};
            // Uses piece.text because p.text has just been moved from.
            piece.picture = TextureCache(RenderFor(*this, piece.text, StyleOf(runs_[p.run])));
            pieces_.push_back(std::move(piece));
        }
    }
}

void RichText::DrawGraphic(Renderer& renderer, const Canvas& canvas, const UiRect& rect) {
    if (text.empty()) return;
    const Color c = DrawColor();
    if (c.a <= 0) return;
    LayOut(canvas, rect);
    const Color tint = CanvasTint();
    for (const Piece& piece : pieces_) {
        const Texture* texture = piece.picture.Get(renderer);
        if (!texture) continue;
        // Drawn at the picture's own size, not the measured width in `place`, so the glyphs are
        // not stretched.
        const Vector2Int size = piece.picture.Picture().size;
        // The text's red, green and blue are already in the picture, so only the canvas tint is
        // multiplied in. c.a holds the graphic's alpha times the canvas alpha; a run alpha of 0.5
        // halves it again.
        renderer.DrawTexture(
            *texture,
            {piece.place.x, piece.place.y, static_cast<float>(size.x), static_cast<float>(size.y)},
            {tint.r, tint.g, tint.b, c.a * runs_[piece.run].color.a});
    }
}

void RichText::SetText(std::string value) {
    // Setting the same text again keeps the layout and its pictures.
    if (value == text) return;
    text = std::move(value);
    laidOut_ = false;
    pieces_.clear();
}

std::optional<RichText::Link> RichText::LinkAt(Vector2 screen) {
    // Laid out for the text of now: the last drawing may be of an older one, or, for an empty
    // text, may not have laid out at all.
    auto rect = GetComponent<RectTransform>();
    auto canvas = rect ? rect->OwningCanvas() : nullptr;
    if (!canvas) return std::nullopt;
    LayOut(*canvas, rect->Rect());
    for (const Piece& piece : pieces_) {
        const RichRun& run = runs_[piece.run];
        if (run.link.empty()) continue;
        const RectF& r = piece.place;
        if (screen.x >= r.x && screen.x < r.x + r.width && screen.y >= r.y &&
            screen.y < r.y + r.height) {
            // Gives the text of the whole run, even when the piece hit is just the part of it on
            // one wrapped line.
            return Link{run.link, run.text};
        }
    }
    return std::nullopt;
}

std::vector<RectF> RichText::LinkRects(const std::string& id) const {
    std::vector<RectF> rects;
    // `text` is a public field and can change without SetText, so the flag alone does not show
    // that the pieces belong to the current text.
    if (!laidOut_ || laidOutText_ != text) return rects;
    for (const Piece& piece : pieces_) {
        // A link wrapped over two lines yields two rectangles, in screen pixels.
        if (runs_[piece.run].link == id) rects.push_back(piece.place);
    }
    return rects;
}

void RegisterRichTextType() {
    ComponentRegistry::Instance()
        .Register<RichText>("Host.RichText")
        .Field("text", &RichText::text)
        .Field("fontSize", &RichText::fontSize)
        .Field("color", &RichText::color)
        .Field("linkColor", &RichText::linkColor)
        .Field("raycastTarget", &RichText::raycastTarget)
        .Field("alignment", &RichText::alignment)
        .Field("font", &RichText::font)
        .Method("SetText", &RichText::SetText);
}

}  // namespace Host::Ui
