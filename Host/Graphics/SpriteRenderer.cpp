#include "Host/Graphics/SpriteRenderer.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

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
    const std::string key = (host ? host->AssetsDir() : std::string()) + '\n' + path;
    if (auto found = loaded.find(key); found != loaded.end()) {
        if (auto picture = found->second.lock()) return picture;
    }
    std::erase_if(loaded, [](const auto& entry) { return entry.second.expired(); });
    auto picture = std::make_shared<const SpritePicture>(LoadAssetPicture(path), path);
    loaded[key] = picture;
    return picture;
}

void SpriteRenderer::WorldRect(Vector2& min, Vector2& extent) const {
    const Vector3 p = Object().Position();
    const Vector3 s = Object().LossyScale();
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
    const RectF target = context.view.WorldRectToPixels(min, extent);
    if (image) {
        if (const Texture* texture = image->Get(context.renderer)) {
            context.renderer.DrawTexture(*texture, target, tint);
        }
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
        out = LoadSpritePicture(path);
    } catch (const InvalidDataError& e) {
        reader.Fail(e.what());
    } catch (const InvalidOperationError& e) {
        reader.Fail(e.what());  // no image codec installed
    }
}

}  // namespace Host
