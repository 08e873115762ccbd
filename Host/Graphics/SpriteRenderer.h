#pragma once
// Host::SpriteRenderer ("Host.SpriteRenderer"): one picture drawn at its object's place.
//
// The picture covers `size` world units times the object's world scale, placed so that its
// `pivot` point (0..1 of the picture from its lower-left corner; the centre by default) sits at
// the object's world position. It is multiplied by `color` and its alpha by `alpha`. Without a
// picture the sprite is a rectangle of `color`. Its edges land on whole pixels, and the picture
// is drawn from a copy scaled once to the drawn size (SpritePicture::AtSize), copied unstretched;
// while that size changes in two draws running (an animated scale or zoom), the picture itself
// is stretched meanwhile.
//
// Scene fields: "image" (a picture file relative to the asset folder, or null), "color",
// "alpha", "size", "pivot", and the sorting fields of Host/Graphics/Drawable.h. A picture file
// is decoded once while any sprite uses it. Main thread only.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Host/Graphics/Alpha.h"
#include "Host/Graphics/Drawable.h"
#include "Host/Graphics/Renderer.h"
#include "Host/Scene/SceneFields.h"

namespace Host {

// A decoded picture file and its texture, and the same picture scaled to the sizes it is drawn
// at (AtSize), kept while a drawer holds them.
class SpritePicture {
public:
    // The largest side, in pixels, of a scaled copy (larger draws stretch the picture itself).
    static constexpr int kMaxScaledPixels = 2048;

    SpritePicture(Image picture, std::string name)
        : texture_(std::move(picture)), name_(std::move(name)) {}

    const Image& Picture() const noexcept { return texture_.Picture(); }
    const std::string& Name() const noexcept { return name_; }
    const Texture* Get(Renderer& renderer) const { return texture_.Get(renderer); }

    // The picture scaled smoothly to `size` pixels once, shared by every drawer that holds it
    // now; null for the picture's own size, an empty one or one beyond kMaxScaledPixels.
    std::shared_ptr<const TextureCache> AtSize(Vector2Int size) const;

private:
    TextureCache texture_;
    std::string name_;
    mutable std::vector<std::pair<Vector2Int, std::weak_ptr<const TextureCache>>> scaled_;
};

// `picture` scaled to `size` pixels with bilinear filtering, sampling at the target pixels'
// centres (as a smooth stretch of the picture does).
Image ScaleSmooth(const Image& picture, Vector2Int size);

using SpritePicturePtr = std::shared_ptr<const SpritePicture>;

// The picture file at `path` under the asset folder, shared with every sprite that uses it now.
// InvalidDataError as Host::LoadAssetPicture (Host/Graphics/Tile.h) says.
SpritePicturePtr LoadSpritePicture(const std::string& path);

class SpriteRenderer : public Drawable, public IHasAlpha {
public:
    // Scene fields.
    SpritePicturePtr image;
    Color color{1, 1, 1, 1};
    float alpha = 1;
    Vector2 size{1, 1};
    Vector2 pivot{0.5f, 0.5f};

    void Draw(DrawContext& context) override;
    float Alpha() const override { return alpha; }
    void SetAlpha(float value) override { alpha = value; }

    // The world rectangle the sprite covers now: lower-left corner and size.
    void WorldRect(Vector2& min, Vector2& extent) const;

    // Registers Host.SpriteRenderer.
    static void RegisterType();

private:
    // The picture at its drawn size, and what it was made for.
    std::shared_ptr<const TextureCache> scaled_;
    SpritePicturePtr scaledFrom_;
    Vector2Int scaledSize_;
    SettledSize<Vector2Int> drawnSize_;
};

// Reads a picture file's path (null for none); a bad path or file fails the load.
template <>
struct FieldCodec<SpritePicturePtr> {
    static void Read(SpritePicturePtr& out, const FieldValue& value, FieldReader& reader);
    static void Remap(SpritePicturePtr&, const RemapTable&) {}
};

}  // namespace Host
