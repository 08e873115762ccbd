// The window backend drawing a scene's tile layer, as a player's build does, on SDL's offscreen
// video driver (no display needed) unless the environment names another one. (Under
// LeakSanitizer the offscreen driver's EGL library reports leaks of its own: the sanitizer runs
// name the dummy driver, as scripts/test does.)

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Host/Backends/Sdl/SdlBackend.h"
#include "Host/Graphics/Camera.h"
#include "Host/Graphics/DrawSystem.h"
#include "Host/Graphics/ImageCodec.h"
#include "Host/Graphics/TileAndSpriteTypes.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using Pixel = Host::Image::Pixel;

TEST(SdlBackendDrawTest, DrawsATileLayerFromASceneFile) {
    // The window backend takes a driver without a display only when one is asked for.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Host::RegisterCameraType();
    Host::RegisterTileAndSpriteTypes();
    EXPECT_FALSE(Host::HasImageCodec());
    {
        Host::Backends::SdlBackend backend({270, 480});
        ASSERT_TRUE(Host::HasImageCodec()) << "the window installs its image codec";
        Host::Testing::SceneFixture fixture(GRAPHICS_TEST_SCENES_DIR, backend.Size());
        Host::DrawSystem draw(fixture.loop, fixture.host, [&] { return &backend.Renderer(); });
        fixture.host.LoadSceneNow("Tiles");
        fixture.loop.Step();
        const Host::Image shot = backend.Screenshot();
        ASSERT_EQ(shot.size, (Host::Vector2Int{270, 480}));
        // 480 px for 20 units: 24 px a unit, the origin at (135, 240).
        EXPECT_EQ(shot.At(135, 239), (Pixel{255, 0, 0, 255})) << "cell (0, 0)";
        EXPECT_EQ(shot.At(158, 216), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(shot.At(159, 230), (Pixel{0, 0, 0, 255})) << "right of cell (0, 0)";
        EXPECT_EQ(shot.At(134, 230), (Pixel{0, 0, 0, 255})) << "left of cell (0, 0)";
        EXPECT_EQ(shot.At(63, 275), (Pixel{0, 255, 0, 255})) << "cell (-3, -2)";
        // The picture file's cell (-1, 3): red top left, white bottom right.
        EXPECT_EQ(shot.At(113, 146), (Pixel{255, 0, 0, 255}));
        EXPECT_EQ(shot.At(132, 165), (Pixel{255, 255, 255, 255}));
        backend.Present();
    }
    EXPECT_FALSE(Host::HasImageCodec()) << "the previous codec (none) is back";
}

}  // namespace

namespace {

// On SDL's software renderer the window keeps its pixels: a frame like the last is presented
// again without drawing it.
TEST(SdlBackendDrawTest, AnUnchangedFrameIsPresentedAgainAndAChangeDrawn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Host::RegisterCameraType();
    Host::RegisterTileAndSpriteTypes();
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    const std::string previous = asked ? asked : "";
    setenv("SDL_RENDER_DRIVER", "software", 1);
    Host::Backends::SdlBackend backend({270, 480});
    if (asked) {
        setenv("SDL_RENDER_DRIVER", previous.c_str(), 1);
    } else {
        unsetenv("SDL_RENDER_DRIVER");
    }
    Host::Testing::SceneFixture fixture(GRAPHICS_TEST_SCENES_DIR, backend.Size());
    Host::DrawSystem draw(fixture.loop, fixture.host, [&] { return &backend.Renderer(); });
    fixture.loop.AddHandler(Host::LoopPhase::EndOfFrame, [&] { backend.Present(); });
    fixture.host.LoadSceneNow("Tiles");
    fixture.loop.Step();
    EXPECT_TRUE(draw.LastFrameDrawn());
    const Host::Image first = backend.Screenshot();
    EXPECT_EQ(first.At(135, 239), (Pixel{255, 0, 0, 255})) << "cell (0, 0)";

    // The first frame makes the tiles' pictures at the cells' size while it draws, so the atlas
    // changes inside it and the next frame draws once more; from then on nothing changes.
    fixture.loop.Step();
    const Host::Image settled = backend.Screenshot();
    fixture.loop.Step();
    EXPECT_FALSE(draw.LastFrameDrawn());
    EXPECT_TRUE(backend.Screenshot().pixels == settled.pixels) << "the window still shows it";

    auto camera = Host::Camera::Main();
    ASSERT_TRUE(camera);
    camera->GameObject()->SetLocalPosition({1, 0, -10});
    fixture.loop.Step();
    EXPECT_TRUE(draw.LastFrameDrawn());
    EXPECT_NE(backend.Screenshot().At(135, 239), (Pixel{255, 0, 0, 255})) << "the view moved";
}

}  // namespace
