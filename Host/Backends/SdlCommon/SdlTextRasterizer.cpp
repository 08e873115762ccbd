#include "Host/Backends/SdlCommon/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "Host/Backends/SdlCommon/FontLookupCache.h"
#include "Host/Core/Errors.h"
#include "Host/Files/Folders.h"

namespace Host::Backends {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// The largest metric kept of a glyph or a line (pixels): past it a damaged font's values only
// say "beyond any picture's limit", and held there they cannot overflow when added up.
constexpr int kMaxMetric = TextRasterizer::kMaxPictureSide + 1;
// The largest width or height a layout adds up to.
constexpr int kMaxExtent = 1 << 28;
// A character that the default font must hold: the first of the Chinese texts the game shows.
constexpr FcChar32 kChineseProbe = 0x70B9;

// The code point at `i` (moved past it); a malformed sequence reads as U+FFFD and moves one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    if (i + length > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return cp;
}

// Ideographs, kana, hangul and full-width forms: a line may break before or after each.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that stays on the line of the character before it.
bool IsClosing(char32_t c) {
    static constexpr std::u32string_view kClosing = U"，。、；：？！）」』】》〉”’…·.,;:!?)]}";
    return kClosing.find(c) != std::u32string_view::npos;
}

// Punctuation that stays on the line of the character after it.
bool IsOpening(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『【《〈“‘([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

// May a line end between `before` and `after`?
bool CanBreakBetween(char32_t before, char32_t after) {
    if (IsBlank(after) || IsClosing(after) || IsOpening(before)) return false;
    return IsBlank(before) || IsCjk(before) || IsCjk(after);
}

struct DefaultFont {
    std::string file;
    int index = 0;
    // The whole file, mapped into memory once for every face opened from it.
    std::string_view bytes;
    std::string problem;  // why the bytes are missing
};

// The user's configuration that the stock configuration reads when it is there: watched for
// appearing, as fontconfig lists only the files it has read.
void AddOptionalConfiguration(std::vector<std::string>& paths) {
    paths.emplace_back("/etc/fonts/local.conf");
    if (const auto config = UserBaseFolder("XDG_CONFIG_HOME", "/.config")) {
        paths.push_back(*config + "/fontconfig/fonts.conf");
        paths.push_back(*config + "/fontconfig/conf.d");
    }
    if (const char* home = std::getenv("HOME")) {
        paths.push_back(std::string(home) + "/.fonts.conf");
        paths.push_back(std::string(home) + "/.fonts.conf.d");
    }
}

// Asks fontconfig; `inputs` receives what its answer depends on (for FontLookupCache).
std::optional<DefaultFont> FindDefaultFont(FontLookupInputs& inputs) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    for (FcStrList* list : {FcConfigGetConfigFiles(config), FcConfigGetConfigDirs(config),
                            FcConfigGetFontDirs(config)}) {
        if (!list) continue;
        while (FcChar8* path = FcStrListNext(list))
            inputs.paths.emplace_back(reinterpret_cast<const char*>(path));
        FcStrListDone(list);
    }
    AddOptionalConfiguration(inputs.paths);
    inputs.environment = FontLookupEnvironment();
    std::optional<DefaultFont> found;
    std::optional<DefaultFont> fallback;
    for (const char* query : {"sans-serif:lang=zh-cn", "WenQuanYi Micro Hei", "sans-serif"}) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query));
        if (!pattern) continue;
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) continue;
        FcChar8* file = nullptr;
        int index = 0;
        FcCharSet* chars = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            DefaultFont font{reinterpret_cast<const char*>(file), index, {}, {}};
            if (FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
                FcCharSetHasChar(chars, kChineseProbe)) {
                found = std::move(font);
            } else if (!fallback) {
                fallback = std::move(font);
            }
        }
        FcPatternDestroy(match);
        if (found) break;
    }
    FcConfigDestroy(config);
    return found ? found : fallback;
}

// Maps `font`'s file into memory, for the life of the process: FreeType then reads glyphs from
// memory instead of seeking and reading the file in small pieces for every face.
void MapFile(DefaultFont& font) {
    const int fd = open(font.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        font.problem = std::strerror(errno);
        return;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
        st.st_size > std::numeric_limits<int>::max()) {
        font.problem = "not a regular file of a font's size";
        close(fd);
        return;
    }
    void* at = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (at == MAP_FAILED) {
        font.problem = std::strerror(errno);
        return;
    }
    font.bytes = {static_cast<const char*>(at), static_cast<std::size_t>(st.st_size)};
}

// Looked up once per process (which fonts are installed does not change while the game runs), on
// a thread of its own from the backend's start on (StartDefaultFontLookup), so that the lookup
// overlaps the scene's loading instead of delaying the first text. (Where no thread can be
// started, the lookup runs at the first use instead.) The answer of an earlier run is taken while
// nothing it depends on has changed (FontLookupCache.h); else fontconfig is asked and its answer
// kept for the next run.
std::shared_future<std::optional<DefaultFont>>& DefaultFontTask() {
    static std::shared_future<std::optional<DefaultFont>> task =
        std::async(std::launch::async | std::launch::deferred, [] {
            const std::string cacheFile = DefaultFontCacheFile();
            std::optional<DefaultFont> font;
            if (auto kept = CachedFontChoice(cacheFile)) {
                font = DefaultFont{std::move(kept->file), kept->index, {}, {}};
            } else {
                FontLookupInputs inputs;
                font = FindDefaultFont(inputs);
                if (font) StoreFontChoice(cacheFile, {font->file, font->index}, inputs);
            }
            if (font) MapFile(*font);
            return font;
        }).share();
    return task;
}

const std::optional<DefaultFont>& DefaultFontLookup() {
    return DefaultFontTask().get();
}

std::string TtfError() {
    const char* error = TTF_GetError();
    return error && *error ? error : "unknown error";
}

// `src` (straight alpha) over `dst`.
void BlendOver(Image::Pixel& dst, Image::Pixel src) {
    if (src.a == 0) return;
    if (src.a == 255 || dst.a == 0) {
        dst = src;
        return;
    }
    const int sa = src.a;
    const int da = dst.a * (255 - sa) / 255;
    const int a = sa + da;
    auto mix = [&](int s, int d) { return static_cast<std::uint8_t>((s * sa + d * da) / a); };
    dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), static_cast<std::uint8_t>(a)};
}

// Draws the coverage of `surface` (a blended TTF render: white, alpha = coverage) into `image` at
// (x, y) in `color`.
void Composite(Image& image, SDL_Surface* surface, int x, int y, Color color) {
    const Image::Pixel tint = ToPixel(color);
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(image.size.x, x + surface->w);
    const int y1 = std::min(image.size.y, y + surface->h);
    if (x0 >= x1 || y0 >= y1) return;
    const Uint32 alphaMask = surface->format->Amask;
    const int alphaShift = surface->format->Ashift;
    // The tint's alpha times each coverage, made once for the whole surface.
    std::array<std::uint8_t, 256> alphaOf{};
    for (int c = 0; c < 256; ++c) alphaOf[c] = static_cast<std::uint8_t>(c * tint.a / 255);
    SDL_LockSurface(surface);
    for (int py = y0; py < y1; ++py) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(py - y) * surface->pitch);
        Image::Pixel* out = &image.pixels[static_cast<std::size_t>(py) * image.size.x];
        for (int px = x0; px < x1; ++px) {
            const Uint32 value = row[px - x] & alphaMask;
            if (value == 0) continue;
            const std::uint8_t alpha = alphaOf[(value >> alphaShift) & 0xFF];
            BlendOver(out[px], {tint.r, tint.g, tint.b, alpha});
        }
    }
    SDL_UnlockSurface(surface);
}

// The height of `lines` lines `lineSkip` apart with a ring of `outline` around them.
int TextHeight(std::size_t lines, int lineSkip, int outline) {
    const long long height = static_cast<long long>(lines) * lineSkip + 2LL * outline;
    return static_cast<int>(std::min<long long>(height, kMaxExtent));
}

// The font's name in messages.
std::string FontName(const TextStyle& style) {
    if (style.font) return style.font->Name();
    const auto& font = DefaultFontLookup();
    return font ? "the default font " + font->file : std::string("the default font");
}

// TextPictureTooLargeError for a picture (or a line's picture) of `size` beyond the limits.
void CheckPictureSize(Vector2Int size, const TextStyle& style, const char* what) {
    const long long pixels = static_cast<long long>(size.x) * size.y;
    if (size.x <= TextRasterizer::kMaxPictureSide && size.y <= TextRasterizer::kMaxPictureSide &&
        pixels <= TextRasterizer::kMaxPicturePixels)
        return;
    throw TextPictureTooLargeError(
        fmt::format("{0} of {1} x {2} pixels in {3} is beyond the limit of {4} pixels a side and "
                    "{5} pixels in all",
                    what, size.x, size.y, FontName(style), TextRasterizer::kMaxPictureSide,
                    TextRasterizer::kMaxPicturePixels));
}

}  // namespace

// A font opened by the font library, for one font and ring width, shared by all its sizes: the
// library analyses an opened font's glyphs for hinting once, which costs more than the glyphs of a
// few lines, so a new size switches the opened font to it instead of opening it again.
struct SdlTextRasterizer::Opened {
    std::uint64_t fontId = 0;  // 0: the default font
    int outline = 0;
    std::shared_ptr<const Font> font;  // keeps the bytes the TTF_Font reads from
    TTF_Font* ttf = nullptr;
    int size = 0;  // the size it is set to

    ~Opened() {
        if (ttf) TTF_CloseFont(ttf);
    }
};

// One size of an opened font, with its metrics: each character's are asked of the library once
// and kept.
struct SdlTextRasterizer::Face {
    // A character's advance and the box of its ink, in pixels from the pen (y up).
    struct Glyph {
        int advance = -1;  // -1: not asked yet
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
    };

    std::uint64_t fontId = 0;
    int size = 0;
    int outline = 0;
    std::shared_ptr<Opened> opened;
    int lineSkip = 0;
    int height = 0;
    std::uint64_t lastUse = 0;
    std::array<Glyph, 128> ascii{};
    std::unordered_map<char32_t, Glyph> glyphs;

    // The opened font, set to this face's size: every call into the library goes through here.
    TTF_Font* Ttf() {
        if (opened->size != size) {
            if (TTF_SetFontSize(opened->ttf, size) != 0)
                throw InvalidDataError("The font cannot take the size " + std::to_string(size) +
                                       ": " + TtfError());
            opened->size = size;
        }
        return opened->ttf;
    }

    const Glyph& GlyphOf(char32_t c) {
        if (c < 128) {
            Glyph& known = ascii[c];
            if (known.advance < 0) known = Measure(c);
            return known;
        }
        auto it = glyphs.find(c);
        if (it == glyphs.end()) it = glyphs.emplace(c, Measure(c)).first;
        return it->second;
    }
    int Advance(char32_t c) { return GlyphOf(c).advance; }

    // The size of the picture that the library makes of `text` (one line): its ink boxes laid
    // along the advances, at least the font's height.
    Vector2Int LineSize(std::string_view text) {
        long long pen = 0, left = 0, right = 0;
        int top = 0, bottom = 0;
        for (std::size_t i = 0; i < text.size();) {
            const Glyph& g = GlyphOf(NextCodePoint(text, i));
            left = std::min(left, pen + g.minX);
            right = std::max(right, pen + std::max(g.maxX, g.advance));
            top = std::max(top, g.maxY);
            bottom = std::min(bottom, g.minY);
            pen += g.advance;
        }
        const long long width = right - left;
        return {static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max())),
                std::max(height, top - bottom)};
    }

private:
    Glyph Measure(char32_t c) {
        if (c == U'\r' || c == U'\n') return Glyph{0};
        Glyph g;
        if (TTF_GlyphMetrics32(Ttf(), static_cast<Uint32>(c == U'\t' ? U' ' : c), &g.minX, &g.maxX,
                               &g.minY, &g.maxY, &g.advance) != 0) {
            return Glyph{0};
        }
        g.advance = std::clamp(g.advance, 0, kMaxMetric);
        for (int* v : {&g.minX, &g.maxX, &g.minY, &g.maxY})
            *v = std::clamp(*v, -kMaxMetric, kMaxMetric);
        return g;
    }
};

void SdlTextRasterizer::StartDefaultFontLookup() {
    DefaultFontTask();
}

SdlTextRasterizer::SdlTextRasterizer() {
    if (TTF_Init() != 0) {
        throw InvalidOperationError("The font library cannot start: " + TtfError());
    }
    DefaultFontTask();
}

SdlTextRasterizer::~SdlTextRasterizer() {
    faces_.clear();
    opened_.clear();
    TTF_Quit();
}

const std::string& SdlTextRasterizer::DefaultFontFile() {
    const auto& font = DefaultFontLookup();
    if (!font) {
        throw InvalidOperationError(
            "No font found through fontconfig: install one that covers Chinese "
            "(fonts-wqy-microhei).");
    }
    return font->file;
}

SdlTextRasterizer::Face& SdlTextRasterizer::FaceFor(const TextStyle& style, int outline) const {
    const int size = std::clamp(style.pixelSize, 1, TextStyle::kMaxPixelSize);
    const std::uint64_t id = style.font ? style.font->Id() : 0;
    ++useCounter_;
    for (auto& face : faces_) {
        if (face->fontId == id && face->size == size && face->outline == outline) {
            face->lastUse = useCounter_;
            return *face;
        }
    }
    if (faces_.size() >= kMaxFaces) {
        auto oldest =
            std::min_element(faces_.begin(), faces_.end(),
                             [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
        faces_.erase(oldest);
        std::erase_if(opened_, [](const auto& o) { return o.use_count() == 1; });
    }
    auto face = std::make_unique<Face>();
    face->fontId = id;
    face->size = size;
    face->outline = outline;
    face->opened = OpenedFor(style, outline, size);
    face->lineSkip = std::max(1, TTF_FontLineSkip(face->Ttf()));
    face->lastUse = useCounter_;
    face->height = TTF_FontHeight(face->Ttf());
    faces_.push_back(std::move(face));
    return *faces_.back();
}

std::shared_ptr<SdlTextRasterizer::Opened> SdlTextRasterizer::OpenedFor(const TextStyle& style,
                                                                        int outline,
                                                                        int size) const {
    const std::uint64_t id = style.font ? style.font->Id() : 0;
    for (const auto& opened : opened_) {
        if (opened->fontId == id && opened->outline == outline) return opened;
    }
    TTF_Font* ttf = nullptr;
    if (style.font) {
        SDL_RWops* bytes = SDL_RWFromConstMem(style.font->Bytes().data(),
                                              static_cast<int>(style.font->Bytes().size()));
        ttf = bytes ? TTF_OpenFontRW(bytes, 1, size) : nullptr;
        if (!ttf) {
            throw InvalidDataError(style.font->Name() + ": not a font that can be opened (" +
                                   TtfError() + ")");
        }
    } else {
        const std::string& file = DefaultFontFile();
        const DefaultFont& font = *DefaultFontLookup();
        if (font.bytes.empty())
            throw InvalidOperationError("The default font " + file +
                                        " cannot be read: " + font.problem);
        SDL_RWops* bytes =
            SDL_RWFromConstMem(font.bytes.data(), static_cast<int>(font.bytes.size()));
        ttf = bytes ? TTF_OpenFontIndexRW(bytes, 1, size, font.index) : nullptr;
        if (!ttf) {
            throw InvalidOperationError("The default font " + file +
                                        " cannot be opened: " + TtfError());
        }
    }
    TTF_SetFontKerning(ttf, 0);
    TTF_SetFontHinting(ttf, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(ttf, outline);
    auto opened = std::make_shared<Opened>();
    opened->fontId = id;
    opened->outline = outline;
    opened->font = style.font;
    opened->ttf = ttf;
    opened->size = size;
    opened_.push_back(opened);
    return opened;
}

std::vector<SdlTextRasterizer::Line> SdlTextRasterizer::Layout(std::string_view text, Face& face,
                                                               int wrapWidth) const {
    std::vector<Line> lines;
    if (text.empty()) return lines;
    Line line;
    int width = 0;  // of the line so far, blanks included
    // The latest place the line may break: its byte, and the line's width and ink there.
    std::size_t breakAt = std::string_view::npos;
    int widthAtBreak = 0;
    Line inkAtBreak;
    char32_t previous = 0;
    auto startLine = [&](std::size_t at) {
        line = Line{at, at, 0};
        width = 0;
        breakAt = std::string_view::npos;
        previous = 0;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t at = i;
        const char32_t c = NextCodePoint(text, i);
        if (c == U'\n') {
            lines.push_back(line);
            startLine(i);
            continue;
        }
        if (c == U'\r') continue;
        const int advance = face.Advance(c);
        const bool lineHasText = at > line.begin;
        if (lineHasText && CanBreakBetween(previous, c)) {
            breakAt = at;
            widthAtBreak = width;
            inkAtBreak = line;
        }
        if (wrapWidth > 0 && lineHasText && !IsBlank(c) && width + advance > wrapWidth) {
            if (breakAt != std::string_view::npos) {
                // The part after the last break opportunity moves down whole.
                lines.push_back(inkAtBreak);
                const int carried = width - widthAtBreak;
                const Line rest{breakAt, line.end, std::max(0, line.width - widthAtBreak)};
                startLine(breakAt);
                width = carried;
                if (rest.end > rest.begin) line = rest;
                if (width + advance > wrapWidth && at > line.begin) {
                    // What moved down is itself wider than the width.
                    lines.push_back(line);
                    startLine(at);
                }
            } else {
                // One word wider than the whole width: it breaks before this character.
                lines.push_back(line);
                startLine(at);
            }
        }
        width = std::min(width + advance, kMaxExtent);
        if (!IsBlank(c)) {
            line.end = i;
            line.width = width;
        }
        previous = c;
    }
    lines.push_back(line);
    return lines;
}

int SdlTextRasterizer::LineHeight(const TextStyle& style) const {
    return FaceFor(style, 0).lineSkip;
}

Vector2Int SdlTextRasterizer::Measure(std::string_view text, const TextStyle& style) const {
    if (text.empty()) return {0, 0};
    Face& face = FaceFor(style, 0);
    const auto lines = Layout(text, face, style.wrapWidth);
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.width);
    const int outline = std::max(0, style.outline);
    return {widest + 2 * outline, TextHeight(lines.size(), face.lineSkip, outline)};
}

Image SdlTextRasterizer::Render(std::string_view text, const TextStyle& style, Vector2Int box,
                                int maxHeight) const {
    if (text.empty()) return Image{};
    Face& face = FaceFor(style, 0);
    const int outline = std::max(0, style.outline);
    Face* ring = outline > 0 ? &FaceFor(style, outline) : nullptr;
    const auto lines = Layout(text, face, style.wrapWidth);
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.width);
    const int textHeight = TextHeight(lines.size(), face.lineSkip, outline);
    Vector2Int size{box.x > 0 ? box.x : widest + 2 * outline, box.y > 0 ? box.y : textHeight};
    if (box.y <= 0 && maxHeight > 0) size.y = std::min(size.y, maxHeight);
    if (size.x <= 0 || size.y <= 0 || widest == 0) return Image{};

    int top = 0;
    switch (style.verticalAlignment) {
        case TextVerticalAlignment::Top:
            top = 0;
            break;
        case TextVerticalAlignment::Middle:
            top = (size.y - textHeight) / 2;
            break;
        case TextVerticalAlignment::Bottom:
            top = size.y - textHeight;
            break;
    }
    CheckPictureSize(size, style, "A text picture");
    Image image(size);
    std::string lineText;
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        const long long at = top + outline + static_cast<long long>(n) * face.lineSkip;
        if (at >= size.y) break;
        if (at + face.lineSkip + outline <= 0 || line.end <= line.begin) continue;
        const int y = static_cast<int>(at);
        lineText.assign(text.substr(line.begin, line.end - line.begin));
        // The font library sizes a line by its glyphs' boxes, which a damaged font can make far
        // larger than the advances the picture was laid out by.
        const Vector2Int lineSize = face.LineSize(lineText);
        CheckPictureSize({lineSize.x + 2 * outline, lineSize.y + 2 * outline}, style,
                         "A line's picture");
        SDL_Surface* fill = TTF_RenderUTF8_Blended(face.Ttf(), lineText.c_str(), white);
        if (!fill) continue;
        int x = outline;
        switch (style.alignment) {
            case TextAlignment::Left:
                x = outline;
                break;
            case TextAlignment::Center:
                x = (size.x - fill->w) / 2;
                break;
            case TextAlignment::Right:
                x = size.x - outline - fill->w;
                break;
        }
        if (ring) {
            if (SDL_Surface* around =
                    TTF_RenderUTF8_Blended(ring->Ttf(), lineText.c_str(), white)) {
                Composite(image, around, x - outline, y - outline, style.outlineColor);
                SDL_FreeSurface(around);
            }
        }
        Composite(image, fill, x, y, style.color);
        SDL_FreeSurface(fill);
    }
    return image;
}

void SdlTextRasterizer::CheckFont(const Font& font) const {
    SDL_RWops* bytes =
        SDL_RWFromConstMem(font.Bytes().data(), static_cast<int>(font.Bytes().size()));
    TTF_Font* ttf = bytes ? TTF_OpenFontRW(bytes, 1, 12) : nullptr;
    if (!ttf) {
        throw InvalidDataError(font.Name() + ": not a font that can be opened (" + TtfError() +
                               ")");
    }
    TTF_CloseFont(ttf);
}

}  // namespace Host::Backends
