/*
 * Keeps a grid of tiles as a dense list of textured quads and draws it in one call. A hash index
 * leads from a cell to its place in the list, and the vertex array runs parallel to it, four
 * vertices per quad. Drawing builds a placement from the view; if that or the atlas layout differs
 * from the cached one, all vertices are recomputed, otherwise edits have already patched their own
 * quads. A quad can hold one use of a picture made at its pixel size, so code that copies, moves
 * or drops quads must keep acquire and release paired.
 */
#include "Host/Graphics/Tilemap.h"

#include <fmt/format.h>

#include <cmath>

#include "Host/Graphics/TileAtlas.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/FieldValue.h"

namespace Host {

namespace {

// Two triangles per quad of four vertices (top left, top right, bottom right, bottom left),
// shared by every layer and grown to the largest one drawn.
std::span<const int> QuadIndices(std::size_t quads) {
    // The returned span points into this vector, so it must be used before a later call with more
    // quads, which can move the storage.
    static std::vector<int> indices;
    const std::size_t needed = quads * 6;
    if (indices.size() < needed) {
        const std::size_t have = indices.size() / 6;
        indices.reserve(needed);
        // Goes on from the quads already present: quad 1 starts at vertex 4 and adds 4, 5, 6, 4,
        // 6, 7.
        for (std::size_t q = have; q < quads; ++q) {
            const int v = static_cast<int>(q * 4);
            for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(v + i);
        }
    }
    return {indices.data(), needed};
}

}  // namespace

namespace detail {

TileCells::TileCells(const TileCells& other) : quads_(other.quads_), index_(other.index_) {
    // A held size stands for a use taken by the other object's quad. Copying it would give that
    // use back twice, so the copy starts with none and acquires its own when drawn.
    for (Quad& q : quads_) {
        q.held = {};
        q.entry = -1;
    }
}

TileCells& TileCells::operator=(const TileCells& other) {
    if (this != &other) {
        // Gives back this object's own uses while the quads that hold them still exist.
        Clear();
        quads_ = other.quads_;
        index_ = other.index_;
        for (Quad& q : quads_) {
            q.held = {};
            q.entry = -1;
        }
        // The old vertices are gone, so the next draw must rebuild instead of patching.
        Invalidate();
    }
    return *this;
}

TileCells::~TileCells() {
    for (Quad& q : quads_) Drop(q);
}

void TileCells::Drop(Quad& quad) noexcept {
    // A positive width marks a use to give back. It belongs to the quad's current tile, so this
    // has to run before that tile is replaced.
    if (quad.held.x > 0) quad.tile->ReleaseSized(quad.held);
    quad.held = {};
    quad.entry = -1;
}

void TileCells::Set(Vector3Int cell, TilePtr tile) {
    const auto it = index_.find(cell);
    if (!tile) {
        if (it == index_.end()) return;
        const std::size_t i = it->second;
        const std::size_t last = quads_.size() - 1;
        index_.erase(it);
        Drop(quads_[i]);
        // The last quad fills the hole, which keeps the list dense without shifting the others.
        // The index entry and the four vertices move along with it.
        if (i != last) {
            quads_[i] = std::move(quads_[last]);
            index_[quads_[i].cell] = i;
            if (cached_) std::copy_n(vertices_.begin() + 4 * last, 4, vertices_.begin() + 4 * i);
        }
        // Plain removal, without Drop: after a move the use recorded in this slot belongs to the
        // quad at i.
        quads_.pop_back();
        if (cached_) vertices_.resize(4 * quads_.size());
        return;
    }
    std::size_t i;
    if (it != index_.end()) {
        i = it->second;
        // Setting the same tile again keeps the held picture and the vertices as they are.
        if (quads_[i].tile == tile) return;
        Drop(quads_[i]);
        quads_[i].tile = std::move(tile);
    } else {
        i = quads_.size();
        quads_.push_back({cell, std::move(tile), {}, -1});
        index_.emplace(cell, i);
        if (cached_) vertices_.resize(4 * quads_.size());
    }
    // Without a valid cache there is no placement to patch for; the next call of Vertices writes
    // this quad with all the others.
    if (cached_) WriteQuad(i);
}

// The pointer leads into the quad list, so it holds only until the next change of the cells.
const TilePtr* TileCells::Find(Vector3Int cell) const {
    const auto it = index_.find(cell);
    return it == index_.end() ? nullptr : &quads_[it->second].tile;
}

void TileCells::Clear() {
    for (Quad& q : quads_) Drop(q);
    quads_.clear();
    index_.clear();
    vertices_.clear();
}

namespace {

// The pixel of cell boundary `n` of a layer whose boundary 0 is at `origin` and whose cells are
// `step` pixels, away from the origin in `direction` (1 or -1): the nearest whole pixel.
float Boundary(float origin, std::int32_t n, float step, float direction) {
    // With origin 100 and step 10.4, boundaries 0, 1 and 2 fall on 100, 110 and 121, so cell 0 is
    // 10 pixels wide and cell 1 is 11.
    return std::round(origin + direction * static_cast<float>(n) * step);
}

}  // namespace

Vector2Int TileCells::WritePositions(std::size_t index) {
    const Vector3Int c = quads_[index].cell;
    const Placement& p = placement_;
    const float x0 = Boundary(p.origin.x, c.x, p.step, 1);
    const float x1 = Boundary(p.origin.x, c.x + 1, p.step, 1);
    // Pixel y grows downwards while cell y grows upwards, so the cell's upper boundary, c.y + 1,
    // gives the smaller pixel y.
    const float yTop = Boundary(p.origin.y, c.y + 1, p.step, -1);
    const float yBottom = Boundary(p.origin.y, c.y, p.step, -1);
    Vertex* v = &vertices_[4 * index];
    v[0].position = {x0, yTop};
    v[1].position = {x1, yTop};
    v[2].position = {x1, yBottom};
    v[3].position = {x0, yBottom};
    for (int k = 0; k < 4; ++k) v[k].color = p.tint;
    return {static_cast<std::int32_t>(x1 - x0), static_cast<std::int32_t>(yBottom - yTop)};
}

void TileCells::WriteUv(std::size_t index) {
    const RectF uv = TileAtlas::Shared().Uv(quads_[index].entry);
    const float u1 = uv.x + uv.width;
    const float v1 = uv.y + uv.height;
    Vertex* v = &vertices_[4 * index];
    v[0].uv = {uv.x, uv.y};
    v[1].uv = {u1, uv.y};
    v[2].uv = {u1, v1};
    v[3].uv = {uv.x, v1};
}

Vector2Int TileCells::Hold(Quad& quad, Vector2Int size) {
    const Vector2Int before = quad.held;
    std::optional<int> sized;
    // A cell that rounds to zero pixels in either direction has no size to make a picture at and
    // uses the tile's own one.
    if (placement_.sized && size.x > 0 && size.y > 0) {
        // A size held already keeps its use; a new one is taken before the old is given back,
        // so that a picture shared with other cells is not made again.
        if (size == before) return {};
        // An empty result falls through to the tile's own picture, with nothing recorded as held.
        sized = quad.tile->AcquireSized(size);
    }
    quad.held = sized ? size : Vector2Int{};
    quad.entry = sized ? *sized : quad.tile->AtlasEntry();
    return before;
}

void TileCells::WriteQuad(std::size_t index) {
    Quad& q = quads_[index];
    // Hold acquires the new picture before the line below gives back the old one.
    const Vector2Int released = Hold(q, WritePositions(index));
    if (released.x > 0) q.tile->ReleaseSized(released);
    if (TileAtlas::Shared().Layout() != atlasLayout_) {
        // Making the picture packed the atlas again: every cell's texture coordinates are stale.
        Invalidate();
        return;
    }
    WriteUv(index);
}

std::span<const Vertex> TileCells::Vertices(const Placement& placement) {
    TileAtlas& atlas = TileAtlas::Shared();
    // A layout change alone is enough to rebuild, because the same atlas entry may then lie
    // elsewhere in the texture.
    if (!cached_ || !(placement == placement_) || atlas.Layout() != atlasLayout_) {
        placement_ = placement;
        // Every cell is placed and takes its picture first (which may pack the atlas again), then
        // gives back the size it held before; the texture coordinates follow in the final layout.
        vertices_.resize(4 * quads_.size());
        previous_.resize(quads_.size());
        for (std::size_t i = 0; i < quads_.size(); ++i) {
            previous_[i] = Hold(quads_[i], WritePositions(i));
        }
        for (std::size_t i = 0; i < quads_.size(); ++i) {
            if (previous_[i].x > 0) quads_[i].tile->ReleaseSized(previous_[i]);
        }
        // Read after all acquiring and releasing is done, so it names the layout that the
        // coordinates below are taken from.
        atlasLayout_ = atlas.Layout();
        for (std::size_t i = 0; i < quads_.size(); ++i) WriteUv(i);
        cached_ = true;
        ++rebuilds_;
    }
    return vertices_;
}

}  // namespace detail

void Tilemap::SetTile(Vector3Int cell, TilePtr tile) {
    cells_.Set(cell, std::move(tile));
}

TilePtr Tilemap::GetTile(Vector3Int cell) const {
    const TilePtr* found = cells_.Find(cell);
    return found ? *found : nullptr;
}

bool Tilemap::HasTile(Vector3Int cell) const {
    return cells_.Find(cell) != nullptr;
}

void Tilemap::ClearAllTiles() {
    cells_.Clear();
}

Vector3 Tilemap::CellToWorld(Vector3Int cell) const {
    const Vector3 p = Object().Position();
    return {p.x + static_cast<float>(cell.x) * cellSize,
            p.y + static_cast<float>(cell.y) * cellSize, p.z};
}

Vector3Int Tilemap::WorldToCell(Vector3 world) const {
    const Vector3 p = Object().Position();
    // A size that is zero, negative or NaN fails this test, which keeps the division below
    // meaningful; the answer is then cell (0, 0, 0).
    if (!(cellSize > 0)) return {};
    // Rounds down, not towards zero: with the object at 0 and cells of 0.5, x = -0.2 gives -0.4
    // and so cell -1.
    return {static_cast<std::int32_t>(std::floor((world.x - p.x) / cellSize)),
            static_cast<std::int32_t>(std::floor((world.y - p.y) / cellSize)), 0};
}

void Tilemap::Draw(DrawContext& context) {
    if (cells_.Count() == 0 || !(cellSize > 0)) return;
    const Vector3 p = Object().Position();
    const float step = cellSize * context.view.PixelsPerUnit();
    const bool sized = step_.Settled(step);
    const detail::TileCells::Placement placement{context.view.WorldToPixel({p.x, p.y}), step,
                                                 ToPixel(color), sized};
    const auto vertices = cells_.Vertices(placement);
    // Fetched after Vertices, which may have added pictures to the atlas or packed it again.
    const Texture* texture = TileAtlas::Shared().Get(context.renderer);
    context.renderer.DrawGeometry(texture, vertices, QuadIndices(cells_.Count()));
}

void Tilemap::RegisterType() {
    auto builder = ComponentRegistry::Instance().Register<Tilemap>("Host.Tilemap");
    RegisterDrawableFields(builder)
        .Field("cellSize", &Tilemap::cellSize)
        .Field("color", &Tilemap::color)
        .Field("cells", &Tilemap::cells_);
}

void FieldCodec<detail::TileCells>::Read(detail::TileCells& out, const FieldValue& value,
                                         FieldReader& reader) {
    // Reading replaces the cells; nothing set earlier survives.
    out.Clear();
    detail::ReadArray(
        value, reader, [](std::size_t) {},
        [&](std::size_t, const FieldValue& element) {
            const nlohmann::json& entry = element.json;
            if (!entry.is_object()) {
                reader.Fail("a preset cell is {\"cell\": [x, y], \"tile\": {...}}, not " +
                            detail::KindOf(entry));
            }
            detail::CheckKeys(entry, {"cell", "tile"}, reader);
            // Both keys are checked before use, since indexing a const JSON object needs the key
            // to exist.
            if (!entry.contains("cell")) reader.Fail("a preset cell needs \"cell\": [x, y]");
            if (!entry.contains("tile")) reader.Fail("a preset cell needs a \"tile\"");
            Vector3Int cell;
            const nlohmann::json& at = entry["cell"];
            if (at.is_array() && at.size() == 2) {
                Vector2Int flat;
                FieldCodec<Vector2Int>::Read(flat, FieldValue{at}, reader);
                cell = {flat.x, flat.y, 0};
            } else {
                FieldCodec<Vector3Int>::Read(cell, FieldValue{at}, reader);
            }
            // Set would quietly replace the earlier tile, so a duplicate has to be caught before
            // it.
            if (out.Find(cell)) {
                reader.Fail(
                    fmt::format("cell ({0}, {1}, {2}) is set twice", cell.x, cell.y, cell.z));
            }
            TilePtr tile;
            FieldCodec<TilePtr>::Read(tile, FieldValue{entry["tile"]}, reader);
            out.Set(cell, std::move(tile));
        });
}

}  // namespace Host
