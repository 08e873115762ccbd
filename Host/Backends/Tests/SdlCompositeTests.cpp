// The renderer's own compositor for unscaled, untinted translucent quads on a software target:
// what it draws against what SDL's blending draws of the same calls, on targets of several
// formats, and the draws it leaves to SDL.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "Host/Backends/SdlCommon/SdlRenderer.h"

namespace {

using Host::Backends::SdlRenderer;
using Pixel = Host::Image::Pixel;

constexpr int kWidth = 300;
constexpr int kHeight = 40;

// A software renderer on a surface of its own; `own` lets the renderer reach the surface, so that
// it blends what it can itself.
struct Target {
    Target(Uint32 format, bool own) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
        sdl = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<SdlRenderer>(sdl, format, false);
        if (own) renderer->SetTargetSurface(surface);
    }
    ~Target() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

// A quad as labels draw one: texels [x0, x1) x [y0, y1) of a w x h texture at (px, py), the
// texel coordinates a quarter texel in.
void Quad(Host::Renderer& renderer, const Host::Texture& texture, int x0, int y0, int x1, int y1,
          float px, float py, Pixel tint = {255, 255, 255, 255}, float scale = 1) {
    const float w = static_cast<float>(texture.Size().x);
    const float h = static_cast<float>(texture.Size().y);
    const float u0 = (static_cast<float>(x0) + 0.25f) / w;
    const float v0 = (static_cast<float>(y0) + 0.25f) / h;
    const float u1 = std::min(1.0f, (static_cast<float>(x1) + 0.25f) / w);
    const float v1 = std::min(1.0f, (static_cast<float>(y1) + 0.25f) / h);
    const float dw = static_cast<float>(x1 - x0) * scale;
    const float dh = static_cast<float>(y1 - y0) * scale;
    const Host::Vertex v[4] = {{{px, py}, tint, {u0, v0}},
                               {{px + dw, py}, tint, {u1, v0}},
                               {{px + dw, py + dh}, tint, {u1, v1}},
                               {{px, py + dh}, tint, {u0, v1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    renderer.DrawGeometry(&texture, v, indices);
}

// Below, an opaque picture of many colours; over it, one whose alpha runs through every level
// along x (with gaps of full transparency and runs of full opacity) in colours that change by
// row.
Host::Image Ground() {
    Host::Image image({kWidth, kHeight});
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            image.At(x, y) = {static_cast<std::uint8_t>(x * 7 + y),
                              static_cast<std::uint8_t>(y * 13),
                              static_cast<std::uint8_t>((x ^ y) * 3), 255};
        }
    }
    return image;
}

Host::Image Glyphs() {
    Host::Image image({280, 30});
    for (int y = 0; y < image.size.y; ++y) {
        for (int x = 0; x < image.size.x; ++x) {
            int a = x < 256 ? x : 255;
            if ((x / 20 + y) % 7 == 0) a = 0;  // transparent gaps
            image.At(x, y) = {static_cast<std::uint8_t>(240 - y * 5), static_cast<std::uint8_t>(x),
                              static_cast<std::uint8_t>(y * 8), static_cast<std::uint8_t>(a)};
        }
    }
    return image;
}

struct Draw {
    std::string name;
    int x0, y0, x1, y1;  // texels
    float px, py;        // place
    std::optional<Host::RectInt> clip;
    bool composited;  // drawn by the renderer itself where it can reach the surface
    Pixel tint{255, 255, 255, 255};
    float scale = 1;
};

struct Format {
    Uint32 format;
    bool composites;  // the renderer blends onto it itself
};

class CompositeTest : public ::testing::TestWithParam<Format> {};

TEST_P(CompositeTest, DrawsWhatSdlBlendsWithinOneLevel) {
    const Draw draws[] = {
        {"whole", 0, 0, 280, 30, 5, 4, std::nullopt, true},
        {"a part", 30, 5, 200, 20, 40, 10, std::nullopt, true},
        {"off the left and top", 0, 0, 280, 30, -17, -9, std::nullopt, true},
        {"off the right and bottom", 0, 0, 280, 30, 100, 25, std::nullopt, true},
        {"clipped", 0, 0, 280, 30, 5, 4, Host::RectInt{50, 8, 120, 15}, true},
        {"clipped away", 0, 0, 280, 30, 5, 4, Host::RectInt{0, 38, 10, 2}, true},
        {"tinted", 0, 0, 280, 30, 5, 4, std::nullopt, false, {255, 128, 255, 255}},
        {"scaled", 0, 0, 100, 15, 5, 4, std::nullopt, false, {255, 255, 255, 255}, 2},
    };
    const Uint32 format = GetParam().format;
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.name);
        Target own(format, true);
        Target sdl(format, false);
        for (Target* t : {&own, &sdl}) {
            const auto ground = t->renderer->CreateTexture(Ground(), false);
            const auto glyphs = t->renderer->CreateTexture(Glyphs(), false);
            Quad(*t->renderer, *ground, 0, 0, kWidth, kHeight, 0, 0);
            if (d.clip) t->renderer->SetClip(d.clip);
            Quad(*t->renderer, *glyphs, d.x0, d.y0, d.x1, d.y1, d.px, d.py, d.tint, d.scale);
            t->renderer->SetClip(std::nullopt);
        }
        EXPECT_EQ(own.renderer->CompositedQuads(), d.composited && GetParam().composites ? 1u : 0u);
        EXPECT_EQ(sdl.renderer->CompositedQuads(), 0u);
        const Host::Image mine = Host::Backends::ImageOf(own.surface);
        const Host::Image theirs = Host::Backends::ImageOf(sdl.surface);
        int worst = 0;
        int changed = 0;
        const Host::Image ground = Ground();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Pixel a = mine.At(x, y);
                const Pixel b = theirs.At(x, y);
                for (int c : {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                              std::abs(a.a - b.a)}) {
                    worst = std::max(worst, c);
                }
                if (!(b == ground.At(x, y))) ++changed;
            }
        }
        EXPECT_LE(worst, 1);
        if (d.name != "clipped away") {
            EXPECT_GT(changed, 1000) << "the glyphs show";
        }
    }
}

// A texture that the compositor draws gets its SDL texture only when SDL draws it: before and
// after an update, both ways show the pixels it holds now.
TEST_P(CompositeTest, AnUpdatedTextureShowsItsNewPixelsOnEveryPath) {
    Host::Image other = Glyphs();
    for (Pixel& p : other.pixels) p = {p.b, static_cast<std::uint8_t>(255 - p.g), p.r, p.a};
    const Uint32 format = GetParam().format;
    for (const bool drawnBefore : {false, true}) {
        SCOPED_TRACE(drawnBefore ? "scaled by SDL before the update" : "updated before any draw");
        Target own(format, true);
        Target sdl(format, false);
        for (Target* t : {&own, &sdl}) {
            const auto ground = t->renderer->CreateTexture(Ground(), false);
            const auto glyphs = t->renderer->CreateTexture(Glyphs(), false);
            if (drawnBefore)
                Quad(*t->renderer, *glyphs, 0, 0, 100, 15, 0, 0, {255, 255, 255, 255}, 2);
            t->renderer->UpdateTexture(*glyphs, other);
            Quad(*t->renderer, *ground, 0, 0, kWidth, kHeight, 0, 0);
            Quad(*t->renderer, *glyphs, 0, 0, 60, 15, 0, 4, {255, 255, 255, 255}, 2);
            Quad(*t->renderer, *glyphs, 0, 0, 150, 30, 140, 5);
        }
        EXPECT_EQ(own.renderer->CompositedQuads(), GetParam().composites ? 1u : 0u);
        const Host::Image mine = Host::Backends::ImageOf(own.surface);
        const Host::Image theirs = Host::Backends::ImageOf(sdl.surface);
        int worst = 0;
        for (std::size_t i = 0; i < mine.pixels.size(); ++i) {
            const Pixel a = mine.pixels[i];
            const Pixel b = theirs.pixels[i];
            worst =
                std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
        EXPECT_LE(worst, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, CompositeTest,
                         ::testing::Values(Format{SDL_PIXELFORMAT_XRGB8888, true},
                                           Format{SDL_PIXELFORMAT_ARGB8888, true},
                                           Format{SDL_PIXELFORMAT_RGBA32, false},
                                           Format{SDL_PIXELFORMAT_BGRX8888, false}));

}  // namespace
