// The tile layer's cells: what changing one cell costs next to recomputing the whole layer, and
// what an unchanged frame costs (its allocations included). The vertex cache is measured on its
// own, without a renderer, so that the device's drawing does not hide it.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Host/Graphics/TileAtlas.h"
#include "Host/Graphics/Tilemap.h"

namespace {

using Host::detail::TileCells;

struct Layer {
    explicit Layer(int cells) {
        for (int i = 0; i < cells; ++i) {
            this->cells.Set({i % 100, i / 100, 0}, kinds[i % 4]);
        }
        placement = {{540, 960}, 96, {255, 255, 255, 255}};
        benchmark::DoNotOptimize(this->cells.Vertices(placement).data());
    }
    Host::TilePtr kinds[4] = {Host::Tile::Block({1, 0, 0, 1}), Host::Tile::Block({0, 1, 0, 1}),
                              Host::Tile::Block({0, 0, 1, 1}, Host::TileEdge::Flat),
                              Host::Tile::Block({1, 1, 0, 1}, Host::TileEdge::Flat, 0.5f)};
    TileCells cells;
    TileCells::Placement placement;
};

// One cell replaced, then the frame's vertices: the cache is patched.
void BM_SetCellThenVertices_Patched(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Layer layer(n);
    int i = 0;
    for (auto _ : state) {
        layer.cells.Set({i % 100, (i % n) / 100, 0}, layer.kinds[(i + 1) % 4]);
        benchmark::DoNotOptimize(layer.cells.Vertices(layer.placement).data());
        ++i;
    }
}
BENCHMARK(BM_SetCellThenVertices_Patched)->Arg(200)->Arg(5000);

// Peer: the same, with the whole layer recomputed every frame (as a layer without a cache does).
void BM_SetCellThenVertices_Rebuilt(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Layer layer(n);
    int i = 0;
    for (auto _ : state) {
        layer.cells.Set({i % 100, (i % n) / 100, 0}, layer.kinds[(i + 1) % 4]);
        layer.placement.tint.r = static_cast<std::uint8_t>(254 + (i & 1));  // a new placement
        benchmark::DoNotOptimize(layer.cells.Vertices(layer.placement).data());
        ++i;
    }
}
BENCHMARK(BM_SetCellThenVertices_Rebuilt)->Arg(200)->Arg(5000);

// A new cell set and cleared again: constant in the layer's size.
void BM_SetAndClearCell(benchmark::State& state) {
    Layer layer(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        const Host::Vector3Int cell{-1 - (i & 63), -1, 0};
        layer.cells.Set(cell, layer.kinds[0]);
        layer.cells.Set(cell, nullptr);
        ++i;
    }
}
BENCHMARK(BM_SetAndClearCell)->Arg(200)->Arg(100000);

// An unchanged frame of 200 cells: no work, no allocation.
void BM_UnchangedFrame(benchmark::State& state) {
    Layer layer(200);
    const long long before = bench::gAllocations.load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(layer.cells.Vertices(layer.placement).data());
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(bench::gAllocations.load() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UnchangedFrame);

}  // namespace

BENCHMARK_MAIN();
