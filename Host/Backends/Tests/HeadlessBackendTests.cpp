// The headless backend: a drawable in-memory surface and injected window events reaching the host.

#include <gtest/gtest.h>

#include "Host/Backends/Headless/HeadlessBackend.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Scene/Tests/TestComponents.h"

namespace {

using Host::Backends::HeadlessBackend;

Uint32 PixelAt(SDL_Surface* surface, int x, int y) {
    return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
}

TEST(HeadlessBackendTest, DrawsOntoItsSurface) {
    HeadlessBackend backend({64, 32});
    ASSERT_NE(backend.Surface(), nullptr);
    EXPECT_EQ(backend.Surface()->w, 64);
    EXPECT_EQ(backend.Surface()->h, 32);
    backend.BeginFrame();
    SDL_SetRenderDrawColor(backend.Renderer(), 255, 0, 0, 255);
    SDL_Rect rect{10, 10, 4, 4};
    SDL_RenderFillRect(backend.Renderer(), &rect);
    backend.Present();
    const Uint32 red = SDL_MapRGBA(backend.Surface()->format, 255, 0, 0, 255);
    const Uint32 black = SDL_MapRGBA(backend.Surface()->format, 0, 0, 0, 255);
    EXPECT_EQ(PixelAt(backend.Surface(), 11, 11), red);
    EXPECT_EQ(PixelAt(backend.Surface(), 0, 0), black);
}

TEST(HeadlessBackendTest, InjectedEventsReachTheHostAtTheNextPump) {
    HostTests::RegisterTestComponents();
    HostTests::Journal().clear();
    HeadlessBackend backend({540, 960});
    Host::Testing::SceneFixture fixture(HOST_TEST_SCENES_DIR, backend.Size());
    fixture.loop.AddHandler(Host::LoopPhase::Input, [&] { backend.PumpEvents(fixture.host); });
    auto recorder = fixture.host.CreateObject("R")->AddComponent<HostTests::Recorder>();
    recorder->tag = "r";
    fixture.loop.Step();
    HostTests::Journal().clear();

    backend.Resize({960, 540});
    backend.SetFocus(false);
    backend.RequestQuit();
    EXPECT_EQ(Host::Screen::width(), 540) << "nothing reaches the host before the pump";
    fixture.loop.Step();

    EXPECT_EQ(backend.Surface()->w, 960);
    EXPECT_EQ(Host::Screen::width(), 960);
    EXPECT_EQ(Host::Screen::height(), 540);
    EXPECT_EQ(HostTests::Journal(),
              (std::vector<std::string>{"r:OnLayoutResized", "r:OnAppFocus(false)", "r:OnFrame",
                                        "r:OnAppQuit"}));
    EXPECT_TRUE(fixture.loop.QuitRequested());
}

TEST(HeadlessBackendTest, ASizeWithoutPixelsIsRefused) {
    EXPECT_THROW(HeadlessBackend({0, 10}), Host::ArgumentOutOfRangeError);
}

}  // namespace
