// What a canvas draws: a panel and a button laid out in reference pixels land where the scaler
// puts them on portrait and landscape screens; a cross-fade half-way shows half the colour.

#include <gtest/gtest.h>

#include "Host/Testing/HeadlessScene.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/Graphic.h"
#include "Host/Ui/Text.h"

namespace {

using Host::Vector2;
using Host::Vector2Int;
using Pixel = Host::Image::Pixel;

struct Screen {
    Vector2Int size;
    float match;
};

class CanvasDrawTest : public ::testing::TestWithParam<Screen> {};

// At 720 x 1280 the ratios to the reference, 720 / 1080 and 1280 / 1920, are both 2/3, so the
// button is 400 pixels wide with its left edge at 160, its bottom at 1080 and its top near 946.7.
TEST_P(CanvasDrawTest, TheButtonLandsWhereTheScalerSays) {
    const Screen screen = GetParam();
    Host::Testing::HeadlessScene program(HOST_TEST_SCENES_DIR, screen.size);
    auto root = program.host.CreateObject("Canvas");
    root->AddComponent<Host::Ui::Canvas>();
    auto scaler = root->AddComponent<Host::Ui::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(screen.match);
    // A 600 x 200 button, 300 reference pixels above the bottom centre, over a grey backdrop.
    auto backdrop = program.host.CreateObject("Backdrop");
    backdrop->SetParent(root);
    auto backdropRect = backdrop->AddComponent<Host::Ui::RectTransform>();
    backdropRect->anchorMin = {0, 0};
    // Anchors at opposite corners with no size added stretch the backdrop over the whole canvas,
    // so a probe that misses the button reads grey.
    backdropRect->anchorMax = {1, 1};
    backdropRect->sizeDelta = {0, 0};
    backdrop->AddComponent<Host::Ui::Image>()->color = {0.2f, 0.2f, 0.2f, 1};
    auto button = program.host.CreateObject("Button");
    button->SetParent(root);
    auto rect = button->AddComponent<Host::Ui::RectTransform>();
    // With anchor and pivot both at the bottom centre, anchoredPosition runs from the middle of
    // the canvas's bottom edge to the middle of the button's.
    rect->anchorMin = rect->anchorMax = {0.5f, 0};
    rect->pivot = {0.5f, 0};
    rect->anchoredPosition = {0, 300};
    rect->sizeDelta = {600, 200};
    auto image = button->AddComponent<Host::Ui::Image>();
    image->color = {1, 0, 0, 1};
    program.Step();

    // The expected edges use the scaler's own factor, so this tests placement and not how the
    // factor is worked out. Layout y grows upwards and picture y downwards, hence the subtraction
    // from the height.
    const float scale = scaler->ScaleFor(screen.size);
    const float left = static_cast<float>(screen.size.x) / 2 - 300 * scale;
    const float bottom = static_cast<float>(screen.size.y) - 300 * scale;
    const float top = bottom - 200 * scale;
    const Host::Image shot = program.Screenshot();
    const Pixel red{255, 0, 0, 255};
    const Pixel grey{51, 51, 51, 255};
    // The casts drop fractions and an edge can fall inside a pixel, so the probes below keep 2 or
    // 3 pixels away from it.
    auto at = [&](float x, float y) { return shot.At(static_cast<int>(x), static_cast<int>(y)); };
    EXPECT_EQ(at(left + 2, top + 2), red) << "inside the top-left corner";
    EXPECT_EQ(at(left + 600 * scale - 3, bottom - 3), red) << "inside the bottom-right corner";
    EXPECT_EQ(at(left - 3, top + 2), grey) << "left of it";
    EXPECT_EQ(at(left + 2, bottom + 3), grey) << "below it";
    EXPECT_EQ(at(left + 2, top - 3), grey) << "above it";

    // Half-way through a fade to 0 the button shows half red over the grey.
    image->CrossFadeAlpha(0, 0.1f, true);
    // One step of 0.05 is half of the 0.1 fade, leaving alpha 0.5: red is 0.5 * 255 + 0.5 * 51 =
    // 153 and green 0.5 * 51 = 25.5. The tolerance of 2 takes up rounding and the integer
    // division.
    program.Step(1, 0.05);
    const Pixel half =
        program.Screenshot().At(static_cast<int>(left + 10), static_cast<int>(top + 10));
    EXPECT_NEAR(half.r, (255 + 51) / 2, 2);
    EXPECT_NEAR(half.g, 51 / 2, 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasDrawTest,
                         ::testing::Values(Screen{{720, 1280}, 0}, Screen{{1920, 1080}, 1},
                                           Screen{{1920, 1080}, 0.5f}),
                         [](const auto& info) {
                             // Test names can't contain a decimal point, so match is written times
                             // ten: 0.5 gives 1920x1080_match5. It also keeps the two landscape
                             // cases apart, as names must be unique.
                             return std::to_string(info.param.size.x) + "x" +
                                    std::to_string(info.param.size.y) + "_match" +
                                    std::to_string(static_cast<int>(info.param.match * 10));
                         });

}  // namespace

namespace {

// There is no scaler here, so canvas units are pixels, and the centred rectangle starts at (400 -
// 200) / 2 = 100 on both axes.
TEST(CanvasImageTest, APictureIsStretchedOverItsRectangle) {
    Host::Testing::HeadlessScene program(GRAPHICS_TEST_SCENES_DIR, {400, 400});
    auto root = program.host.CreateObject("Canvas");
    root->AddComponent<Host::Ui::Canvas>();
    auto object = program.host.CreateObject("Picture");
    object->SetParent(root);
    // 200 x 200 pixels from (100, 100): each quadrant of the 8 x 8 picture covers 100 x 100.
    object->AddComponent<Host::Ui::RectTransform>()->sizeDelta = {200, 200};
    auto image = object->AddComponent<Host::Ui::Image>();
    image->sprite = Host::LoadSpritePicture("Tiles/quadrants.png");
    program.Step();
    const Host::Image shot = program.Screenshot();
    // The samples are the quadrants' centres, 50 pixels from the nearest colour border, so
    // blending along the borders can't affect them.
    EXPECT_EQ(shot.At(150, 150), (Pixel{255, 0, 0, 255})) << "top left: red";
    EXPECT_EQ(shot.At(250, 150), (Pixel{0, 255, 0, 255})) << "top right: green";
    EXPECT_EQ(shot.At(150, 250), (Pixel{0, 0, 255, 255})) << "bottom left: blue";
    EXPECT_EQ(shot.At(250, 250), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(shot.At(50, 50), (Pixel{0, 0, 0, 255})) << "outside";
    // The draw colour tints it.
    image->color = {1, 1, 1, 0.5f};
    program.Step();
    // White at half alpha over black is 127.5, so 1 either way is allowed.
    EXPECT_NEAR(program.Screenshot().At(250, 250).r, 128, 1);
}

}  // namespace

namespace {

TEST(CanvasTextTest, ATextIsDrawnInsideItsRectangleAndKeptUntilItChanges) {
    Host::Testing::HeadlessScene program(HOST_TEST_SCENES_DIR, {540, 960});
    auto root = program.host.CreateObject("Canvas");
    root->AddComponent<Host::Ui::Canvas>();
    root->AddComponent<Host::Ui::CanvasScaler>()->SetReferenceResolution({1080, 1920});
    auto object = program.host.CreateObject("Score");
    object->SetParent(root);
    // 600 x 200 reference pixels in the middle: 300 x 100 pixels from (120, 430).
    object->AddComponent<Host::Ui::RectTransform>()->sizeDelta = {600, 200};
    auto text = object->AddComponent<Host::Ui::Text>();
    text->text = "最高分 12345";
    text->fontSize = 80;
    text->color = {1, 0.8f, 0, 1};
    text->alignment = Host::TextAlignment::Center;
    text->verticalAlignment = Host::TextVerticalAlignment::Middle;
    // Two frames, so that a text rasterised on every frame would count 2 below.
    program.Step(2);
    EXPECT_EQ(text->RenderCount(), 1u) << "an unchanged text is not rasterised again";
    EXPECT_EQ(text->LastStyle().pixelSize, 40) << "80 reference pixels at half scale";

    const Host::Image shot = program.Screenshot();
    int inked = 0;
    int outside = 0;
    for (int y = 0; y < shot.size.y; ++y) {
        for (int x = 0; x < shot.size.x; ++x) {
            const Pixel p = shot.At(x, y);
            // Skips the black background and the faint edges of glyphs; the text's own red is 255.
            if (p.r < 128) continue;
            const bool inside = x >= 120 && x < 420 && y >= 430 && y < 530;
            (inside ? inked : outside) += 1;
            if (inside) {
                // The text colour has no blue, so glyphs drawn untinted in white would fail here.
                EXPECT_LE(p.b, p.r / 2) << "drawn in its colour at " << x << "," << y;
            }
        }
    }
    // A low bar, 500 of the rectangle's 30000 pixels, so the test does not hang on exact glyph
    // shapes.
    EXPECT_GT(inked, 500) << "the glyphs' pixels";
    EXPECT_EQ(outside, 0) << "nothing outside its rectangle";

    text->SetText("最高分 0");
    program.Step();
    EXPECT_EQ(text->RenderCount(), 2u);
    text->color.a = 0.5f;  // a change of alpha only tints the kept picture
    program.Step();
    EXPECT_EQ(text->RenderCount(), 2u);
}

}  // namespace
