/*
 * Draws a picture or a plain rectangle at an object's place, and shares the decoded files and
 * their scaled copies between sprites. A scene's "image" field goes through FieldCodec::Read to
 * LoadSpritePicture, which hands out one SpritePicture per file while someone holds it. On each
 * draw, WorldRect gives the world rectangle, Draw snaps it to pixels, and once the pixel size has
 * settled it asks AtSize for a copy made by ScaleSmooth. Both caches hold weak pointers, so
 * sprites own the pictures and copies, and an entry dies with its last holder. Neither cache is
 * locked, so calls must stay on one thread.
 */
#include "Host/Graphics/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "Host/Core/Errors.h"
#include "Host/Graphics/Tile.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/FieldValue.h"
#include "Host/Scene/SceneHost.h"

namespace Host {

SpritePicturePtr LoadSpritePicture(const std::string& path) {
    // Pictures in use, by the file they came from (with the asset folder, so that two hosts'
    // files of the same name stay apart).
    static std::unordered_map<std::string, std::weak_ptr<const SpritePicture>> loaded;
    const SceneHost* host = SceneHost::Current();
    // The line break keeps folder and path apart in the key: without it, folder "a" with path "bc"
    // and folder "ab" with path "c" would share the key "abc".
    const std::string key = (host ? host->AssetsDir() : std::string()) + '\n' + path;
    if (auto found = loaded.find(key); found != loaded.end()) {
        if (auto picture = found->second.lock()) return picture;
    }
    // Lookups leave dead entries behind, so they are swept here, just before a new one is added;
    // the map then holds no more than the pictures in use and the new one.
    std::erase_if(loaded, [](const auto& entry) { return entry.second.expired(); });
    // Decoding comes before the map is touched, so a file that throws leaves no entry and is tried
    // afresh on the next call.
    auto picture = std::make_shared<const SpritePicture>(LoadAssetPicture(path), path);
    loaded[key] = picture;
    return picture;
}

Image ScaleSmooth(const Image& picture, Vector2Int size) {
    if (picture.Empty()) throw ArgumentOutOfRangeError("picture");
    if (size.x <= 0 || size.y <= 0) throw ArgumentOutOfRangeError("size");
    // For each target column (row): the two source columns around its centre and the weight of
    // the second.
    struct Tap {
        int first;
        int second;
        float weight;
    };
    // Maps each target centre back into source coordinates. From 2 to 4 the ratio is 0.5: target 1
    // lands at 1.5 * 0.5 - 0.5 = 0.25, so it takes columns 0 and 1 with weight 0.25. Target 0
    // lands at -0.25, whose neighbours -1 and 0 both clamp to column 0, so the edge pixel repeats
    // whatever the weight.
    const auto taps = [](int from, int to) {
        std::vector<Tap> out(static_cast<std::size_t>(to));
        const float ratio = static_cast<float>(from) / static_cast<float>(to);
        for (int i = 0; i < to; ++i) {
            const float at = (static_cast<float>(i) + 0.5f) * ratio - 0.5f;
            const float below = std::floor(at);
            const int a = static_cast<int>(below);
            out[static_cast<std::size_t>(i)] = {std::clamp(a, 0, from - 1),
                                                std::clamp(a + 1, 0, from - 1), at - below};
        }
        return out;
    };
    const std::vector<Tap> xs = taps(picture.size.x, size.x);
    const std::vector<Tap> ys = taps(picture.size.y, size.y);
    Image scaled(size);
    // The bytes are promoted to int before the subtraction, so b - a may be negative and a falling
    // ramp blends correctly.
    const auto mix = [](std::uint8_t a, std::uint8_t b, float t) { return a + (b - a) * t; };
    for (int y = 0; y < size.y; ++y) {
        const Tap ty = ys[static_cast<std::size_t>(y)];
        for (int x = 0; x < size.x; ++x) {
            const Tap tx = xs[static_cast<std::size_t>(x)];
            const Image::Pixel p00 = picture.At(tx.first, ty.first);
            const Image::Pixel p10 = picture.At(tx.second, ty.first);
            const Image::Pixel p01 = picture.At(tx.first, ty.second);
            const Image::Pixel p11 = picture.At(tx.second, ty.second);
            const auto channel = [&](std::uint8_t Image::Pixel::*c) {
                const float top = mix(p00.*c, p10.*c, tx.weight);
                const float bottom = mix(p01.*c, p11.*c, tx.weight);
                // Rounding rather than truncating keeps flat areas exact even if the float sum
                // ends a hair below the whole value.
                return static_cast<std::uint8_t>(
                    std::lround(std::clamp(top + (bottom - top) * ty.weight, 0.0f, 255.0f)));
            };
            scaled.At(x, y) = {channel(&Image::Pixel::r), channel(&Image::Pixel::g),
                               channel(&Image::Pixel::b), channel(&Image::Pixel::a)};
        }
    }
    return scaled;
}

// A null result tells the caller to draw the picture itself. The returned pointer is the only
// thing that keeps a copy alive, since scaled_ holds it weakly.
std::shared_ptr<const TextureCache> SpritePicture::AtSize(Vector2Int size) const {
    const Image& picture = Picture();
    if (picture.Empty() || size == picture.size || size.x <= 0 || size.y <= 0 ||
        size.x > kMaxScaledPixels || size.y > kMaxScaledPixels) {
        return nullptr;
    }
    std::erase_if(scaled_, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& [at, copy] : scaled_) {
        // Expired entries were erased just above, so this lock yields a live copy.
        if (at == size) return copy.lock();
    }
    // Drawn unstretched, the copy needs no filtering of its own.
    auto copy = std::make_shared<const TextureCache>(ScaleSmooth(picture, size), false);
    scaled_.emplace_back(size, copy);
    return copy;
}

void SpriteRenderer::WorldRect(Vector2& min, Vector2& extent) const {
    const Vector3 p = Object().Position();
    const Vector3 s = Object().LossyScale();
    // The extent is per axis: size 2 x 1 at scale (3, 1) gives 6 x 1, and a centre pivot at the
    // origin puts min at (-3, -0.5).
    extent = {size.x * s.x, size.y * s.y};
    min = {p.x - pivot.x * extent.x, p.y - pivot.y * extent.y};
}

void SpriteRenderer::Draw(DrawContext& context) {
    Vector2 min;
    Vector2 extent;
    WorldRect(min, extent);
    Color tint = color;
    tint.a = std::clamp(color.a, 0.0f, 1.0f) * std::clamp(alpha, 0.0f, 1.0f);
    if (tint.a <= 0) return;
    // The edges on the nearest whole pixels.
    const RectF exact = context.view.WorldRectToPixels(min, extent);
    const float x0 = std::round(exact.x);
    const float y0 = std::round(exact.y);
    // Both edges are rounded and the size is their difference, so sprites sharing an edge meet
    // without a gap. With x 10.4 and width 5.3 the edges are 10 and 16, giving width 6, where
    // rounding the width alone would give 5.
    const RectF target{x0, y0, std::round(exact.x + exact.width) - x0,
                       std::round(exact.y + exact.height) - y0};
    if (image) {
        const Vector2Int size{static_cast<int>(target.width), static_cast<int>(target.height)};
        if (!drawnSize_.Settled(size)) {
            // While the size is still changing, the copy is released and scaledFrom_ cleared, so
            // the first settled draw asks for a copy again.
            scaled_.reset();
            scaledFrom_.reset();
        } else if (scaledFrom_ != image || scaledSize_ != size) {
            scaled_ = image->AtSize(size);
            // Source and size are recorded even when AtSize returned null, so a picture drawn at
            // its own size doesn't ask again on every draw.
            scaledFrom_ = image;
            scaledSize_ = size;
        }
        const Texture* texture =
            scaled_ ? scaled_->Get(context.renderer) : image->Get(context.renderer);
        if (texture) context.renderer.DrawTexture(*texture, target, tint);
        return;
    }
    const Image::Pixel c = ToPixel(tint);
    const float x1 = target.x + target.width;
    const float y1 = target.y + target.height;
    const Vertex quad[4] = {
        {{target.x, target.y}, c, {}},
        {{x1, target.y}, c, {}},
        {{x1, y1}, c, {}},
        {{target.x, y1}, c, {}},
    };
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    context.renderer.DrawGeometry(nullptr, quad, kIndices);
}

void SpriteRenderer::RegisterType() {
    auto builder = ComponentRegistry::Instance().Register<SpriteRenderer>("Host.SpriteRenderer");
    RegisterDrawableFields(builder)
        .Field("image", &SpriteRenderer::image)
        .Field("color", &SpriteRenderer::color)
        .Field("alpha", &SpriteRenderer::alpha)
        .Field("size", &SpriteRenderer::size)
        .Field("pivot", &SpriteRenderer::pivot);
}

void FieldCodec<SpritePicturePtr>::Read(SpritePicturePtr& out, const FieldValue& value,
                                        FieldReader& reader) {
    if (value.json.is_null()) {
        out = nullptr;
        return;
    }
    std::string path;
    FieldCodec<std::string>::Read(path, value, reader);
    try {
        // The assignment happens only after a successful load, so `out` keeps its earlier value
        // when loading throws.
        out = LoadSpritePicture(path);
    } catch (const InvalidDataError& e) {
        reader.Fail(e.what());
    } catch (const InvalidOperationError& e) {
        reader.Fail(e.what());  // no image codec installed
    }
}

}  // namespace Host
