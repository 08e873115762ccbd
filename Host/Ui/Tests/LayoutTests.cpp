// Interface layout: rectangles from anchors, pivot, size and position inside nested parents; the
// canvas scaler's scale; fades of a graphic in game and unscaled time.

#include <gtest/gtest.h>

#include "Host/Frame/Clock.h"
#include "Host/Scene/Tests/TestComponents.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/Graphic.h"
#include "Host/Ui/RectTransform.h"

namespace {

using Host::Vector2;
using Host::Ui::UiRect;

// Each row gives anchors, pivot, position and size, and the rectangle they must yield with y up.
// In the top-left row the anchor point is (100, 250); moved by (20, -30) it is (120, 220), and
// with the pivot at the top-left corner a 50 x 50 rectangle starts at y 220 - 50 = 170. Where the
// anchors lie apart, the size is added to the stretch between them: 400 - 20 = 380 wide for the
// margin of 10.
TEST(RectTransformTest, LaysOutInsideTheParentRectangle) {
    // The parent lies off the origin, so a layout that left out its x and y would fail.
    const UiRect parent{100, 50, 400, 200};
    const struct {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        UiRect expected;
    } cases[] = {
        {"centred, fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 40},
         {250, 130, 100, 40}},
        {"fills the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, parent},
        {"fills with a margin of 10",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {110, 60, 380, 180}},
        {"top-left corner, pivot top-left, moved in",
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -30},
         {50, 50},
         {120, 170, 50, 50}},
        {"bottom strip, stretched in x",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 10},
         {0, 30},
         {100, 60, 400, 30}},
        {"pivot right, anchored right",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {-5, 0},
         {60, 20},
         {435, 140, 60, 20}},
    };
    for (const auto& c : cases) {
        Host::Ui::RectTransform rect;
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.position;
        rect.sizeDelta = c.size;
        EXPECT_EQ(rect.LayoutIn(parent), c.expected) << c.what;
    }
}

// Match 0 takes the width's ratio to the reference, match 1 the height's: a 1080 x 2400 screen
// gives 1080 / 1080 = 1 or 2400 / 1920 = 1.25. At 0.5, 16/9 and 9/16 cancel out to 1, where a
// plain average would give about 1.17.
TEST(CanvasScalerTest, ScalesWithTheScreenBetweenWidthAndHeight) {
    Host::Ui::CanvasScaler scaler;
    scaler.SetReferenceResolution({1080, 1920});
    const struct {
        Host::Vector2Int screen;
        float match;
        float scale;
    } cases[] = {
        {{1080, 1920}, 0, 1},       {{720, 1280}, 0, 2.0f / 3},
        {{720, 1280}, 1, 2.0f / 3}, {{1920, 1080}, 0, 16.0f / 9},
        {{1920, 1080}, 1, 0.5625f}, {{1920, 1080}, 0.5f, 1},  // the geometric mean of 16/9 and 9/16
        {{1080, 2400}, 0, 1},       {{1080, 2400}, 1, 1.25f},
    };
    for (const auto& c : cases) {
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ScaleFor(c.screen), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

class CanvasTest : public ::testing::Test {
protected:
    // 720 x 1280 is two thirds of the 1080 x 1920 reference on both axes, so the expected scale
    // does not depend on the scaler's match.
    Host::Testing::SceneFixture fixture{HOST_TEST_SCENES_DIR, {720, 1280}};
};

TEST_F(CanvasTest, NestedRectanglesFollowTheCanvasAreaInReferenceUnits) {
    auto root = fixture.host.CreateObject("Canvas");
    root->AddComponent<Host::Ui::Canvas>();
    auto scaler = root->AddComponent<Host::Ui::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    auto panel = fixture.host.CreateObject("Panel");
    panel->SetParent(root);
    auto panelRect = panel->AddComponent<Host::Ui::RectTransform>();
    panelRect->anchorMin = {0, 0};
    panelRect->anchorMax = {1, 0.5f};
    panelRect->sizeDelta = {-80, 0};
    auto button = fixture.host.CreateObject("Button");
    button->SetParent(panel);
    auto buttonRect = button->AddComponent<Host::Ui::RectTransform>();
    // Anchors and pivot stay at their defaults, which the expected place takes as the centre. The
    // panel spans x 40..1040 and y 0..960, so the button starts at (540 - 150, 480 - 60) = (390,
    // 420).
    buttonRect->sizeDelta = {300, 120};

    auto canvas = root->GetComponent<Host::Ui::Canvas>();
    EXPECT_NEAR(canvas->ScaleFactor(), 2.0f / 3, 1e-6f);
    const UiRect area = canvas->Area();
    EXPECT_NEAR(area.width, 1080, 1e-3f);
    EXPECT_NEAR(area.height, 1920, 1e-3f);
    const UiRect b = buttonRect->Rect();
    EXPECT_NEAR(b.x, 390, 1e-3f);  // centred in the lower half, 40 in from each side
    EXPECT_NEAR(b.y, 420, 1e-3f);
    // On the screen: y down, 2/3 of a pixel per unit.
    const Host::RectF pixels = canvas->ToPixels(b);
    EXPECT_NEAR(pixels.x, 260, 1e-3f);
    // The top edge is at 420 + 120 = 540 units, 360 pixels above the bottom, so 920 below the top.
    EXPECT_NEAR(pixels.y, 1280 - 540.0f * 2 / 3, 1e-3f);
    EXPECT_NEAR(pixels.width, 200, 1e-3f);
    EXPECT_NEAR(pixels.height, 80, 1e-3f);
    // A pixel rectangle's origin is its top-left corner, so the way back gives the top edge, 540,
    // not the 420 of b.y.
    const Vector2 back = canvas->FromScreen({pixels.x, pixels.y});
    EXPECT_NEAR(back.x, 390, 1e-3f);
    EXPECT_NEAR(back.y, 540, 1e-3f);
}

TEST_F(CanvasTest, AFadeRunsInUnscaledTimeWhileTheGameIsStopped) {
    auto object = fixture.host.CreateObject("Image");
    auto unscaled = object->AddComponent<Host::Ui::Image>();
    auto scaled = object->AddComponent<Host::Ui::Image>();
    // The scale is set by a static call, not on the fixture, so the test puts it back to 1 at its
    // end. The checks between are EXPECTs, which do not return early and skip that.
    Host::Time::SetTimeScale(0);
    unscaled->CrossFadeAlpha(0, 0.1f, true);
    scaled->CrossFadeAlpha(0, 0.1f, false);
    fixture.loop.StepMillis(50);
    EXPECT_NEAR(unscaled->CanvasAlpha(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(scaled->CanvasAlpha(), 1) << "game time stands still";
    EXPECT_FLOAT_EQ(unscaled->DrawColor().a, 0.5f * unscaled->color.a);
    // 50 + 60 ms passes the 100 ms of the fade, so the alpha must stop at 0.
    fixture.loop.StepMillis(60);
    EXPECT_FLOAT_EQ(unscaled->CanvasAlpha(), 0);
    EXPECT_FALSE(unscaled->IsFading());
    // A new fade starts from where the alpha is; a zero duration sets it at once.
    unscaled->CrossFadeAlpha(1, 0, true);
    EXPECT_FLOAT_EQ(unscaled->CanvasAlpha(), 1);
    Host::Time::SetTimeScale(1);
}

}  // namespace
