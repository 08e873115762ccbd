/*
 * Builds the pictures that tiles show and reads tiles from scene data. A definition becomes a
 * drawn block or a decoded image, and the Tile constructor places that picture in the shared
 * atlas, where it stays until the destructor gives it back. Pictures at drawn sizes are added on
 * demand by AcquireSized and counted per size, so each successful call needs one ReleaseSized with
 * the same size. Reading starts in the TilePtr codec and ends in ReadTileObject, directly or
 * through ReadTileFile, with bad files reported through the scene's reader.
 */
#include "Host/Graphics/Tile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Host/Core/Errors.h"
#include "Host/Files/FileSystem.h"
#include "Host/Files/SafePath.h"
#include "Host/Graphics/ImageCodec.h"
#include "Host/Graphics/TileAtlas.h"
#include "Host/Scene/FieldValue.h"
#include "Host/Scene/SceneHost.h"

namespace Host {

namespace {

// A bevelled block's rims, as fractions of its side.
constexpr float kOutlineFraction = 1.0f / 32.0f;
// Counted from the edge with the outline included, so the visible rim takes 5/32 - 1/32 = 4/32 of
// the side.
constexpr float kRimFraction = 5.0f / 32.0f;
// How much lighter (towards white) and darker (towards black) the rims are, and the outline.
constexpr float kLightRim = 0.45f;
constexpr float kDarkRim = 0.45f;
constexpr float kOutline = 0.7f;

// Moves red, green and blue by the share `t` towards `b` but keeps the alpha of `a`. A channel of
// 0.2 mixed 0.45 towards white gives 0.2 + 0.8 * 0.45 = 0.56, and towards black 0.11.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

std::string DescribeBlock(Color c, TileEdge edge, float alpha) {
    return fmt::format("block ({0}, {1}, {2}, {3}) {4} alpha {5}", c.r, c.g, c.b, c.a,
                       TileEdgeName(edge), alpha);
}

}  // namespace

std::string_view TileEdgeName(TileEdge edge) {
    switch (edge) {
        case TileEdge::Bevel:
            return "bevel";
        case TileEdge::Flat:
            return "flat";
    }
    // Reached only by a value outside the two enumerators.
    return "?";
}

Image MakeBlockPicture(Color color, TileEdge edge, float alpha, int size) {
    return MakeBlockPicture(color, edge, alpha, Vector2Int{size, size});
}

// Fills the whole picture with the face colour first, then overwrites only the outline and rim
// pixels. A flat block is therefore finished after the fill.
Image MakeBlockPicture(Color color, TileEdge edge, float alpha, Vector2Int size) {
    if (size.x <= 0 || size.y <= 0) throw ArgumentOutOfRangeError("size");
    // Both factors are clamped before they are multiplied, so two alphas above 1 or below 0 cannot
    // combine into a wrong product. The outline and rims below take over this same alpha.
    color.a = std::clamp(color.a, 0.0f, 1.0f) * std::clamp(alpha, 0.0f, 1.0f);
    Image picture(size, ToPixel(color));
    if (edge == TileEdge::Flat) return picture;

    const Color white{1, 1, 1, color.a};
    const Color black{0, 0, 0, color.a};
    const Image::Pixel light = ToPixel(Mix(color, white, kLightRim));
    const Image::Pixel dark = ToPixel(Mix(color, black, kDarkRim));
    const Image::Pixel outline = ToPixel(Mix(color, black, kOutline));
    const int side = std::min(size.x, size.y);
    const int line = std::max(1, static_cast<int>(std::lround(side * kOutlineFraction)));
    const int rim = std::max(line + 1, static_cast<int>(std::lround(side * kRimFraction)));
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            // Distances to the left, top, right and bottom edge.
            const int left = x;
            const int top = y;
            const int right = size.x - 1 - x;
            const int bottom = size.y - 1 - y;
            const int nearest = std::min({left, top, right, bottom});
            Image::Pixel& p = picture.At(x, y);
            if (nearest < line) {
                p = outline;
            } else if (nearest < rim) {
                // The rim of the nearest edge: the top and left ones catch the light.
                p = std::min(left, top) <= std::min(right, bottom) ? light : dark;
            }
        }
    }
    return picture;
}

// Works for enlarging and shrinking alike, and at the picture's own size it yields an equal copy.
Image ScaleNearest(const Image& picture, Vector2Int size) {
    if (picture.Empty()) throw ArgumentOutOfRangeError("picture");
    if (size.x <= 0 || size.y <= 0) throw ArgumentOutOfRangeError("size");
    Image scaled(size);
    for (int y = 0; y < size.y; ++y) {
        // The source pixel under the centre of the target pixel.
        const int sy = static_cast<int>((2 * static_cast<std::int64_t>(y) + 1) * picture.size.y /
                                        (2 * static_cast<std::int64_t>(size.y)));
        // Same centre rule as for the rows: shrinking 4 columns to 2 takes columns 1 and 3,
        // enlarging 2 to 3 takes 0, 1 and 1. The quotient stays below the source width because 2x
        // + 1 is less than twice the target width, and the 64-bit product keeps large sizes from
        // overflowing.
        for (int x = 0; x < size.x; ++x) {
            const int sx =
                static_cast<int>((2 * static_cast<std::int64_t>(x) + 1) * picture.size.x /
                                 (2 * static_cast<std::int64_t>(size.x)));
            scaled.At(x, y) = picture.At(sx, sy);
        }
    }
    return scaled;
}

// The initialisers run in the order the members are declared, so `picture_` must stay declared
// before `entry_`, which adds the already moved-in picture. If Add throws, no Tile exists and its
// destructor does not run.
Tile::Tile(Image picture, std::string name, std::optional<BlockStyle> block)
    : picture_(std::move(picture)),
      name_(std::move(name)),
      entry_(TileAtlas::Shared().Add(picture_)),
      block_(block) {}

Tile::~Tile() {
    TileAtlas& atlas = TileAtlas::Shared();
    // Each record stands for one Add, however many uses it counts, so it is released once, even
    // when its uses are 0.
    for (const Sized& s : sized_) atlas.Release(s.entry);
    atlas.Release(entry_);
}

TilePtr Tile::Block(Color color, TileEdge edge, float alpha) {
    return TilePtr(new Tile(MakeBlockPicture(color, edge, alpha), DescribeBlock(color, edge, alpha),
                            BlockStyle{color, edge, alpha}));
}

// Checks the size before the atlas sees the picture, so the message can name the source. The alpha
// is worked into the pixels here, which means later scaled copies carry it already.
TilePtr Tile::FromPicture(Image picture, std::string name, float alpha) {
    if (picture.Empty()) throw ArgumentOutOfRangeError("picture");
    if (picture.size.x > TileAtlas::kMaxPictureSize ||
        picture.size.y > TileAtlas::kMaxPictureSize) {
        throw InvalidDataError(fmt::format(
            "tile picture '{0}' is {1} x {2} pixels: at most {3} x {3} fit the tile atlas", name,
            picture.size.x, picture.size.y, TileAtlas::kMaxPictureSize));
    }
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    if (a < 1) {
        for (Image::Pixel& p : picture.pixels) {
            // Rounds to the nearest step: 255 at alpha 0.5 is 127.5 and becomes 128.
            p.a = static_cast<std::uint8_t>(std::lround(p.a * a));
        }
    }
    return TilePtr(new Tile(std::move(picture), std::move(name), std::nullopt));
}

namespace {
std::uint64_t gSizedPicturesMade = 0;
}  // namespace

std::uint64_t Tile::SizedPicturesMade() noexcept {
    return gSizedPicturesMade;
}

std::size_t Tile::SizedCount() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(sized_.begin(), sized_.end(), [](const Sized& s) { return s.uses > 0; }));
}

// Const because it changes only the mutable bookkeeping, never what the tile shows. A kept size
// whose uses had dropped to 0 is revived by the same search, without drawing or adding anything.
std::optional<int> Tile::AcquireSized(Vector2Int size) const {
    if (size.x <= 0 || size.y <= 0 || size.x > kMaxSizedPixels || size.y > kMaxSizedPixels) {
        return std::nullopt;
    }
    for (Sized& s : sized_) {
        if (s.size == size) {
            ++s.uses;
            return s.entry;
        }
    }
    // At the tile's own picture size the result equals `picture_`, so Add hands back the tile's
    // own entry with one more use. The extra record still needs its own release.
    const Image picture = block_
                              ? MakeBlockPicture(block_->color, block_->edge, block_->alpha, size)
                              : ScaleNearest(picture_, size);
    // Nothing is recorded until Add succeeds, so a failed size holds no use and the next request
    // for it tries again.
    int entry;
    try {
        entry = TileAtlas::Shared().Add(picture);
    } catch (const InvalidOperationError&) {
        return std::nullopt;  // the atlas is full: the cell stretches the tile's own picture
    }
    ++gSizedPicturesMade;
    sized_.push_back({size, entry, 1, 0});
    return entry;
}

// Only a size with a use still held matches; releasing an unknown or already unused size throws.
// The last release keeps the record and its atlas entry, and stamps it with a rising number that
// orders the unused sizes by age.
void Tile::ReleaseSized(Vector2Int size) const {
    const auto it = std::find_if(sized_.begin(), sized_.end(),
                                 [size](const Sized& s) { return s.size == size && s.uses > 0; });
    if (it == sized_.end()) throw ArgumentOutOfRangeError("size");
    if (--it->uses > 0) return;
    it->released = ++releases_;
    // Beyond the sizes kept unused, the one released longest ago goes.
    std::size_t unused = 0;
    // `end()` means no unused record has been seen yet. Records in use are skipped, so a stale
    // stamp left on a revived size has no effect.
    auto oldest = sized_.end();
    for (auto s = sized_.begin(); s != sized_.end(); ++s) {
        if (s->uses > 0) continue;
        ++unused;
        if (oldest == sized_.end() || s->released < oldest->released) oldest = s;
    }
    // A call makes at most one more size unused, so dropping one is enough to return to the limit.
    // With stamps 1 to 5 unused, the count of 5 exceeds 4 and stamp 1 goes.
    if (unused > kKeptUnusedSizes) {
        TileAtlas::Shared().Release(oldest->entry);
        *oldest = sized_.back();
        // The last record was copied over the dropped one, which avoids shifting the rest; the
        // order of `sized_` carries no meaning.
        sized_.pop_back();
    }
}

TilePtr Tile::FromAsset(const std::string& path, float alpha) {
    return FromPicture(LoadAssetPicture(path), path, alpha);
}

namespace {

// The bytes of the asset file at `path` (relative, inside the asset folder); `kind` names the
// file in messages ("picture file", "tile file").
std::string ReadAssetFile(const std::string& path, std::string_view kind) {
    const std::filesystem::path relative(path);
    if (path.empty()) throw InvalidDataError(fmt::format("a {0} needs a path", kind));
    // On Windows a path such as "C:x" or "\x" is not absolute, yet joining it to the asset folder
    // could discard that folder. The root checks refuse these forms as well.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        throw InvalidDataError(
            fmt::format("{0} '{1}': the path must be relative to the asset folder", kind, path));
    }
    if (!IsRelativeInside(path)) {
        throw InvalidDataError(
            fmt::format("{0} '{1}': the path must stay inside the asset folder", kind, path));
    }
    const SceneHost* host = SceneHost::Current();
    const std::string full =
        host ? (std::filesystem::path(host->AssetsDir()) / relative).string() : relative.string();
    // Read failures become InvalidDataError, the type both readers below catch and pass on with
    // the scene's context.
    try {
        return CurrentFileSystem().ReadAsset(full);
    } catch (const IOError&) {
        throw InvalidDataError(fmt::format("{0} '{1}' cannot be read", kind, path));
    }
}

// Reads the tile object `json` (no "file" key) into `out`.
void ReadTileObject(TilePtr& out, const nlohmann::json& json, FieldReader& reader);

// A tile defined in an asset file of its own: {"file": "Tiles/Steel.json"}, the file holding a
// tile object. Problems inside the file are named with the file.
void ReadTileFile(TilePtr& out, const nlohmann::json& json, FieldReader& reader) {
    // The caller has already found "file", so a size of 1 proves it is the only key.
    if (json.size() != 1) reader.Fail("a tile with a \"file\" has no other keys");
    std::string path;
    FieldCodec<std::string>::Read(path, FieldValue{json["file"]}, reader);
    try {
        const std::string text = ReadAssetFile(path, "tile file");
        // With exceptions turned off, malformed text yields a discarded value, which has to be
        // tested before the value is used as an object.
        const nlohmann::json tile = nlohmann::json::parse(text, nullptr, false);
        FieldReader inFile(
            {fmt::format("tile file '{0}'", path), "", "", ""},
            [](std::string_view) { return nullptr; }, nullptr);
        if (tile.is_discarded()) inFile.Fail("not valid JSON");
        if (!tile.is_object()) inFile.Fail("a tile file holds one tile object");
        // ReadTileObject's key check accepts "file", so this test is what stops one tile file from
        // leading to another, or back to itself.
        if (tile.contains("file")) inFile.Fail("a tile file names no other file");
        ReadTileObject(out, tile, inFile);
    } catch (const InvalidDataError& e) {
        reader.Fail(e.what());
    }
}

}  // namespace

Image LoadAssetPicture(const std::string& path) {
    return CurrentImageCodec().Decode(ReadAssetFile(path, "picture file"), path);
}

// Tests for "file" before anything else, so an object with that key never goes straight to
// ReadTileObject. Values that are neither null nor an object go there too and are refused with a
// message showing the expected forms.
void FieldCodec<TilePtr>::Read(TilePtr& out, const FieldValue& value, FieldReader& reader) {
    const nlohmann::json& json = value.json;
    if (json.is_null()) {
        out = nullptr;
        return;
    }
    if (json.is_object() && json.contains("file")) {
        ReadTileFile(out, json, reader);
        return;
    }
    ReadTileObject(out, json, reader);
}

namespace {

void ReadTileObject(TilePtr& out, const nlohmann::json& json, FieldReader& reader) {
    if (!json.is_object()) {
        reader.Fail(fmt::format(
            "a tile is an object such as {{\"color\": [r, g, b, a], \"edge\": \"bevel\"}} or "
            "{{\"image\": \"Tiles/x.png\"}}, not {0}",
            detail::KindOf(json)));
    }
    detail::CheckKeys(json, {"color", "edge", "alpha", "image", "file"}, reader);
    const bool hasColor = json.contains("color");
    const bool hasImage = json.contains("image");
    // Equal flags mean both keys or neither. The rest of the function relies on Fail not
    // returning, since it then indexes a const object by a key that must exist.
    if (hasColor == hasImage) {
        reader.Fail(hasColor ? "a tile has a \"color\" or an \"image\", not both"
                             : "a tile needs a \"color\" or an \"image\"");
    }
    float alpha = 1;
    if (json.contains("alpha")) {
        FieldCodec<float>::Read(alpha, FieldValue{json["alpha"]}, reader);
        // Written as a negated range test so that NaN, for which every comparison is false, is
        // refused too.
        if (!(alpha >= 0 && alpha <= 1)) reader.Fail("a tile's \"alpha\" is within 0 and 1");
    }
    if (hasImage) {
        if (json.contains("edge")) reader.Fail("\"edge\" belongs to a block with a \"color\"");
        std::string path;
        FieldCodec<std::string>::Read(path, FieldValue{json["image"]}, reader);
        // FromAsset also adds the picture to the atlas, so a full atlas arrives here as
        // InvalidOperationError as well.
        try {
            out = Tile::FromAsset(path, alpha);
        } catch (const InvalidDataError& e) {  // the file, its bytes or its size
            reader.Fail(e.what());
        } catch (const InvalidOperationError& e) {
            reader.Fail(e.what());  // no image codec installed
        }
        return;
    }
    Color color;
    FieldCodec<Color>::Read(color, FieldValue{json["color"]}, reader);
    TileEdge edge = TileEdge::Bevel;
    if (json.contains("edge")) {
        std::string name;
        FieldCodec<std::string>::Read(name, FieldValue{json["edge"]}, reader);
        if (name == "bevel") {
            edge = TileEdge::Bevel;
        } else if (name == "flat") {
            edge = TileEdge::Flat;
        } else {
            reader.Fail(fmt::format("unknown edge style '{0}' (known: bevel, flat)", name));
        }
    }
    out = Tile::Block(color, edge, alpha);
}

}  // namespace

}  // namespace Host
