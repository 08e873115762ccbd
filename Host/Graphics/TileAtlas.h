#pragma once
// Host::TileAtlas: the one picture that holds every tile's picture, so that a tile layer draws
// all its cells with one texture and one DrawGeometry call.
//
// Entries are placed on shelves, each surrounded by a one-pixel border that repeats its edge
// pixels, so that sampling at a cell's edge never reaches a neighbour. The atlas is drawn with
// nearest filtering: tiles keep their pixels' colours exactly, however large a cell is. A picture
// equal to one already placed shares that entry (counted); an entry's place is given back when its
// last user releases it, and reused when the atlas is packed again. When a picture does not fit,
// the live entries are packed afresh, into an atlas twice as large where they still do not fit:
// that moves entries, which Layout() announces, so that drawers holding texture coordinates fetch
// them again.
//
// The texture follows the picture per renderer (like TextureCache): uploaded to a renderer it has
// not seen, replaced when the size changed, updated when pixels changed. The shared atlas lives
// for the whole process and is never destroyed, so tiles held by static data can release their
// entries at any time. Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Host/Graphics/Renderer.h"

namespace Host {

class TileAtlas {
public:
    // Edge length of a new atlas, and the largest it grows to, in pixels.
    static constexpr int kInitialSize = 256;
    static constexpr int kMaxSize = 8192;
    // Pixels around each entry, repeating its edge.
    static constexpr int kBorder = 1;
    // The largest picture side an entry holds.
    static constexpr int kMaxPictureSize = kMaxSize - 2 * kBorder;

    TileAtlas() = default;
    TileAtlas(const TileAtlas&) = delete;
    TileAtlas& operator=(const TileAtlas&) = delete;

    // The atlas of the process's tiles.
    static TileAtlas& Shared();

    // Places `picture` and returns its entry; an equal picture already placed is shared.
    // ArgumentOutOfRangeError for an empty picture or one larger than the largest atlas.
    int Add(const Image& picture);
    // Gives up one use of `entry`; its place is free once no use is left.
    void Release(int entry);

    // The entry's picture (without its border) in 0..1 of the atlas.
    RectF Uv(int entry) const;
    // The entry's picture (without its border) in atlas pixels.
    RectInt PixelRect(int entry) const;
    // Changes whenever entries move or the atlas changes size: texture coordinates taken before
    // are stale.
    std::uint64_t Layout() const noexcept { return layout_; }
    Vector2Int Size() const noexcept { return image_.size; }
    // Entries in use.
    int LiveEntries() const noexcept { return live_; }
    const Image& Picture() const noexcept { return image_; }

    // The atlas on `renderer`, uploaded or brought up to date first; null while it is empty.
    const Texture* Get(Renderer& renderer);

private:
    struct Entry {
        Image picture;
        std::uint64_t hash = 0;
        int uses = 0;
        RectInt rect;  // the picture's place, border excluded
    };
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };

    bool Place(Entry& entry);
    void Blit(const Entry& entry);
    void Repack(int size);

    Image image_;
    std::vector<Entry> entries_;
    std::vector<int> freeIds_;
    std::unordered_multimap<std::uint64_t, int> byHash_;
    std::vector<Shelf> shelves_;
    int live_ = 0;
    std::uint64_t layout_ = 1;
    std::uint64_t pixels_ = 1;  // counts changes of the atlas picture
    std::shared_ptr<Texture> texture_;
    std::uint64_t uploaded_ = 0;
};

}  // namespace Host
