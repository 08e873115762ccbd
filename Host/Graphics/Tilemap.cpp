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
    static std::vector<int> indices;
    const std::size_t needed = quads * 6;
    if (indices.size() < needed) {
        const std::size_t have = indices.size() / 6;
        indices.reserve(needed);
        for (std::size_t q = have; q < quads; ++q) {
            const int v = static_cast<int>(q * 4);
            for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(v + i);
        }
    }
    return {indices.data(), needed};
}

}  // namespace

namespace detail {

void TileCells::Set(Vector3Int cell, TilePtr tile) {
    const auto it = index_.find(cell);
    if (!tile) {
        if (it == index_.end()) return;
        const std::size_t i = it->second;
        const std::size_t last = quads_.size() - 1;
        index_.erase(it);
        if (i != last) {
            quads_[i] = std::move(quads_[last]);
            index_[quads_[i].cell] = i;
            if (cached_) std::copy_n(vertices_.begin() + 4 * last, 4, vertices_.begin() + 4 * i);
        }
        quads_.pop_back();
        if (cached_) vertices_.resize(4 * quads_.size());
        return;
    }
    std::size_t i;
    if (it != index_.end()) {
        i = it->second;
        quads_[i].tile = std::move(tile);
    } else {
        i = quads_.size();
        quads_.push_back({cell, std::move(tile)});
        index_.emplace(cell, i);
        if (cached_) vertices_.resize(4 * quads_.size());
    }
    if (cached_) WriteQuad(i);
}

const TilePtr* TileCells::Find(Vector3Int cell) const {
    const auto it = index_.find(cell);
    return it == index_.end() ? nullptr : &quads_[it->second].tile;
}

void TileCells::Clear() {
    quads_.clear();
    index_.clear();
    vertices_.clear();
}

void TileCells::WriteQuad(std::size_t index) {
    const Quad& q = quads_[index];
    const Placement& p = placement_;
    // Neighbouring cells compute their shared edge from the same boundary number, so the edges
    // meet exactly and no seam shows.
    const float x0 = p.origin.x + static_cast<float>(q.cell.x) * p.step;
    const float x1 = p.origin.x + static_cast<float>(q.cell.x + 1) * p.step;
    const float yTop = p.origin.y - static_cast<float>(q.cell.y + 1) * p.step;
    const float yBottom = p.origin.y - static_cast<float>(q.cell.y) * p.step;
    const RectF uv = TileAtlas::Shared().Uv(q.tile->AtlasEntry());
    const float u1 = uv.x + uv.width;
    const float v1 = uv.y + uv.height;
    Vertex* v = &vertices_[4 * index];
    v[0] = {{x0, yTop}, p.tint, {uv.x, uv.y}};
    v[1] = {{x1, yTop}, p.tint, {u1, uv.y}};
    v[2] = {{x1, yBottom}, p.tint, {u1, v1}};
    v[3] = {{x0, yBottom}, p.tint, {uv.x, v1}};
}

std::span<const Vertex> TileCells::Vertices(const Placement& placement) {
    if (!cached_ || !(placement == placement_)) {
        placement_ = placement;
        vertices_.resize(4 * quads_.size());
        for (std::size_t i = 0; i < quads_.size(); ++i) WriteQuad(i);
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
    if (!(cellSize > 0)) return {};
    return {static_cast<std::int32_t>(std::floor((world.x - p.x) / cellSize)),
            static_cast<std::int32_t>(std::floor((world.y - p.y) / cellSize)), 0};
}

void Tilemap::Draw(DrawContext& context) {
    if (cells_.Count() == 0 || !(cellSize > 0)) return;
    TileAtlas& atlas = TileAtlas::Shared();
    const Texture* texture = atlas.Get(context.renderer);
    const Vector3 p = Object().Position();
    const detail::TileCells::Placement placement{context.view.WorldToPixel({p.x, p.y}),
                                                 cellSize * context.view.PixelsPerUnit(),
                                                 ToPixel(color), atlas.Layout()};
    const auto vertices = cells_.Vertices(placement);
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
