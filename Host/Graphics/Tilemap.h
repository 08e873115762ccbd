#pragma once
// Host::Tilemap: a 2D tile layer ("Host.Tilemap"), a grid of cells that each show a tile.
//
// The layer's object places it: cell (x, y) covers the world rectangle [p.x + x * cellSize,
// p.x + (x + 1) * cellSize) by [p.y + y * cellSize, p.y + (y + 1) * cellSize), p being the
// object's world position (y up). Cells have no bounds: negative ones work. z tells cells apart
// (a separate sheet at the same place), drawn in the order the cells were first set.
//
// Setting, replacing and clearing a cell costs O(1): cells sit in a hash map beside a dense list
// of quads whose pixel vertices are patched in place while the view is unchanged; a change of
// camera, screen, position, cell size, tint or atlas layout recomputes the vertices once in the
// next draw. Every set cell draws with one DrawGeometry call on the shared tile atlas
// (Host/Graphics/TileAtlas.h), without allocating once the layer has been drawn at its size.
//
// Cells land on whole pixels and draw from their tiles' pictures made at their pixel size (see
// detail::TileCells), so nothing is stretched. When the cells' size in pixels changes in two
// draws running (a zoom in progress), the layer stretches the tiles' own pictures meanwhile and
// makes the sized ones again in the first draw at a size that held.
//
// Scene fields: "cellSize" (world units, default 1), "color" (a tint multiplying every tile,
// default white), "cells" (preset cells: [{"cell": [x, y] or [x, y, z], "tile": <tile>}, ...],
// tiles as in Host/Graphics/Tile.h), and the sorting fields of Host/Graphics/Drawable.h.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Host/Graphics/Alpha.h"
#include "Host/Graphics/Drawable.h"
#include "Host/Graphics/Tile.h"

namespace Host {

namespace detail {

struct CellHash {
    std::size_t operator()(Vector3Int c) const noexcept {
        std::uint64_t h = static_cast<std::uint32_t>(c.x);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(c.y);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(c.z);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// The cells of a layer and their drawing cache. A copy copies the cells; its cache starts empty.
//
// Each cell lands on whole pixels: its edges are the layer's cell boundaries rounded to the
// nearest pixel, computed from the same boundary number for both neighbours, so cells meet
// exactly and no seam shows at any size. A cell of w x h pixels draws from its tile's picture
// made at w x h (Tile::AcquireSized), copied unstretched, while the placement asks for that; the
// cache holds one use of that size per cell and gives it back when the cell, its tile or its
// size changes, or the cells go.
class TileCells {
public:
    TileCells() = default;
    TileCells(const TileCells& other);
    TileCells& operator=(const TileCells& other);
    ~TileCells();

    void Set(Vector3Int cell, TilePtr tile);
    const TilePtr* Find(Vector3Int cell) const;
    void Clear();
    std::size_t Count() const noexcept { return quads_.size(); }

    // Where the cache's pixels come from: the draw compares it with the last one.
    struct Placement {
        Vector2 origin;  // pixel of the layer's world position
        float step = 0;  // pixels per cell
        Image::Pixel tint;
        // Cells draw from their tiles' pictures made at the cells' pixel sizes; false stretches
        // the tiles' own pictures (while the size changes from frame to frame).
        bool sized = true;
        friend bool operator==(const Placement&, const Placement&) = default;
    };
    // The vertices of every cell (four per cell) for `placement`, patched or recomputed; their
    // texture coordinates are in the shared tile atlas as it stands after the call.
    std::span<const Vertex> Vertices(const Placement& placement);
    // Recomputations of the whole cache so far (a measure for tests of the patching).
    std::uint64_t Rebuilds() const noexcept { return rebuilds_; }

private:
    struct Quad {
        Vector3Int cell;
        TilePtr tile;
        Vector2Int held;  // the size of the tile's picture this cell holds a use of, or 0 x 0
        int entry = -1;   // the atlas entry it draws from
    };
    void Invalidate() noexcept { cached_ = false; }
    // Writes the corners (whole pixels) and colour of the quad at `index` in the cached
    // placement and returns its size in pixels.
    Vector2Int WritePositions(std::size_t index);
    // Writes the texture coordinates of the quad at `index`.
    void WriteUv(std::size_t index);
    // Takes the picture `quad` draws from at `size` in the cached placement; returns the size
    // whose use it held before (0 x 0 for none), which the caller gives back.
    Vector2Int Hold(Quad& quad, Vector2Int size);
    static void Drop(Quad& quad) noexcept;
    void WriteQuad(std::size_t index);

    std::vector<Quad> quads_;
    std::unordered_map<Vector3Int, std::size_t, CellHash> index_;
    std::vector<Vertex> vertices_;
    std::vector<Vector2Int> previous_;  // sizes given back after a recomputation
    Placement placement_;
    std::uint64_t atlasLayout_ = 0;
    bool cached_ = false;
    std::uint64_t rebuilds_ = 0;
};

}  // namespace detail

class Tilemap : public Drawable, public IHasAlpha {
public:
    // Scene fields.
    float cellSize = 1;
    Color color{1, 1, 1, 1};

    // Shows `tile` at `cell`; nullptr clears the cell.
    void SetTile(Vector3Int cell, TilePtr tile);
    // The tile at `cell`, or nullptr.
    TilePtr GetTile(Vector3Int cell) const;
    bool HasTile(Vector3Int cell) const;
    void ClearAllTiles();
    // Cells that hold a tile.
    std::size_t TileCount() const noexcept { return cells_.Count(); }

    // The world position of `cell`'s lower-left corner.
    Vector3 CellToWorld(Vector3Int cell) const;
    // The cell whose area holds `world` (z 0).
    Vector3Int WorldToCell(Vector3 world) const;

    void Draw(DrawContext& context) override;
    float Alpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    // Whole-layer recomputations of the vertex cache so far.
    std::uint64_t CacheRebuilds() const noexcept { return cells_.Rebuilds(); }

    // Registers Host.Tilemap.
    static void RegisterType();

private:
    detail::TileCells cells_;
    SettledSize<float> step_;  // pixels per cell
};

// Reads preset cells written as in the header comment; a cell named twice fails the load.
template <>
struct FieldCodec<detail::TileCells> {
    static void Read(detail::TileCells& out, const FieldValue& value, FieldReader& reader);
    static void Remap(detail::TileCells&, const RemapTable&) {}
};

}  // namespace Host
