// Guides: drawn with the main camera only in the guides step, which runs only with the overlay
// on; the 2D shapes' outlines come after the components' own guides.

#include <gtest/gtest.h>

#include "Host/Graphics/Camera.h"
#include "Host/Graphics/Guides.h"
#include "Host/Graphics/Tests/PixelChecks.h"
#include "Host/Physics2D/Collider2D.h"
#include "Host/Testing/HeadlessScene.h"

namespace {

using Host::Color;
using Host::Image;
using Host::Vector3;
namespace Guides = Host::Guides;

constexpr Color kMagenta{1, 0, 1, 1};
constexpr Color kCyan{0, 1, 1, 1};

// Draws a unit wire cube in magenta around its object and a cyan line from there, in its guides;
// tries the same from the other host events, where nothing may show.
class GuideMarker : public Host::Component {
public:
    bool drawingInGuides = false;
    bool drawingElsewhere = false;

    void OnDrawGuides() override {
        drawingInGuides = Guides::Drawing();
        const Vector3 p = Object().Position();
        Guides::WireCube(p, {1, 1, 1}, kMagenta);
        Guides::Line(p, p + Vector3{2, 0, 0}, kCyan);
    }
    void OnFrame() override { Elsewhere(); }
    void OnDrawGui() override { Elsewhere(); }

private:
    void Elsewhere() {
        drawingElsewhere = drawingElsewhere || Guides::Drawing();
        // Where no guide is drawn: the lower right quarter.
        Guides::WireCircle({2.5f, -3.5f, 0}, 0.5f, kMagenta);
        Guides::Line({1.5f, -4, 0}, {3.5f, -4, 0}, kMagenta);
    }
};

// Portrait and landscape screens: the camera keeps its size 5, so a unit is height / 10 pixels.
class GuidesTest : public ::testing::TestWithParam<Host::Vector2Int> {
protected:
    GuidesTest() {
        Host::RegisterCameraType();
        Host::RegisterShape2DTypes();
        Host::ComponentRegistry::Instance().Register<GuideMarker>("Tests.GuideMarker");
        scene.host.LoadSceneNow("Guides");
    }
    // Pixels of `shot` close to `color`.
    static int Count(const Image& shot, Color color, int x0 = 0, int y0 = 0, int x1 = -1,
                     int y1 = -1) {
        const Image::Pixel want = Host::ToPixel(color);
        if (x1 < 0) x1 = shot.size.x;
        if (y1 < 0) y1 = shot.size.y;
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += Host::Testing::Near(shot.At(x, y), want, 8) ? 1 : 0;
        }
        return n;
    }
    // Whether a pixel within two of the world point (x, y) shows `color`; one-pixel lines may land
    // either side of a pixel edge.
    static bool Shows(const Image& shot, float x, float y, Color color) {
        const float unit = static_cast<float>(shot.size.y) / 10;
        const int px = static_cast<int>(static_cast<float>(shot.size.x) / 2 + x * unit);
        const int py = static_cast<int>(static_cast<float>(shot.size.y) / 2 - y * unit);
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                if (Host::Testing::Near(shot.At(px + dx, py + dy), Host::ToPixel(color), 8))
                    return true;
            }
        }
        return false;
    }

    std::string Name(const char* what) const {
        return std::string(what) + "-" + std::to_string(GetParam().x) + "x" +
               std::to_string(GetParam().y);
    }

    Host::Testing::HeadlessScene scene{HOST_TEST_ANIMATION_SCENES_DIR, GetParam()};
};

TEST_P(GuidesTest, NothingIsDrawnWithTheOverlayOff) {
    scene.Step(1);
    const Image shot = scene.Screenshot();
    Host::Testing::KeepScreenshot(shot, Name("guides-off"));
    EXPECT_EQ(Count(shot, kMagenta), 0);
    EXPECT_EQ(Count(shot, kCyan), 0);
    EXPECT_EQ(Count(shot, Guides::kShapeGuideColor), 0);
    EXPECT_FALSE(Host::FindFirstActive<GuideMarker>()->drawingInGuides);
}

TEST_P(GuidesTest, WithTheOverlayOnGuidesAndShapeOutlinesShowWhereTheWorldPutsThem) {
    scene.draw.SetGuidesVisible(true);
    scene.Step(1);
    const Image shot = scene.Screenshot();
    Host::Testing::KeepScreenshot(shot, Name("guides-on"));
    const auto marker = Host::FindFirstActive<GuideMarker>();
    EXPECT_TRUE(marker->drawingInGuides);
    EXPECT_FALSE(marker->drawingElsewhere) << "guides draw only in the guides step";
    EXPECT_FALSE(Guides::Drawing());

    // The marker's cube: a square of one unit around (1, 2); its line runs right from there.
    EXPECT_TRUE(Shows(shot, 0.5f, 2.25f, kMagenta)) << "left edge";
    EXPECT_TRUE(Shows(shot, 1.25f, 1.5f, kMagenta)) << "bottom edge";
    EXPECT_FALSE(Shows(shot, 1.25f, 2.25f, kMagenta)) << "a wire, not filled";
    EXPECT_TRUE(Shows(shot, 2.5f, 2, kCyan));
    // Calls outside the guides step left the lower right quarter empty.
    EXPECT_EQ(Count(shot, kMagenta, shot.size.x / 2, shot.size.y * 3 / 4), 0);

    // Box 2 x 1 at (-1, -2): its top edge at y -1.5 and right edge at x 0.
    const Color green = Guides::kShapeGuideColor;
    EXPECT_TRUE(Shows(shot, -1, -1.5f, green));
    EXPECT_TRUE(Shows(shot, 0, -2, green));
    // The ring of radius 0.5 at (1, -2): its top and left.
    EXPECT_TRUE(Shows(shot, 1, -1.5f, green));
    EXPECT_TRUE(Shows(shot, 0.5f, -2, green));
    // The wedge's long side from (0, 1) to (1, 0), placed at (-1, 2).
    EXPECT_TRUE(Shows(shot, -0.5f, 2.5f, green));
    EXPECT_FALSE(Shows(shot, -0.75f, 2.25f, green)) << "inside, not filled";

    // An inactive shape draws no outline.
    for (const auto& o : scene.host.Objects()) {
        if (o->GetComponent<Host::Collider2D>()) o->SetActive(false);
    }
    scene.Step(1);
    EXPECT_EQ(Count(scene.Screenshot(), Guides::kShapeGuideColor), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, GuidesTest,
                         ::testing::Values(Host::Vector2Int{1080, 1920},
                                           Host::Vector2Int{1920, 1080}));

}  // namespace
