// The showcase scene (Host/Testing/Showcase), which places every kind of thing the host draws and
// plays, seen on the headless backend in portrait and landscape: tiles (a negative cell among
// them), a sprite, a text with Chinese characters, the animated sprite moving, the on-screen log,
// and the sound its start plays. `blockfall --scenes Host/Testing/Showcase/Scenes` opens it in a
// window.

#include <gtest/gtest.h>

#include "App/ComponentTypes.h"
#include "Host/Graphics/Camera.h"
#include "Host/Graphics/TextRenderer.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/Screenshot.h"

namespace {

using Host::Vector2;
using Host::Vector2Int;
using Pixel = Host::Image::Pixel;

class ShowcaseTest : public ::testing::TestWithParam<Vector2Int> {
protected:
    ShowcaseTest() { AppMain::RegisterComponentTypes(); }
};

TEST_P(ShowcaseTest, ShowsEveryKindAtOnce) {
    const Vector2Int size = GetParam();
    Host::Testing::HeadlessScene program(BLOCKFALL_SHOWCASE_SCENES_DIR, size);
    program.host.LoadSceneNow("Showcase");
    program.Step(2);
    const auto camera = Host::Camera::Main();
    ASSERT_TRUE(camera);
    const Host::CameraView view = camera->View(size);
    const Host::Testing::ScreenshotCheck check(program.Screenshot(), "showcase");
    const Host::Image& shot = check.Shot();
    auto pixelOf = [&](Vector2 world) {
        const Vector2 p = view.WorldToPixel(world);
        return Vector2Int{static_cast<int>(p.x), static_cast<int>(p.y)};
    };
    auto expect = [&](Vector2 world, Pixel colour, const char* what) {
        const Vector2Int p = pixelOf(world);
        EXPECT_TRUE(check.Pixel(p.x, p.y, colour, 12)) << what;
    };
    // Tiles: the board's origin is (-5, -9); a cell's centre shows its colour (the bevel lies at
    // the rim), the cell of the negative row too.
    expect({-5 + 0.5f, -9 + 0.5f}, {230, 51, 64, 255}, "cell (0, 0)");
    expect({-5 + 0.5f, -9 - 0.5f}, {115, 120, 140, 255}, "cell (0, -1)");
    // The sprite's picture: gold in the badge's middle.
    const Vector2Int badge = pixelOf({3, -3.5f});
    const Pixel gold = shot.At(badge.x, badge.y);
    EXPECT_TRUE(gold.r > 150 && gold.b < 90)
        << check.Failure("the badge is not gold there").message();
    // The title's glyphs: light yellow pixels in its box.
    const Host::RectF title = Host::FindFirstActive<Host::TextRenderer>()->LastDrawnRect();
    ASSERT_GT(title.width, 0);
    int inked = 0;
    for (int y = static_cast<int>(title.y); y < static_cast<int>(title.y + title.height); ++y) {
        for (int x = static_cast<int>(title.x); x < static_cast<int>(title.x + title.width); ++x) {
            if (shot.At(x, y).r > 200 && shot.At(x, y).g > 180) ++inked;
        }
    }
    EXPECT_GT(inked, 1000) << check.Failure("the title's glyphs").message();
    // The on-screen log: its first line at the top left.
    int logInk = 0;
    for (int y = 0; y < size.y / 12; ++y) {
        for (int x = 0; x < size.x / 4; ++x) logInk += shot.At(x, y).r > 200 ? 1 : 0;
    }
    EXPECT_GT(logInk, 50) << check.Failure("the log's line").message();
    // The sound its start played.
    ASSERT_EQ(program.backend.Plays().size(), 1u);
    EXPECT_EQ(program.backend.Plays()[0].clip, "chime");
    // The animated sprite bobs: a second later it stands a unit higher.
    Host::Ref<Host::SceneObject> floating;
    for (const auto& o : program.host.Objects()) {
        if (o->Name() == "Floating") floating = o;
    }
    ASSERT_TRUE(floating);
    const float before = floating->Position().y;
    program.Step(60);
    EXPECT_NEAR(floating->Position().y - before, 1, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShowcaseTest,
                         ::testing::Values(Vector2Int{1080, 1920}, Vector2Int{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.y);
                         });

}  // namespace
