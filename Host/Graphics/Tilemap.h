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
class TileCells {
public:
    TileCells() = default;
    TileCells(const TileCells& other) : quads_(other.quads_), index_(other.index_) {}
    TileCells& operator=(const TileCells& other) {
        if (this != &other) {
            quads_ = other.quads_;
            index_ = other.index_;
            Invalidate();
        }
        return *this;
    }

    void Set(Vector3Int cell, TilePtr tile);
    const TilePtr* Find(Vector3Int cell) const;
    void Clear();
    std::size_t Count() const noexcept { return quads_.size(); }

    // Where the cache's pixels come from: the draw compares it with the last one.
    struct Placement {
        Vector2 origin;  // pixel of the layer's world position
        float step = 0;  // pixels per cell
        Image::Pixel tint;
        std::uint64_t atlasLayout = 0;
        friend bool operator==(const Placement&, const Placement&) = default;
    };
    // The vertices of every cell (four per cell) for `placement`, patched or recomputed.
    std::span<const Vertex> Vertices(const Placement& placement);
    // Recomputations of the whole cache so far (a measure for tests of the patching).
    std::uint64_t Rebuilds() const noexcept { return rebuilds_; }

private:
    struct Quad {
        Vector3Int cell;
        TilePtr tile;
    };
    void Invalidate() noexcept { cached_ = false; }
    void WriteQuad(std::size_t index);

    std::vector<Quad> quads_;
    std::unordered_map<Vector3Int, std::size_t, CellHash> index_;
    std::vector<Vertex> vertices_;
    Placement placement_;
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
};

// Reads preset cells written as in the header comment; a cell named twice fails the load.
template <>
struct FieldCodec<detail::TileCells> {
    static void Read(detail::TileCells& out, const FieldValue& value, FieldReader& reader);
    static void Remap(detail::TileCells&, const RemapTable&) {}
};

}  // namespace Host
