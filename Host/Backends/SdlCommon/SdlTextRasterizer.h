#pragma once
// Host::TextRasterizer over SDL2_ttf, installed by the window and the headless backend while they
// live. Implements the whole contract of Host/Graphics/TextRasterizer.h: the default font is the
// one fontconfig gives for a sans-serif Chinese text (a font that also holds Latin letters; the
// answer is kept for later runs, FontLookupCache.h), opened on first use, its file mapped into
// memory once; fonts named by scene data are opened from their
// bytes. Each font is opened once per outline width and switched between its pixel sizes; each
// size keeps its metrics (line height, the advance of every character asked for) while the
// rasteriser lives, the least recently used size going first past kMaxFaces. Kerning is off, so a
// line is as wide as its glyphs' advances, which is what the line breaking counts. Does not shape
// complex scripts (no right-to-left, no ligatures). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Host/Graphics/TextRasterizer.h"

namespace Host::Backends {

class SdlTextRasterizer final : public TextRasterizer {
public:
    // Starts SDL2_ttf; InvalidOperationError when it cannot start.
    SdlTextRasterizer();
    ~SdlTextRasterizer() override;
    SdlTextRasterizer(const SdlTextRasterizer&) = delete;
    SdlTextRasterizer& operator=(const SdlTextRasterizer&) = delete;

    int LineHeight(const TextStyle& style) const override;
    Vector2Int Measure(std::string_view text, const TextStyle& style) const override;
    Image Render(std::string_view text, const TextStyle& style, Vector2Int box = {0, 0},
                 int maxHeight = 0) const override;
    void CheckFont(const Font& font) const override;

    // Starts looking the default font up (once for the process, on a thread of its own) when it
    // has not started yet. The backends call it before their own set-up (the video subsystem, the
    // frame's surface), which the lookup then overlaps instead of delaying the first text.
    static void StartDefaultFontLookup();

    // The file of the default font (for messages and tests); InvalidOperationError when
    // fontconfig finds none.
    static const std::string& DefaultFontFile();

    static constexpr std::size_t kMaxFaces = 48;

    // One line of a laid-out text: bytes [begin, end) of the text (trailing blanks left out)
    // and its width in pixels.
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        int width = 0;
    };

private:
    struct Opened;
    struct Face;
    Face& FaceFor(const TextStyle& style, int outline) const;
    std::shared_ptr<Opened> OpenedFor(const TextStyle& style, int outline, int size) const;
    std::vector<Line> Layout(std::string_view text, Face& face, int wrapWidth) const;

    mutable std::vector<std::shared_ptr<Opened>> opened_;
    mutable std::vector<std::unique_ptr<Face>> faces_;
    mutable std::uint64_t useCounter_ = 0;
};

}  // namespace Host::Backends
