// Figures of the interface: pointer event dispatch over a canvas of 100 buttons (the peer is the
// least work an event needs: one rectangle test per element, over a plain array of rectangles),
// and a frame of a canvas of 25 pictures and 25 texts at 1080 x 1920 on the software renderer,
// through the whole engine, against a bare SDL program (no Host) drawing the same pictures at the
// same places (median and 99th percentile of the frame times).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "FrameTimes.h"
#include "Host/Graphics/SpriteRenderer.h"
#include "Host/Graphics/TextRasterizer.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/VirtualLoop.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/EventSystem.h"
#include "Host/Ui/Selectable.h"
#include "Host/Ui/Text.h"

namespace {

constexpr int kSide = 10;  // 10 x 10 buttons of 100 x 100 on a 1000 x 1000 canvas

struct Program {
    Host::Testing::VirtualLoop loop;
    Host::SceneHost host{loop, {BLOCKFALL_BENCH_SCENES_DIR, {1000, 1000}}};
    Host::Ui::EventSystem events{loop, host};
    int clicks = 0;

    Program() {
        auto canvas = host.CreateObject("Canvas");
        canvas->AddComponent<Host::Ui::Canvas>();
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                auto object = host.CreateObject("Button");
                object->SetParent(canvas);
                auto rect = object->AddComponent<Host::Ui::RectTransform>();
                rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
                rect->anchoredPosition = {x * 100.0f, y * 100.0f};
                rect->sizeDelta = {96, 96};
                object->AddComponent<Host::Ui::Image>();
                object->AddComponent<Host::Ui::Button>()->AddListener([this] { ++clicks; });
            }
        }
        loop.Step();
    }
};

// One down and one up (a click) per iteration, at a different button each time.
void BM_PointerClickOver100Elements(benchmark::State& state) {
    Program program;
    int i = 0;
    for (auto _ : state) {
        const Host::Vector2 at{static_cast<float>(i % kSide) * 100 + 50,
                               static_cast<float>(i / kSide % kSide) * 100 + 50};
        program.events.QueuePointer(
            {Host::Ui::PointerInput::Kind::Down, 0, Host::Ui::PointerButton::Left, at});
        program.events.QueuePointer(
            {Host::Ui::PointerInput::Kind::Up, 0, Host::Ui::PointerButton::Left, at});
        program.events.Dispatch();
        ++i;
    }
    if (program.clicks != static_cast<int>(state.iterations())) state.SkipWithError("lost clicks");
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PointerClickOver100Elements);

// Peer: per event, the rectangle test of every element and the pick of the last one hit.
void BM_PeerRectangleScanOver100Elements(benchmark::State& state) {
    struct Rect {
        float x, y, w, h;
    };
    std::vector<Rect> rects;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) rects.push_back({x * 100.0f, y * 100.0f, 96, 96});
    }
    int i = 0;
    int hits = 0;
    for (auto _ : state) {
        for (int event = 0; event < 2; ++event) {
            const float px = static_cast<float>(i % kSide) * 100 + 50;
            const float py = static_cast<float>(i / kSide % kSide) * 100 + 50;
            int hit = -1;
            for (int r = static_cast<int>(rects.size()); r-- > 0;) {
                const Rect& q = rects[static_cast<std::size_t>(r)];
                if (px >= q.x && py >= q.y && px < q.x + q.w && py < q.y + q.h) {
                    hit = r;
                    break;
                }
            }
            hits += hit;
            benchmark::DoNotOptimize(hits);
        }
        ++i;
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PeerRectangleScanOver100Elements);

constexpr Host::Vector2Int kScreen{1080, 1920};
constexpr int kFrames = 300;

// Element i of the 5 x 10 grid: a 200 x 180 cell from the top left; even ones are pictures, odd
// ones texts.
Host::Ui::UiRect CellOf(int i) {
    const float x = 16 + static_cast<float>(i % 5) * 212;
    const float top = 1920 - 20 - static_cast<float>(i / 5) * 188;
    return {x, top - 180, 200, 180};
}
std::string TextOf(int i) {
    return "按钮 " + std::to_string(i) + " Play";
}

// A 64 x 64 picture with an opaque disk and transparent corners.
Host::Image Disk() {
    Host::Image picture({64, 64});
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32;
            const int dy = y - 32;
            if (dx * dx + dy * dy < 30 * 30) picture.At(x, y) = {40, 160, 220, 255};
        }
    }
    return picture;
}

void BM_CanvasOf50Frame(benchmark::State& state) {
    Host::Testing::HeadlessScene program(BLOCKFALL_BENCH_SCENES_DIR, kScreen);
    auto root = program.host.CreateObject("Canvas");
    root->AddComponent<Host::Ui::Canvas>();
    auto picture = std::make_shared<Host::SpritePicture>(Disk(), "disk");
    for (int i = 0; i < 50; ++i) {
        auto object = program.host.CreateObject("Element");
        object->SetParent(root);
        auto rect = object->AddComponent<Host::Ui::RectTransform>();
        const Host::Ui::UiRect r = CellOf(i);
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = {r.x, r.y};
        rect->sizeDelta = {r.width, r.height};
        if (i % 2 == 0) {
            object->AddComponent<Host::Ui::Image>()->sprite = picture;
        } else {
            auto text = object->AddComponent<Host::Ui::Text>();
            text->text = TextOf(i);
            text->fontSize = 40;
            text->alignment = Host::TextAlignment::Center;
            text->verticalAlignment = Host::TextVerticalAlignment::Middle;
        }
    }
    program.Step(3);
    bench::TimeFrames(state, kFrames, [&] { program.Step(); });
}
BENCHMARK(BM_CanvasOf50Frame)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PeerBareSdlCanvasOf50Frame(benchmark::State& state) {
    const Host::Image disk = Disk();
    std::vector<Host::Image> texts;
    {
        Host::Testing::HeadlessScene setup(BLOCKFALL_BENCH_SCENES_DIR, {8, 8});  // its rasteriser
        Host::TextStyle style;
        style.pixelSize = 40;
        style.alignment = Host::TextAlignment::Center;
        style.verticalAlignment = Host::TextVerticalAlignment::Middle;
        style.wrapWidth = 200;
        for (int i = 1; i < 50; i += 2) {
            texts.push_back(Host::CurrentTextRasterizer().Render(TextOf(i), style, {200, 180}));
        }
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kScreen.x, kScreen.y, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    auto upload = [&](const Host::Image& image) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, image.size.x, image.size.y);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);  // as the engine uploads pictures
        SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.size.x * 4);
        return t;
    };
    SDL_Texture* diskTexture = upload(disk);
    std::vector<SDL_Texture*> textTextures;
    for (const auto& t : texts) textTextures.push_back(upload(t));
    std::vector<SDL_FRect> places;
    for (int i = 0; i < 50; ++i) {
        const Host::Ui::UiRect r = CellOf(i);
        places.push_back({r.x, 1920 - r.y - r.height, r.width, r.height});
    }
    bench::TimeFrames(state, kFrames, [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < 50; ++i) {
            SDL_Texture* t =
                i % 2 == 0 ? diskTexture : textTextures[static_cast<std::size_t>(i / 2)];
            SDL_RenderCopyF(renderer, t, nullptr, &places[static_cast<std::size_t>(i)]);
        }
        SDL_RenderPresent(renderer);
    });
    for (SDL_Texture* t : textTextures) SDL_DestroyTexture(t);
    SDL_DestroyTexture(diskTexture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_PeerBareSdlCanvasOf50Frame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
