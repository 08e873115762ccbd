#include "Host/Backends/SdlCommon/SdlRenderer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>

#include "Host/Core/Errors.h"

namespace Host::Backends {

namespace {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));
static_assert(sizeof(Vector2) == sizeof(SDL_FPoint));
static_assert(sizeof(Image::Pixel) == 4);

std::uint64_t NextTextureSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

bool IsPacked32(Uint32 format) {
    return SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_FOURCC(format) &&
           !SDL_ISPIXELFORMAT_INDEXED(format);
}

SDL_Rect ToSdl(RectInt rect) {
    return {rect.xMin(), rect.yMin(), rect.xMax() - rect.xMin(), rect.yMax() - rect.yMin()};
}

// Whether the own compositor draws onto `format`: the formats whose blending of an ARGB8888
// texture by SDL it follows (SDL mixes other formats in other ways).
bool IsCompositeTarget(Uint32 format) {
    return format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

namespace {

// The byte of a compositor pixel that holds its alpha: the compositor's pixels are laid out as
// ARGB8888, which keeps red, green and blue where both of its target formats do.
constexpr int kAlphaShift = 24;

// `src` over `dst`, each source pixel by its own alpha, which it carries in the byte that is not
// red, green or blue (at kAlphaShift). Each byte mixes as SDL's software blending mixes it: the
// source's share (s * a) >> 8 plus the target's (d * (255 - a)) >> 8, save that alpha 0 leaves
// the pixel as it is and 255 copies it (their weights 256). The alpha byte mixes as 255, so that
// a target alpha becomes a + dst * (1 - a). Two bytes at a time in the 16-bit halves of each
// 32-bit word, four pixels at a time in the compiler's portable vectors (16-bit multiplies: SSE2
// on x86-64, NEON on ARM).
using U32x4 = std::uint32_t __attribute__((vector_size(16)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));

inline std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = (s >> kAlphaShift) & 0xFFu;
    s |= 0xFFu << kAlphaShift;
    const std::uint32_t ws = a + (a == 255 ? 1 : 0);
    const std::uint32_t wd = 255 - a + (a == 0 ? 1 : 0);
    const std::uint32_t rb = (((s & 0x00FF00FFu) * ws >> 8) & 0x00FF00FFu) +
                             (((d & 0x00FF00FFu) * wd >> 8) & 0x00FF00FFu);
    const std::uint32_t ag = (((s >> 8) & 0x00FF00FFu) * ws & 0xFF00FF00u) +
                             (((d >> 8) & 0x00FF00FFu) * wd & 0xFF00FF00u);
    return rb | ag;
}

void BlendSpan(std::uint32_t* dst, const std::uint32_t* src, int count) {
    constexpr U32x4 kLow = {0x00FF00FFu, 0x00FF00FFu, 0x00FF00FFu, 0x00FF00FFu};
    constexpr U32x4 kByte = {0xFFu, 0xFFu, 0xFFu, 0xFFu};
    constexpr U16x8 kHigh = {0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00, 0xFF00};
    constexpr U16x8 kZero = {};
    const std::uint32_t alphaMask = 0xFFu << kAlphaShift;
    const U32x4 alphaBits = {alphaMask, alphaMask, alphaMask, alphaMask};
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        U32x4 s;
        U32x4 d;
        std::memcpy(&s, src + i, sizeof s);
        std::memcpy(&d, dst + i, sizeof d);
        const U32x4 a32 = (s >> kAlphaShift) & kByte;
        s |= alphaBits;
        const U16x8 a = std::bit_cast<U16x8>(a32 | (a32 << 16));
        // The comparisons give all ones (minus one) where they hold.
        const U16x8 ws = a - std::bit_cast<U16x8>(a == std::bit_cast<U16x8>(kLow));
        const U16x8 wd = std::bit_cast<U16x8>(kLow) - a - std::bit_cast<U16x8>(a == kZero);
        const U16x8 rb = ((std::bit_cast<U16x8>(s & kLow) * ws) >> 8) +
                         ((std::bit_cast<U16x8>(d & kLow) * wd) >> 8);
        const U16x8 ag = ((std::bit_cast<U16x8>((s >> 8) & kLow) * ws) & kHigh) +
                         ((std::bit_cast<U16x8>((d >> 8) & kLow) * wd) & kHigh);
        const U32x4 out = std::bit_cast<U32x4>(rb) | std::bit_cast<U32x4>(ag);
        std::memcpy(dst + i, &out, sizeof out);
    }
    for (; i < count; ++i) dst[i] = BlendPixel(src[i], dst[i]);
}

}  // namespace

// A texture's SDL texture and what the blending decision needs to know of its pixels. Shared by
// the Host texture and the open frame's commands that draw it, so that a texture dropped in the
// middle of a frame lives until the frame is drawn.
struct SdlRenderer::TextureData {
    SDL_Texture* native = nullptr;  // see Native()
    SDL_Renderer* owner = nullptr;
    std::shared_ptr<bool> alive;
    std::uint64_t serial = NextTextureSerial();
    std::uint64_t version = 0;
    std::uint64_t usedInFrame = 0;  // the serial of the last frame that drew it
    Vector2Int size;
    bool smooth = true;
    bool opaque = true;  // every pixel has alpha 255
    // Each pixel's alpha, unless opaque or held in targetPixels (see AlphaAt).
    std::vector<std::uint8_t> alpha;
    std::unordered_map<std::uint64_t, bool> opaqueParts;  // by part of the texture

    // For the own compositor (a texture with alpha, on a software target it can blend onto):
    // the pixels in ARGB8888's layout (alpha at kAlphaShift), and each row's runs of pixels that
    // are not fully transparent, `rowSpans[y]` to `rowSpans[y + 1]` in `spans`. Empty otherwise.
    struct Span {
        std::uint16_t x0 = 0;
        std::uint16_t x1 = 0;
        bool opaque = false;  // every pixel of the run has alpha 255
    };
    std::vector<std::uint32_t> targetPixels;
    std::vector<std::uint32_t> rowSpans;
    std::vector<Span> spans;

    ~TextureData() {
        if (native && *alive) SDL_DestroyTexture(native);
    }

    // The SDL texture, for the draws that SDL makes. A texture that the own compositor draws has
    // its pixels in targetPixels, in ARGB8888's layout, and gets its SDL texture from them at the
    // first draw that needs one (most text pictures never do).
    SDL_Texture* Native() {
        if (native || targetPixels.empty() || !*alive) return native;
        SDL_Texture* texture = SDL_CreateTexture(owner, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, size.x, size.y);
        if (!texture)
            throw InvalidOperationError(std::string("A texture cannot be made: ") + SDL_GetError());
        SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_UpdateTexture(texture, nullptr, targetPixels.data(), size.x * 4);
        native = texture;
        return native;
    }

    std::uint8_t AlphaAt(std::size_t i) const {
        return targetPixels.empty() ? alpha[i]
                                    : static_cast<std::uint8_t>(targetPixels[i] >> kAlphaShift);
    }

    // Whether every pixel of [x0, x1) x [y0, y1) has alpha 255.
    bool OpaqueIn(int x0, int y0, int x1, int y1) {
        if (opaque) return true;
        x0 = std::clamp(x0, 0, size.x);
        x1 = std::clamp(x1, 0, size.x);
        y0 = std::clamp(y0, 0, size.y);
        y1 = std::clamp(y1, 0, size.y);
        if (x1 <= x0 || y1 <= y0) return false;
        const std::uint64_t key =
            static_cast<std::uint64_t>(x0) | static_cast<std::uint64_t>(y0) << 16 |
            static_cast<std::uint64_t>(x1) << 32 | static_cast<std::uint64_t>(y1) << 48;
        if (const auto it = opaqueParts.find(key); it != opaqueParts.end()) return it->second;
        bool result = true;
        for (int y = y0; y < y1 && result; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * size.x;
            for (int x = x0; x < x1; ++x) {
                if (AlphaAt(row + x) != 255) {
                    result = false;
                    break;
                }
            }
        }
        opaqueParts.emplace(key, result);
        return result;
    }
};

namespace {

class SdlTexture final : public Texture {
public:
    SdlTexture(std::shared_ptr<SdlRenderer::TextureData> data, std::uint64_t rendererId)
        : Texture(data->size, rendererId), data_(std::move(data)) {}
    const std::shared_ptr<SdlRenderer::TextureData>& Data() const { return data_; }

private:
    std::shared_ptr<SdlRenderer::TextureData> data_;
};

const std::shared_ptr<SdlRenderer::TextureData>& DataOf(const Texture& texture) {
    return static_cast<const SdlTexture&>(texture).Data();
}

}  // namespace

SDL_Texture* NativeTexture(const Texture& texture) {
    return DataOf(texture)->Native();
}

void SdlRenderer::Frame::Reset() {
    commands.clear();
    vertices.clear();
    indices.clear();
    points.clear();
    size = {};
}

bool SdlRenderer::Frame::operator==(const Frame& other) const {
    // Floats by their bits: a coordinate that changed in any way is another frame.
    const auto sameBytes = [](const auto& a, const auto& b) {
        return a.size() == b.size() &&
               (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
    };
    return size == other.size && commands == other.commands && indices == other.indices &&
           sameBytes(vertices, other.vertices) && sameBytes(points, other.points);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Uint32 targetFormat, bool keepsFrames)
    : renderer_(renderer), targetFormat_(targetFormat), keepsFrames_(keepsFrames) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    *alive_ = false;
}

Vector2Int SdlRenderer::OutputSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

// --- Textures ---

void SdlRenderer::Upload(TextureData& data, const Image& image) {
    bool opaque = true;
    for (const Image::Pixel& p : image.pixels) {
        if (p.a != 255) {
            opaque = false;
            break;
        }
    }
    data.opaque = opaque;
    data.alpha.clear();
    data.opaqueParts.clear();
    data.targetPixels.clear();
    data.rowSpans.clear();
    data.spans.clear();
    if (!opaque) {
        if (software_ && IsCompositeTarget(targetFormat_) && image.size.x <= 0xFFFF) {
            PrepareComposite(data, image);
        } else {
            data.alpha.resize(image.pixels.size());
            for (std::size_t i = 0; i < image.pixels.size(); ++i) data.alpha[i] = image.pixels[i].a;
        }
    }
    ++data.version;
    Uint32 current = 0;
    if (data.native) SDL_QueryTexture(data.native, &current, nullptr, nullptr, nullptr);
    if (!data.targetPixels.empty()) {
        // The compositor's pixels are the SDL texture's too (see TextureData::Native): one made
        // before is updated from them, none is made now.
        if (current == SDL_PIXELFORMAT_ARGB8888) {
            SDL_UpdateTexture(data.native, nullptr, data.targetPixels.data(), image.size.x * 4);
        } else if (data.native) {
            SDL_DestroyTexture(data.native);
            data.native = nullptr;
        }
        return;
    }
    const Uint32 format = opaque && software_ && IsPacked32(targetFormat_)
                              ? targetFormat_
                              : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    if (!data.native || current != format) {
        SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC,
                                                 image.size.x, image.size.y);
        if (!texture) {
            throw InvalidOperationError(std::string("A texture cannot be made: ") + SDL_GetError());
        }
        SDL_SetTextureScaleMode(texture, data.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        if (data.native) SDL_DestroyTexture(data.native);
        data.native = texture;
    }
    const int pitch = image.size.x * 4;
    converted_.resize(static_cast<std::size_t>(pitch) * image.size.y);
    SDL_ConvertPixels(image.size.x, image.size.y, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                      pitch, format, converted_.data(), pitch);
    SDL_UpdateTexture(data.native, nullptr, converted_.data(), pitch);
}

void SdlRenderer::PrepareComposite(TextureData& data, const Image& image) {
    data.targetPixels.resize(image.pixels.size());
    const Image::Pixel* from = image.pixels.data();
    std::uint32_t* to = data.targetPixels.data();
    for (std::size_t i = 0, n = image.pixels.size(); i < n; ++i) {
        const Image::Pixel p = from[i];
        to[i] = static_cast<std::uint32_t>(p.a) << kAlphaShift |
                static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 |
                static_cast<std::uint32_t>(p.b);
    }
    data.rowSpans.reserve(static_cast<std::size_t>(image.size.y) + 1);
    for (int y = 0; y < image.size.y; ++y) {
        data.rowSpans.push_back(static_cast<std::uint32_t>(data.spans.size()));
        const Image::Pixel* row = &image.pixels[static_cast<std::size_t>(y) * image.size.x];
        for (int x = 0; x < image.size.x;) {
            if (row[x].a == 0) {
                ++x;
                continue;
            }
            // A run goes on across gaps of transparent pixels shorter than kGap: blending them
            // leaves them as they are, and costs less than starting a run again.
            constexpr int kGap = 16;
            TextureData::Span span;
            span.x0 = static_cast<std::uint16_t>(x);
            span.opaque = true;
            int end = x;
            for (int gap = 0; x < image.size.x && gap < kGap; ++x) {
                if (row[x].a == 0) {
                    ++gap;
                    continue;
                }
                gap = 0;
                end = x + 1;
                span.opaque = span.opaque && row[x].a == 255;
            }
            span.opaque = span.opaque && std::none_of(row + span.x0, row + end,
                                                      [](Image::Pixel p) { return p.a == 0; });
            span.x1 = static_cast<std::uint16_t>(end);
            x = end;
            data.spans.push_back(span);
        }
    }
    data.rowSpans.push_back(static_cast<std::uint32_t>(data.spans.size()));
}

SDL_Surface* SdlRenderer::CompositeTarget() const {
    if (!software_ || !IsCompositeTarget(targetFormat_) || SDL_GetRenderTarget(renderer_))
        return nullptr;
    SDL_Surface* surface = targetSurface_;
    if (!surface) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        if (!window) return nullptr;
        surface = SDL_GetWindowSurface(window);
    }
    if (!surface || surface->format->format != targetFormat_) return nullptr;
    // Drawing lands on the surface's pixels one to one only with the whole surface as viewport
    // and no scale.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    if (viewport.x != 0 || viewport.y != 0 || viewport.w != surface->w ||
        viewport.h != surface->h || sx != 1.0f || sy != 1.0f || lw != 0 || lh != 0) {
        return nullptr;
    }
    return surface;
}

bool SdlRenderer::Composite(TextureData& texture, RectInt source, Vector2Int at) {
    SDL_Surface* surface = CompositeTarget();
    if (!surface) return false;
    // What SDL still holds of this frame lands first.
    SDL_RenderFlush(renderer_);
    int x0 = std::max(0, at.x);
    int y0 = std::max(0, at.y);
    int x1 = std::min(surface->w, at.x + source.width);
    int y1 = std::min(surface->h, at.y + source.height);
    if (clip_) {
        x0 = std::max(x0, clip_->xMin());
        y0 = std::max(y0, clip_->yMin());
        x1 = std::min(x1, clip_->xMax());
        y1 = std::min(y1, clip_->yMax());
    }
    ++composited_;
    if (x1 <= x0 || y1 <= y0) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const int dx = source.x - at.x;  // texture column of a surface column
    const int dy = source.y - at.y;
    const int width = texture.size.x;
    constexpr int kAhead = 2;
    for (int y = y0; y < y1; ++y) {
        const int ty = y + dy;
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                             static_cast<std::ptrdiff_t>(y) * surface->pitch);
        const std::size_t base = static_cast<std::size_t>(ty) * width;
        const std::uint32_t* src = texture.targetPixels.data() + base;
        const int tx0 = x0 + dx;
        const int tx1 = x1 + dx;
        // The pixels two rows on are asked of memory now: each row starts a new stream that the
        // processor's own prefetching finds late, and the loop waits on memory more than it
        // computes.
        if (y + kAhead < y1) {
            const int ahead = ty + kAhead;
            const std::uint32_t* aheadSrc =
                texture.targetPixels.data() + static_cast<std::size_t>(ahead) * width;
            const std::uint8_t* aheadRow = static_cast<std::uint8_t*>(surface->pixels) +
                                           static_cast<std::ptrdiff_t>(y + kAhead) * surface->pitch;
            for (std::uint32_t k = texture.rowSpans[ahead]; k < texture.rowSpans[ahead + 1]; ++k) {
                const int s0 = std::max<int>(texture.spans[k].x0, tx0);
                const int s1 = std::min<int>(texture.spans[k].x1, tx1);
                for (int x = s0; x < s1; x += 16) {
                    __builtin_prefetch(aheadSrc + x);
                    __builtin_prefetch(aheadRow + static_cast<std::ptrdiff_t>(x - dx) * 4, 1);
                }
            }
        }
        for (std::uint32_t k = texture.rowSpans[ty]; k < texture.rowSpans[ty + 1]; ++k) {
            const TextureData::Span& span = texture.spans[k];
            const int s0 = std::max<int>(span.x0, tx0);
            const int s1 = std::min<int>(span.x1, tx1);
            if (s1 <= s0) continue;
            if (span.opaque) {
                std::memcpy(row + (s0 - dx), src + s0, static_cast<std::size_t>(s1 - s0) * 4);
            } else {
                BlendSpan(row + (s0 - dx), src + s0, s1 - s0);
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

std::shared_ptr<Texture> SdlRenderer::CreateTexture(const Image& image, bool smooth) {
    if (image.Empty()) throw ArgumentOutOfRangeError("image");
    auto data = std::make_shared<TextureData>();
    data->alive = alive_;
    data->owner = renderer_;
    data->size = image.size;
    data->smooth = smooth;
    Upload(*data, image);
    return std::make_shared<SdlTexture>(std::move(data), Id());
}

void SdlRenderer::UpdateTexture(Texture& texture, const Image& image) {
    if (texture.RendererId() != Id())
        throw InvalidOperationError("The texture is not this renderer's.");
    if (image.size != texture.Size()) throw ArgumentOutOfRangeError("image");
    TextureData& data = *DataOf(texture);
    // What the open frame drew with the old pixels is drawn before they change.
    if (recording_ && data.usedInFrame == frameSerial_) Flush();
    Upload(data, image);
}

// --- Frames ---

void SdlRenderer::BeginFrame() {
    if (recording_) return;
    recording_ = true;
    flushed_ = false;
    executed_ = 0;
    ++frameSerial_;
    frame_.Reset();
    frameTextures_.clear();
}

bool SdlRenderer::EndFrame() {
    if (!recording_) return false;
    frame_.size = OutputSize();
    const bool same = keepsFrames_ && shownValid_ && !flushed_ && frame_ == shown_;
    if (!same) {
        for (std::size_t i = executed_; i < frame_.commands.size(); ++i) Execute(i);
    }
    recording_ = false;
    std::swap(frame_, shown_);
    shownValid_ = true;
    frame_.Reset();
    frameTextures_.clear();
    return !same;
}

void SdlRenderer::Flush() {
    if (!recording_) return;
    for (std::size_t i = executed_; i < frame_.commands.size(); ++i) Execute(i);
    executed_ = frame_.commands.size();
    flushed_ = true;
}

void SdlRenderer::Record(const Command& command, const std::shared_ptr<TextureData>& texture) {
    frame_.commands.push_back(command);
    frameTextures_.push_back(texture);
    if (texture) texture->usedInFrame = frameSerial_;
    if (flushed_) {
        Execute(frame_.commands.size() - 1);
        executed_ = frame_.commands.size();
    }
}

void SdlRenderer::Execute(std::size_t index) {
    const Command& c = frame_.commands[index];
    switch (c.kind) {
        case Command::Kind::Clear:
            DoClear(c.color);
            break;
        case Command::Kind::Fill:
            DoFill(c.rect, c.color);
            break;
        case Command::Kind::Geometry:
            DoGeometry(frameTextures_[index].get(),
                       std::span<const Vertex>(frame_.vertices).subspan(c.first, c.count),
                       std::span<const int>(frame_.indices).subspan(c.firstIndex, c.indexCount));
            break;
        case Command::Kind::Lines:
            DoLines(std::span<const Vector2>(frame_.points).subspan(c.first, c.count), c.color);
            break;
        case Command::Kind::Clip:
            DoClip(&c.rect);
            break;
        case Command::Kind::NoClip:
            DoClip(nullptr);
            break;
    }
}

// --- Drawing calls: recorded in a frame, carried out at once outside one ---

void SdlRenderer::Clear(Color color) {
    if (!recording_) {
        shownValid_ = false;
        DoClear(ToPixel(color));
        return;
    }
    Command c;
    c.kind = Command::Kind::Clear;
    c.color = ToPixel(color);
    Record(c);
}

void SdlRenderer::FillRect(RectInt rect, Color color) {
    if (!recording_) {
        shownValid_ = false;
        DoFill(rect, ToPixel(color));
        return;
    }
    Command c;
    c.kind = Command::Kind::Fill;
    c.color = ToPixel(color);
    c.rect = rect;
    Record(c);
}

void SdlRenderer::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) {
    if (vertices.empty()) return;
    const std::shared_ptr<TextureData>* data = nullptr;
    if (texture) {
        if (texture->RendererId() != Id()) {
            throw InvalidOperationError("The texture is not this renderer's.");
        }
        data = &DataOf(*texture);
    }
    if (!recording_) {
        shownValid_ = false;
        DoGeometry(data ? data->get() : nullptr, vertices, indices);
        return;
    }
    Command c;
    c.kind = Command::Kind::Geometry;
    if (data) {
        c.texture = (*data)->serial;
        c.version = (*data)->version;
    }
    c.first = static_cast<std::uint32_t>(frame_.vertices.size());
    c.count = static_cast<std::uint32_t>(vertices.size());
    c.firstIndex = static_cast<std::uint32_t>(frame_.indices.size());
    c.indexCount = static_cast<std::uint32_t>(indices.size());
    frame_.vertices.insert(frame_.vertices.end(), vertices.begin(), vertices.end());
    frame_.indices.insert(frame_.indices.end(), indices.begin(), indices.end());
    Record(c, data ? *data : nullptr);
}

void SdlRenderer::DrawLines(std::span<const Vector2> points, Color color) {
    if (points.size() < 2) return;
    if (!recording_) {
        shownValid_ = false;
        DoLines(points, ToPixel(color));
        return;
    }
    Command c;
    c.kind = Command::Kind::Lines;
    c.color = ToPixel(color);
    c.first = static_cast<std::uint32_t>(frame_.points.size());
    c.count = static_cast<std::uint32_t>(points.size());
    frame_.points.insert(frame_.points.end(), points.begin(), points.end());
    Record(c);
}

void SdlRenderer::SetClip(std::optional<RectInt> clip) {
    if (!recording_) {
        DoClip(clip ? &*clip : nullptr);
        return;
    }
    Command c;
    c.kind = clip ? Command::Kind::Clip : Command::Kind::NoClip;
    if (clip) c.rect = *clip;
    Record(c);
}

// --- Carrying them out ---

void SdlRenderer::DoClear(Image::Pixel color) {
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::DoFill(RectInt rect, Image::Pixel color) {
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    const SDL_Rect r = ToSdl(rect);
    SDL_RenderFillRect(renderer_, &r);
}

void SdlRenderer::DoLines(std::span<const Vector2> points, Image::Pixel color) {
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderDrawLinesF(renderer_, reinterpret_cast<const SDL_FPoint*>(points.data()),
                         static_cast<int>(points.size()));
}

void SdlRenderer::DoClip(const RectInt* clip) {
    clip_.reset();
    if (clip) clip_ = *clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r = ToSdl(*clip);
    SDL_RenderSetClipRect(renderer_, &r);
}

namespace {

// Two triangles that share a diagonal of an upright rectangle whose other two corners they
// hold: the corners (top left, bottom right) and whether they make such a quad.
struct Quad {
    int topLeft = -1;
    int bottomRight = -1;
    int corners[4] = {-1, -1, -1, -1};
};

bool FindQuad(std::span<const Vertex> v, const int* a, const int* b, Quad& quad) {
    int shared = 0;
    int onlyA = -1;
    int onlyB = -1;
    for (int i = 0; i < 3; ++i) {
        if (a[i] == b[0] || a[i] == b[1] || a[i] == b[2]) {
            ++shared;
        } else {
            onlyA = a[i];
        }
        if (b[i] != a[0] && b[i] != a[1] && b[i] != a[2]) onlyB = b[i];
    }
    if (shared != 2 || onlyA < 0 || onlyB < 0) return false;
    int diagonal[2];
    int n = 0;
    for (int i = 0; i < 3; ++i)
        if (a[i] != onlyA) diagonal[n++] = a[i];
    const Vector2 p = v[static_cast<std::size_t>(diagonal[0])].position;
    const Vector2 q = v[static_cast<std::size_t>(diagonal[1])].position;
    const Vector2 c1 = v[static_cast<std::size_t>(onlyA)].position;
    const Vector2 c2 = v[static_cast<std::size_t>(onlyB)].position;
    if (p.x == q.x || p.y == q.y) return false;
    const bool firstCorner = (c1.x == p.x && c1.y == q.y) || (c1.x == q.x && c1.y == p.y);
    const bool secondCorner = (c2.x == p.x && c2.y == q.y) || (c2.x == q.x && c2.y == p.y);
    if (!firstCorner || !secondCorner || (c1.x == c2.x && c1.y == c2.y)) return false;
    const bool pFirst = p.x < q.x;
    if ((p.y < q.y) != pFirst) return false;  // the diagonal runs from top left to bottom right
    quad.topLeft = pFirst ? diagonal[0] : diagonal[1];
    quad.bottomRight = pFirst ? diagonal[1] : diagonal[0];
    quad.corners[0] = diagonal[0];
    quad.corners[1] = diagonal[1];
    quad.corners[2] = onlyA;
    quad.corners[3] = onlyB;
    return true;
}

bool SameColour(std::span<const Vertex> v, const Quad& quad) {
    const Image::Pixel c = v[static_cast<std::size_t>(quad.corners[0])].color;
    for (int corner : quad.corners)
        if (!(v[static_cast<std::size_t>(corner)].color == c)) return false;
    return true;
}

// Whether the quad shows a part of its texture untinted, one texel to one whole pixel, the
// right way round: the part (in texels, as SDL's software renderer truncates the coordinates) and
// where its top left lands.
bool UnscaledWhiteQuad(std::span<const Vertex> v, const Quad& quad, float w, float h,
                       RectInt& source, Vector2Int& at) {
    const Image::Pixel white{255, 255, 255, 255};
    for (int corner : quad.corners)
        if (!(v[static_cast<std::size_t>(corner)].color == white)) return false;
    const Vertex& tl = v[static_cast<std::size_t>(quad.topLeft)];
    const Vertex& br = v[static_cast<std::size_t>(quad.bottomRight)];
    for (int corner : quad.corners) {
        const Vertex& c = v[static_cast<std::size_t>(corner)];
        // Each corner's texel coordinates follow its place: no turn, no mirror.
        if ((c.position.x == tl.position.x) != (c.uv.x == tl.uv.x) ||
            (c.position.y == tl.position.y) != (c.uv.y == tl.uv.y)) {
            return false;
        }
    }
    if (!(tl.uv.x < br.uv.x && tl.uv.y < br.uv.y)) return false;
    const float x0 = std::floor(tl.uv.x * w);
    const float y0 = std::floor(tl.uv.y * h);
    const float x1 = std::floor(br.uv.x * w);
    const float y1 = std::floor(br.uv.y * h);
    if (x0 < 0 || y0 < 0 || x1 > w || y1 > h) return false;
    if (tl.position.x != std::floor(tl.position.x) || tl.position.y != std::floor(tl.position.y))
        return false;
    if (br.position.x - tl.position.x != x1 - x0 || br.position.y - tl.position.y != y1 - y0)
        return false;
    if (std::fabs(tl.position.x) > 1e7f || std::fabs(tl.position.y) > 1e7f) return false;
    source = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
              static_cast<int>(y1 - y0)};
    at = {static_cast<int>(tl.position.x), static_cast<int>(tl.position.y)};
    return source.width > 0 && source.height > 0;
}

bool OpaqueColours(std::span<const Vertex> v, const int* corners, int count) {
    for (int i = 0; i < count; ++i)
        if (v[static_cast<std::size_t>(corners[i])].color.a != 255) return false;
    return true;
}

}  // namespace

void SdlRenderer::DoGeometry(TextureData* texture, std::span<const Vertex> vertices,
                             std::span<const int> indices) {
    const auto* sdlVertices = reinterpret_cast<const SDL_Vertex*>(vertices.data());
    const int vertexCount = static_cast<int>(vertices.size());
    if (indices.empty()) {
        // Without indices no quad is told apart: blended unless wholly opaque.
        bool opaque = !texture || texture->opaque;
        for (const Vertex& v : vertices) opaque = opaque && v.color.a == 255;
        const SDL_BlendMode mode = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (texture) {
            SDL_SetTextureBlendMode(texture->Native(), mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        SDL_RenderGeometry(renderer_, texture ? texture->Native() : nullptr, sdlVertices,
                           vertexCount, nullptr, 0);
        return;
    }
    for (int index : indices) {
        if (index < 0 || index >= vertexCount) return;  // SDL would refuse the whole call
    }
    const std::size_t triangles = indices.size() / 3;
    SDL_BlendMode runMode = SDL_BLENDMODE_BLEND;
    run_.clear();
    const auto flush = [&] {
        if (run_.empty()) return;
        if (texture) {
            SDL_SetTextureBlendMode(texture->Native(), runMode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, runMode);
        }
        SDL_RenderGeometry(renderer_, texture ? texture->Native() : nullptr, sdlVertices,
                           vertexCount, run_.data(), static_cast<int>(run_.size()));
        run_.clear();
    };
    const auto add = [&](const int* triangle, int count, SDL_BlendMode mode) {
        if (mode != runMode) {
            flush();
            runMode = mode;
        }
        run_.insert(run_.end(), triangle, triangle + count);
    };
    for (std::size_t t = 0; t < triangles;) {
        const int* a = indices.data() + 3 * t;
        Quad quad;
        if (t + 1 < triangles && FindQuad(vertices, a, a + 3, quad)) {
            const bool opaqueColour = OpaqueColours(vertices, quad.corners, 4);
            if (!texture) {
                if (opaqueColour && SameColour(vertices, quad)) {
                    // An opaque rectangle is filled without blending: the rectangle SDL's
                    // software renderer would fill for these two triangles.
                    flush();
                    const Vector2 tl = vertices[static_cast<std::size_t>(quad.topLeft)].position;
                    const Vector2 br =
                        vertices[static_cast<std::size_t>(quad.bottomRight)].position;
                    const Image::Pixel c = vertices[static_cast<std::size_t>(quad.topLeft)].color;
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
                    const SDL_FRect r{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
                    SDL_RenderFillRectF(renderer_, &r);
                } else {
                    add(a, 6, opaqueColour ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                }
            } else {
                float u0 = 1, v0 = 1, u1 = 0, v1 = 0;
                for (int corner : quad.corners) {
                    const Vector2 uv = vertices[static_cast<std::size_t>(corner)].uv;
                    u0 = std::min(u0, uv.x);
                    v0 = std::min(v0, uv.y);
                    u1 = std::max(u1, uv.x);
                    v1 = std::max(v1, uv.y);
                }
                const float w = static_cast<float>(texture->size.x);
                const float h = static_cast<float>(texture->size.y);
                const bool opaque =
                    opaqueColour && texture->OpaqueIn(static_cast<int>(std::floor(u0 * w)),
                                                      static_cast<int>(std::floor(v0 * h)),
                                                      static_cast<int>(std::ceil(u1 * w)),
                                                      static_cast<int>(std::ceil(v1 * h)));
                RectInt source;
                Vector2Int at;
                if (!opaque && !texture->spans.empty() &&
                    UnscaledWhiteQuad(vertices, quad, w, h, source, at)) {
                    flush();
                    if (Composite(*texture, source, at)) {
                        t += 2;
                        continue;
                    }
                }
                add(a, 6, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            }
            t += 2;
            continue;
        }
        const bool opaque = OpaqueColours(vertices, a, 3) && (!texture || texture->opaque);
        add(a, 3, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        ++t;
    }
    flush();
}

// --- Reading back ---

Image SdlRenderer::ReadPixels() {
    Flush();
    const Vector2Int size = OutputSize();
    Image image;
    image.size = size;
    image.pixels.resize(static_cast<std::size_t>(size.x) * size.y);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             size.x * 4) != 0) {
        throw InvalidOperationError(std::string("The frame cannot be read: ") + SDL_GetError());
    }
    return image;
}

Image ImageOf(SDL_Surface* surface) {
    // SDL_ConvertPixels knows neither palettes nor colour keys (a grey or paletted PNG, a PNG
    // with one transparent colour): such a surface goes through SDL_ConvertSurfaceFormat.
    if (SDL_ISPIXELFORMAT_INDEXED(surface->format->format) || SDL_HasColorKey(surface)) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (!rgba)
            throw InvalidOperationError(std::string("The frame cannot be read: ") + SDL_GetError());
        try {
            Image image = ImageOf(rgba);
            SDL_FreeSurface(rgba);
            return image;
        } catch (...) {
            SDL_FreeSurface(rgba);
            throw;
        }
    }
    Image image;
    image.size = {surface->w, surface->h};
    image.pixels.resize(static_cast<std::size_t>(surface->w) * surface->h);
    SDL_LockSurface(surface);
    const int result = SDL_ConvertPixels(surface->w, surface->h, surface->format->format,
                                         surface->pixels, surface->pitch, SDL_PIXELFORMAT_RGBA32,
                                         image.pixels.data(), surface->w * 4);
    SDL_UnlockSurface(surface);
    if (result != 0)
        throw InvalidOperationError(std::string("The frame cannot be read: ") + SDL_GetError());
    return image;
}

}  // namespace Host::Backends
