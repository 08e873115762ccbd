// Cost of the on-screen log in a frame: one whole headless frame at 1080 x 1920 (loop, update,
// drawing, present) with a full, unchanged on-screen log of 10,000 characters, against the same
// frame with no console. In both, the score text moves every frame, so that every frame is drawn
// (a frame equal to the one shown is not drawn at all). The difference is what the console costs
// a drawn frame; the target is 1 ms at most. The "renders" counter shows that the label is not
// rasterised again, "allocations" the C++ heap allocations per frame.
//
// Peer, in the same run: a bare SDL program (no Host) with the same software renderer on a surface
// of the same size, clearing and presenting a frame, with and without one copy of the console's
// picture (the same pixels, rasterised once) at the label's place. Its difference is what SDL's
// software blending of that many pixels costs by itself.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "AllocationCounter.h"
#include "Commons/Runtime/LogGui.h"
#include "Host/Graphics/Camera.h"
#include "Host/Graphics/Gui.h"
#include "Host/Graphics/TextRasterizer.h"
#include "Host/Graphics/TextRenderer.h"
#include "Host/Log/HostLog.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/TempFolder.h"
#include "SilentLog.h"

namespace {

constexpr Host::Vector2Int kScreen{1080, 1920};

using bench::SilentLog;

// The game's frame stands in as a camera over a few texts; the console scene adds the log.
class Scenes {
public:
    Scenes() {
        Host::RegisterCameraType();
        Host::RegisterTextTypes();
        Brenn::Commons::RegisterLogGuiType();
        std::filesystem::create_directories(folder / "Scenes");
        Write("Scenes/scenes.json", R"({"scenes": ["Plain", "Console"]})");
        const std::string world = R"(
            {"name": "Camera", "components": [{"type": "Host.Camera"}]},
            {"name": "Score", "position": [0, 3, 0], "components": [{"type": "Host.Text",
             "fields": {"text": "Score 12345", "fontSize": 0.6}}]},
            {"name": "Hint", "position": [0, -3, 0], "components": [{"type": "Host.Text",
             "fields": {"text": "点击了链接", "fontSize": 0.4}}]})";
        Write("Scenes/Plain.json", R"({"objects": [)" + world + "]}");
        Write("Scenes/Console.json", R"({"objects": [)" + world + R"(,
            {"name": "Console", "components": [{"type": "Brenn.Commons.LogGui"}]}]})");
    }
    std::string Dir() const { return folder / "Scenes"; }

private:
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
    }
    Host::Testing::TempFolder folder{"blockfall-bench"};
};

void RunFrames(benchmark::State& state, bool console) {
    SilentLog silence;
    Scenes scenes;
    Host::Testing::HeadlessScene scene(scenes.Dir(), kScreen);
    scene.host.LoadSceneNow(console ? "Console" : "Plain");
    scene.Step();
    if (console) {
        // Lines as the game writes them, until the console holds its 10,000 characters.
        for (int i = 0; i < 200; ++i) {
            Host::HostLog::Info("[Brenn.Scenes.Games.GameView.OnFrame] score " + std::to_string(i) +
                                " lines " + std::to_string(i / 10) + " level 3");
        }
        scene.Step(2);
        if (Brenn::Commons::LogGui::Instance()->Text().size() != 10000) {
            state.SkipWithError("the console is not full");
            return;
        }
    }
    const Host::Ref<Host::TextRenderer> score = scene.host.FindFirstActive<Host::TextRenderer>();
    if (!score) {
        state.SkipWithError("no text to move");
        return;
    }
    const std::uint64_t renders = Host::Gui::LabelRenderCount();
    const long long allocations = bench::gAllocations.load();
    bool right = false;
    for (auto _ : state) {
        right = !right;
        score->Object().SetLocalPosition({right ? 0.5f : 0.0f, 3, 0});
        scene.Step();
    }
    state.counters["renders"] = static_cast<double>(Host::Gui::LabelRenderCount() - renders);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(bench::gAllocations.load() - allocations),
                           benchmark::Counter::kAvgIterations);
}

void BM_FrameWithoutConsole(benchmark::State& state) {
    RunFrames(state, false);
}
BENCHMARK(BM_FrameWithoutConsole)->Unit(benchmark::kMillisecond);

void BM_FrameWithFullConsole(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_FrameWithFullConsole)->Unit(benchmark::kMillisecond);

// The console's picture as the label draws it: its text in the label's style, cut to the screen.
Host::Image ConsolePicture() {
    SilentLog silence;
    Scenes scenes;
    Host::Testing::HeadlessScene scene(scenes.Dir(), kScreen);
    scene.host.LoadSceneNow("Console");
    scene.Step();
    for (int i = 0; i < 200; ++i) {
        Host::HostLog::Info("[Brenn.Scenes.Games.GameView.OnFrame] score " + std::to_string(i) +
                            " lines " + std::to_string(i / 10) + " level 3");
    }
    scene.Step(2);
    const int margin = Host::Gui::LabelMargin(kScreen);
    Host::TextStyle style;
    style.pixelSize = Host::Gui::DefaultLabelPixelSize(kScreen);
    style.color = Host::Gui::kLabelColor;
    style.wrapWidth = kScreen.x - 2 * margin;
    style.outline = Host::Gui::kLabelRingPixels;
    style.outlineColor = Host::Gui::kLabelRingColor;
    return Host::CurrentTextRasterizer().Render(Brenn::Commons::LogGui::Instance()->Text(), style,
                                                {0, 0}, kScreen.y - margin);
}

void BareSdlFrames(benchmark::State& state, bool label) {
    const Host::Image picture = ConsolePicture();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kScreen.x, kScreen.y, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* texture = SDL_CreateTexture(
        renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture.size.x, picture.size.y);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(texture, nullptr, picture.pixels.data(), picture.size.x * 4);
    const int margin = Host::Gui::LabelMargin(kScreen);
    const SDL_Rect place{margin, margin, picture.size.x, picture.size.y};
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (label) SDL_RenderCopy(renderer, texture, nullptr, &place);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void BM_BareSdlFrame(benchmark::State& state) {
    BareSdlFrames(state, false);
}
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMillisecond);

void BM_BareSdlFrameWithConsolePicture(benchmark::State& state) {
    BareSdlFrames(state, true);
}
BENCHMARK(BM_BareSdlFrameWithConsolePicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
