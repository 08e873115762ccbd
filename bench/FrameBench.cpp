// One whole frame of the engine at 1080 x 1920 on the software renderer: two tile layers of 100
// cells each (eight kinds of blocks), one above the other, every cell on screen, and ten texts,
// through the loop, the scene host, the draw pass and the headless backend, against a bare SDL
// program (no Host) that draws the same pictures at the same places with the same renderer: the
// blocks made at the cells' size and packed into one texture, each layer one SDL_RenderGeometry
// call, each text one SDL_RenderCopyF. Both report the median and the 99th percentile of their
// frame times; the ratio of the two is the engine's overhead. A second peer draws the same cells
// from 64-pixel blocks stretched onto the cells, the way tiles were drawn before they were made
// at their drawn size.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "FrameTimes.h"
#include "Host/Graphics/Camera.h"
#include "Host/Graphics/TextRasterizer.h"
#include "Host/Graphics/TextRenderer.h"
#include "Host/Graphics/Tile.h"
#include "Host/Graphics/Tilemap.h"
#include "Host/Testing/HeadlessScene.h"

namespace {

constexpr Host::Vector2Int kScreen{1080, 1920};
constexpr int kFrames = 400;
constexpr float kOrthographicSize = 10;
constexpr float kTextSize = 0.6f;  // world units

const Host::Color kColours[8] = {{0.9f, 0.2f, 0.25f, 1},  {0.2f, 0.6f, 0.95f, 1},
                                 {0.95f, 0.8f, 0.2f, 1},  {0.3f, 0.85f, 0.4f, 1},
                                 {0.7f, 0.35f, 0.9f, 1},  {0.95f, 0.55f, 0.15f, 1},
                                 {0.2f, 0.85f, 0.85f, 1}, {0.6f, 0.6f, 0.65f, 1}};

// Layer `layer`'s cell `i`: a 10 x 10 block, the second layer above the first; together they
// fill 10 x 20 units around the camera, which sees 11.25 x 20.
Host::Vector3Int CellOf(int layer, int i) {
    return {i % 10 - 5, i / 10 + layer * 10 - 10, 0};
}
int KindOf(int layer, int i) {
    return (i + layer * 4) % 4 + layer * 4;
}
std::string TextOf(int i) {
    return i % 2 == 0 ? "得分 " + std::to_string(1000 * i + 123) : "Level " + std::to_string(i);
}
Host::Vector2 TextPlace(int i) {
    return {i % 2 == 0 ? -2.5f : 2.5f, 8.0f - 1.5f * static_cast<float>(i / 2)};
}

// Whether every cell of both layers lies wholly on the screen.
bool AllCellsOnScreen() {
    const Host::CameraView view{{0, 0}, kOrthographicSize, kScreen};
    for (int layer = 0; layer < 2; ++layer) {
        for (int i = 0; i < 100; ++i) {
            const Host::Vector3Int c = CellOf(layer, i);
            const Host::RectF r =
                view.WorldRectToPixels({static_cast<float>(c.x), static_cast<float>(c.y)}, {1, 1});
            if (r.x < 0 || r.y < 0 || r.x + r.width > static_cast<float>(kScreen.x) ||
                r.y + r.height > static_cast<float>(kScreen.y)) {
                return false;
            }
        }
    }
    return true;
}

void BM_HostFrame(benchmark::State& state) {
    if (!AllCellsOnScreen()) {
        state.SkipWithError("a cell lies outside the view");
        return;
    }
    Host::Testing::HeadlessScene program(BLOCKFALL_BENCH_SCENES_DIR, kScreen);
    auto camera = program.host.CreateObject("Camera");
    camera->SetLocalPosition({0, 0, -10});
    camera->AddComponent<Host::Camera>()->SetOrthographicSize(kOrthographicSize);
    std::vector<Host::TilePtr> tiles;
    for (const auto& c : kColours) tiles.push_back(Host::Tile::Block(c));
    for (int layer = 0; layer < 2; ++layer) {
        auto map = program.host.CreateObject("Layer")->AddComponent<Host::Tilemap>();
        map->sortingOrder = layer;
        for (int i = 0; i < 100; ++i) map->SetTile(CellOf(layer, i), tiles[KindOf(layer, i)]);
    }
    for (int i = 0; i < 10; ++i) {
        auto object = program.host.CreateObject("Text");
        const Host::Vector2 at = TextPlace(i);
        object->SetLocalPosition({at.x, at.y, 0});
        auto text = object->AddComponent<Host::TextRenderer>();
        text->text = TextOf(i);
        text->fontSize = kTextSize;
        text->sortingOrder = 5;
    }
    program.Step(3);
    bench::TimeFrames(state, kFrames, [&] { program.Step(); });
}
BENCHMARK(BM_HostFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// The bare SDL frame; `side` is the blocks' picture size in pixels: the cells' own (the pictures
// the engine draws) or the 64 pixels stretched onto them of before.
void PeerFrame(benchmark::State& state, int side) {
    if (!AllCellsOnScreen()) {
        state.SkipWithError("a cell lies outside the view");
        return;
    }
    // The pictures, made once as the engine makes them: blocks and rasterised texts.
    std::vector<Host::Image> blocks;
    for (const auto& c : kColours)
        blocks.push_back(Host::MakeBlockPicture(c, Host::TileEdge::Bevel, 1, side));
    std::vector<Host::Image> texts;
    Host::CameraView view{{0, 0}, kOrthographicSize, kScreen};
    {
        Host::Testing::HeadlessScene setup(BLOCKFALL_BENCH_SCENES_DIR, {8, 8});  // its rasteriser
        Host::TextStyle style;
        style.pixelSize = static_cast<int>(std::lround(kTextSize * view.PixelsPerUnit()));
        style.alignment = Host::TextAlignment::Center;
        style.verticalAlignment = Host::TextVerticalAlignment::Middle;
        for (int i = 0; i < 10; ++i)
            texts.push_back(Host::CurrentTextRasterizer().Render(TextOf(i), style));
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kScreen.x, kScreen.y, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The blocks side by side in one texture.
    SDL_Texture* atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, side * 8, side);
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(atlas, SDL_ScaleModeNearest);
    for (int k = 0; k < 8; ++k) {
        const SDL_Rect at{k * side, 0, side, side};
        SDL_UpdateTexture(atlas, &at, blocks[k].pixels.data(), side * 4);
    }
    std::vector<SDL_Vertex> vertices[2];
    std::vector<int> indices[2];
    for (int layer = 0; layer < 2; ++layer) {
        for (int i = 0; i < 100; ++i) {
            const Host::Vector3Int c = CellOf(layer, i);
            const Host::RectF r =
                view.WorldRectToPixels({static_cast<float>(c.x), static_cast<float>(c.y)}, {1, 1});
            const float u0 = static_cast<float>(KindOf(layer, i)) / 8;
            const float u1 = u0 + 1.0f / 8;
            const int base = static_cast<int>(vertices[layer].size());
            const SDL_Color white{255, 255, 255, 255};
            vertices[layer].push_back({{r.x, r.y}, white, {u0, 0}});
            vertices[layer].push_back({{r.x + r.width, r.y}, white, {u1, 0}});
            vertices[layer].push_back({{r.x + r.width, r.y + r.height}, white, {u1, 1}});
            vertices[layer].push_back({{r.x, r.y + r.height}, white, {u0, 1}});
            for (int k : {0, 1, 2, 0, 2, 3}) indices[layer].push_back(base + k);
        }
    }
    std::vector<SDL_Texture*> textTextures;
    std::vector<SDL_FRect> textPlaces;
    for (int i = 0; i < 10; ++i) {
        const Host::Image& t = texts[static_cast<std::size_t>(i)];
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                 SDL_TEXTUREACCESS_STATIC, t.size.x, t.size.y);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(texture, nullptr, t.pixels.data(), t.size.x * 4);
        textTextures.push_back(texture);
        const Host::Vector2 p = view.WorldToPixel(TextPlace(i));
        textPlaces.push_back({std::round(p.x - static_cast<float>(t.size.x) / 2),
                              std::round(p.y - static_cast<float>(t.size.y) / 2),
                              static_cast<float>(t.size.x), static_cast<float>(t.size.y)});
    }
    bench::TimeFrames(state, kFrames, [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int layer = 0; layer < 2; ++layer) {
            SDL_RenderGeometry(renderer, atlas, vertices[layer].data(),
                               static_cast<int>(vertices[layer].size()), indices[layer].data(),
                               static_cast<int>(indices[layer].size()));
        }
        for (int i = 0; i < 10; ++i)
            SDL_RenderCopyF(renderer, textTextures[static_cast<std::size_t>(i)], nullptr,
                            &textPlaces[static_cast<std::size_t>(i)]);
        SDL_RenderPresent(renderer);
    });
    for (SDL_Texture* t : textTextures) SDL_DestroyTexture(t);
    SDL_DestroyTexture(atlas);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
void BM_PeerBareSdlFrame(benchmark::State& state) {
    const Host::CameraView view{{0, 0}, kOrthographicSize, kScreen};
    PeerFrame(state, static_cast<int>(std::lround(view.PixelsPerUnit())));
}
BENCHMARK(BM_PeerBareSdlFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PeerBareSdlFrameStretched(benchmark::State& state) {
    PeerFrame(state, Host::Tile::kBlockPixels);
}
BENCHMARK(BM_PeerBareSdlFrameStretched)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
