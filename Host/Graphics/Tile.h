#pragma once
// Host::Tile: what one cell of a tile layer shows (Host/Graphics/Tilemap.h).
//
// A tile is shared, immutable data (`TilePtr`; "none" is nullptr): either a picture file of the
// asset folder or a generated block (a colour, an edge style and an alpha), built into a picture
// once when the tile is made. Every tile's picture sits in the process's tile atlas
// (Host/Graphics/TileAtlas.h) from its making to its destruction, so that a layer of many kinds
// of tiles draws with one texture. Identical pictures share their place in the atlas.
//
// Drawn pictures at their size: a cell of w x h screen pixels is best drawn from a picture of
// exactly w x h pixels, copied without stretching. AcquireSized gives the atlas entry of the tile
// at a pixel size, made on its first use (a block drawn again at that size, so its rims and
// outline stay sharp; a picture file scaled once, nearest pixel, as the stretched draw samples
// it) and kept while any use of that size is held; ReleaseSized gives a use back. A size whose
// last use went is kept too, unused, since cells come and go (a falling piece leaves its cells
// and takes others every step); of those, a tile keeps the kKeptUnusedSizes released last and
// frees older ones (the sizes of a screen left behind). Sizes beyond kMaxSizedPixels a side are
// not made: such cells stretch the tile's own picture.
//
// Scene data writes a tile as an object:
//   {"color": [r, g, b] or [r, g, b, a], "edge": "bevel" | "flat", "alpha": 0..1}
//       a generated block; "edge" defaults to "bevel", "alpha" (multiplying the colour's) to 1
//   {"image": "Tiles/red.png", "alpha": 0..1}
//       a picture file, relative to the asset folder (SceneHost::AssetsDir())
//   {"file": "Tiles/Steel.json"}
//       a tile defined in an asset file of its own, which holds one of the two objects above
// and null for no tile. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Host/Graphics/Renderer.h"
#include "Host/Math/Math.h"
#include "Host/Scene/SceneFields.h"

namespace Host {

enum class TileEdge {
    // A raised block: a lighter top-left rim, a darker bottom-right one and a dark outline that
    // separates neighbouring cells.
    Bevel,
    // One colour to the edge.
    Flat,
};

// "bevel", "flat".
std::string_view TileEdgeName(TileEdge edge);

class Tile;
using TilePtr = std::shared_ptr<const Tile>;

class Tile {
public:
    // Pixels per side of a generated block's own picture (the one stretched where no picture of
    // the drawn size is made).
    static constexpr int kBlockPixels = 64;
    // The largest side, in pixels, of a picture made at its drawn size.
    static constexpr int kMaxSizedPixels = 256;
    // Sizes without a use that a tile keeps.
    static constexpr std::size_t kKeptUnusedSizes = 4;

    // A generated block of `color` whose alpha is multiplied by `alpha` (clamped to 0..1).
    static TilePtr Block(Color color, TileEdge edge = TileEdge::Bevel, float alpha = 1);
    // A tile showing `picture` (its alpha multiplied by `alpha`); `name` says where it came from.
    // ArgumentOutOfRangeError for an empty picture; InvalidDataError naming `name` and the
    // picture's size for one larger than the atlas holds (TileAtlas::kMaxPictureSize).
    static TilePtr FromPicture(Image picture, std::string name, float alpha = 1);
    // The picture file at `path` under the asset folder, decoded by the installed image codec.
    // InvalidDataError for a path that leaves the folder, a missing file, bytes that are no
    // picture or a picture too large for the atlas.
    static TilePtr FromAsset(const std::string& path, float alpha = 1);

    ~Tile();
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;

    const Image& Picture() const noexcept { return picture_; }
    // The file the picture came from, or a description of a generated block.
    const std::string& Name() const noexcept { return name_; }
    // Where the picture sits in the tile atlas.
    int AtlasEntry() const noexcept { return entry_; }

    // Takes one use of the tile's picture at `size` pixels and returns its atlas entry (making it
    // on the size's first use); nullopt, holding no use, for a size beyond kMaxSizedPixels or one
    // the atlas has no room for. The atlas may be packed again (TileAtlas::Layout).
    std::optional<int> AcquireSized(Vector2Int size) const;
    // Gives back one use taken by AcquireSized.
    void ReleaseSized(Vector2Int size) const;
    // Sizes with a use held now.
    std::size_t SizedCount() const noexcept;
    // Sizes made and kept, used or not.
    std::size_t KeptSizes() const noexcept { return sized_.size(); }
    // Pictures made at a size so far, by every tile of the process.
    static std::uint64_t SizedPicturesMade() noexcept;

private:
    struct BlockStyle {
        Color color;
        TileEdge edge;
        float alpha;
    };
    struct Sized {
        Vector2Int size;
        int entry;
        int uses;
        std::uint64_t released;  // when its last use went (the tile's count of such releases)
    };
    Tile(Image picture, std::string name, std::optional<BlockStyle> block);

    Image picture_;
    std::string name_;
    int entry_;
    std::optional<BlockStyle> block_;
    mutable std::vector<Sized> sized_;
    mutable std::uint64_t releases_ = 0;
};

// The picture of a generated block, `size` pixels square, or `size` pixels wide and high (its
// outline and rims follow the shorter side).
Image MakeBlockPicture(Color color, TileEdge edge, float alpha, int size = Tile::kBlockPixels);
Image MakeBlockPicture(Color color, TileEdge edge, float alpha, Vector2Int size);

// `picture` scaled to `size` pixels, each pixel taken from the nearest one of `picture`.
Image ScaleNearest(const Image& picture, Vector2Int size);

// The picture file at `path` (relative, inside the asset folder of the running scene host, or
// the working folder without one), decoded by the installed image codec. InvalidDataError with
// the reason for a path that is absolute or climbs out with "..", a file that cannot be read, or
// bytes that are not a picture.
Image LoadAssetPicture(const std::string& path);

// Reads a tile written as above; bad data fails through FieldReader::Fail.
template <>
struct FieldCodec<TilePtr> {
    static void Read(TilePtr& out, const FieldValue& value, FieldReader& reader);
    static void Remap(TilePtr&, const RemapTable&) {}
};

}  // namespace Host
