// The headless backend: a drawable in-memory surface and injected window events reaching the host.

#include <gtest/gtest.h>

#include <cstdlib>

#include "Host/Backends/Headless/HeadlessBackend.h"
#include "Host/Backends/Sdl/SdlBackend.h"
#include "Host/Scene/Tests/TestComponents.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using Host::Backends::HeadlessBackend;

using Pixel = Host::Image::Pixel;

// The backend is used under two types: the drawing goes through the Backend contract, as a caller
// that knows no concrete backend would do it, and the screenshot comes from HeadlessBackend
// itself.
TEST(HeadlessBackendTest, DrawsOntoItsSurfaceAndShowsItInAScreenshot) {
    HeadlessBackend backend({64, 32});
    Host::Backends::Backend& contract = backend;
    EXPECT_EQ(contract.Renderer().OutputSize(), (Host::Vector2Int{64, 32}));
    backend.BeginFrame();
    // Covers columns and rows 10 to 13, so (11, 11) lies inside and (14, 11) is the first column
    // past 10 + 4.
    contract.Renderer().FillRect({10, 10, 4, 4}, {1, 0, 0, 1});
    // A negative size reaches to the left and up.
    contract.Renderer().FillRect({30, 20, -2, -2}, {0, 0, 1, 0.5f});
    backend.Present();

    const Host::Image shot = backend.Screenshot();
    ASSERT_EQ(shot.size, (Host::Vector2Int{64, 32}));
    // Asserted, so that a picture of another size ends the test before At reads from it.
    ASSERT_EQ(shot.pixels.size(), 64u * 32u);
    EXPECT_EQ(shot.At(11, 11), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(shot.At(14, 11), (Pixel{0, 0, 0, 255})) << "the rectangle ends before x + width";
    EXPECT_EQ(shot.At(0, 0), (Pixel{0, 0, 0, 255}));
    // From x = 30 a width of -2 covers columns 28 and 29, and from y = 20 the height covers rows
    // 18 and 19. The starting corner (30, 20) itself stays black.
    const Pixel blended = shot.At(29, 19);
    EXPECT_EQ(blended.r, 0);
    // Half of 255 is 127.5; the tolerance of 1 accepts either rounding.
    EXPECT_NEAR(blended.b, 128, 1) << "half-transparent blue over black";
    EXPECT_EQ(shot.At(30, 20), (Pixel{0, 0, 0, 255}));
}

TEST(HeadlessBackendTest, InjectedEventsReachTheHostAtTheNextPump) {
    HostTests::RegisterTestComponents();
    HostTests::Journal().clear();
    HeadlessBackend backend({540, 960});
    Host::Testing::SceneFixture fixture(HOST_TEST_SCENES_DIR, backend.Size());
    // The backend holds injected events until PumpEvents hands them to the host, here once a step
    // in the Input phase. The handler refers to the backend, which is declared before the fixture
    // and so outlives it.
    fixture.loop.AddHandler(Host::LoopPhase::Input, [&] { backend.PumpEvents(fixture.host); });
    auto recorder = fixture.host.CreateObject("R")->AddComponent<HostTests::Recorder>();
    recorder->tag = "r";
    fixture.loop.Step();
    // Drops what the recorder wrote during the step without events, so that the comparison below
    // sees just the effects of the injected ones.
    HostTests::Journal().clear();

    backend.Resize({960, 540});
    backend.SetFocus(false);
    backend.RequestQuit();
    EXPECT_EQ(Host::Screen::width(), 540) << "nothing reaches the host before the pump";
    fixture.loop.Step();

    EXPECT_EQ(backend.Screenshot().size, (Host::Vector2Int{960, 540}));
    EXPECT_EQ(Host::Screen::width(), 960);
    EXPECT_EQ(Host::Screen::height(), 540);
    // The order is part of the check: resize and focus are reported before the frame callback, the
    // quit after it, although all three were injected before the step.
    EXPECT_EQ(HostTests::Journal(),
              (std::vector<std::string>{"r:OnLayoutResized", "r:OnAppFocus(false)", "r:OnFrame",
                                        "r:OnAppQuit"}));
    EXPECT_TRUE(fixture.loop.QuitRequested());
}

TEST(HeadlessBackendTest, ASizeWithoutPixelsOrBeyondASurfaceIsRefused) {
    // A zero width, a negative height and a size too large: 32768 x 16384 is 2^29 pixels, at four
    // bytes each 2^31 bytes, one more than a signed 32-bit int holds.
    for (const Host::Vector2Int size :
         {Host::Vector2Int{0, 10}, Host::Vector2Int{10, -1}, Host::Vector2Int{1 << 15, 1 << 14}}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        EXPECT_THROW(HeadlessBackend backend(size), Host::ArgumentOutOfRangeError);
    }
}

TEST(HeadlessBackendTest, AFrameStartsBlackAndKeepsItsPixelsAcrossAResize) {
    HeadlessBackend backend({6, 4});
    const Host::Image first = backend.Screenshot();
    ASSERT_EQ(first.size, (Host::Vector2Int{6, 4}));
    // The channels are bytes added as ints, so the sum cannot wrap and is 0 just when all three
    // are 0.
    for (const auto& p : first.pixels) EXPECT_EQ(p.r + p.g + p.b, 0);
    backend.BeginFrame();
    backend.Renderer().Clear(Host::Color(1, 0, 0, 1));
    // Read between BeginFrame and Present: a screenshot shows the frame in progress.
    EXPECT_EQ(backend.Screenshot().pixels.front().r, 255);
    backend.Present();
    // One side shrinks and the other grows. No host is pumped here, so the surface takes its new
    // size without one.
    backend.Resize({3, 5});
    backend.BeginFrame();
    backend.Renderer().Clear(Host::Color(0, 0, 1, 1));
    const Host::Image resized = backend.Screenshot();
    backend.Present();
    ASSERT_EQ(resized.size, (Host::Vector2Int{3, 5}));
    for (const auto& p : resized.pixels) EXPECT_EQ(p.b, 255);
}

// The window backend as a player's build opens it, on SDL's offscreen video driver (or the one
// the environment names).
TEST(SdlBackendTest, OpensAWindowAndDrawsThroughTheContract) {
    // The final 0 keeps a driver that the environment already names. This has to come before the
    // backend, since SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Host::Backends::SdlBackend backend({48, 24});
    Host::Backends::Backend& contract = backend;
    EXPECT_EQ(contract.Size(), (Host::Vector2Int{48, 24}));
    EXPECT_EQ(contract.Clock(), Host::ClockKind::Real);
    contract.BeginFrame();
    contract.Renderer().FillRect({2, 3, 5, 5}, {0, 1, 0, 1});
    const Host::Image shot = backend.Screenshot();
    contract.Present();
    ASSERT_EQ(shot.size, (Host::Vector2Int{48, 24}));
    EXPECT_EQ(shot.At(4, 5), (Pixel{0, 255, 0, 255}));
    // The rectangle covers columns 2 to 6, so (4, 5) is inside and (8, 5) is beyond its right
    // edge.
    EXPECT_EQ(shot.At(8, 5), (Pixel{0, 0, 0, 255}));
}

}  // namespace
