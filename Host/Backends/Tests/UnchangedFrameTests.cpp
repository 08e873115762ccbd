// Frames in which nothing drawn changed are not drawn again, and every kind of change is: a
// scene of each kind of thing the host draws (a camera's background, tiles, a sprite, a canvas
// with a panel and a text, a label of the immediate-mode pass, a guide) on the headless backend;
// and the blending that follows each draw.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "Host/Graphics/Camera.h"
#include "Host/Graphics/Gui.h"
#include "Host/Graphics/Guides.h"
#include "Host/Graphics/SpriteRenderer.h"
#include "Host/Graphics/Tile.h"
#include "Host/Graphics/Tilemap.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/Graphic.h"
#include "Host/Ui/Text.h"

namespace {

using Host::Color;
using Host::Vector2Int;
using Pixel = Host::Image::Pixel;

class Label final : public Host::Component {
public:
    std::string text = "score 0";
    // An immediate-mode label keeps nothing between frames and is submitted again in every pass,
    // so an unchanged frame has to be recognised by what was submitted.
    void OnDrawGui() override { Host::Gui::Label(text); }
};

class GuideLine final : public Host::Component {
public:
    // Both coordinates of the line's end, so a new value changes the line's length.
    float to = 2;
    void OnDrawGuides() override { Host::Guides::Line({0, 0, 0}, {to, to, 0}, {1, 1, 0, 1}); }
};

class UnchangedFrameTest : public ::testing::Test {
public:  // the table of changes below reaches in
    // Builds one thing of each kind and keeps a reference to those the tests change later. Objects
    // are created before their components, and the panel and the text are put under the canvas
    // before they get their rectangles.
    UnchangedFrameTest() {
        camera = program.host.CreateObject("Camera")->AddComponent<Host::Camera>();
        camera->backgroundColor = {0.1f, 0.1f, 0.2f, 1};
        tiles = program.host.CreateObject("Tiles")->AddComponent<Host::Tilemap>();
        tiles->SetTile({0, 0, 0}, Host::Tile::Block({0.9f, 0.3f, 0.3f, 1}));
        sprite = program.host.CreateObject("Sprite");
        sprite->SetLocalPosition({-2, 2, 0});
        sprite->AddComponent<Host::SpriteRenderer>()->color = {0.2f, 0.8f, 0.3f, 1};
        auto canvas = program.host.CreateObject("Canvas");
        canvasComponent = canvas->AddComponent<Host::Ui::Canvas>();
        auto panelObject = program.host.CreateObject("Panel");
        panelObject->SetParent(canvas);
        auto rect = panelObject->AddComponent<Host::Ui::RectTransform>();
        // Anchors and pivot at (0, 0) measure the panel from the bottom left corner: it covers x
        // from 10 to 110 and, in a screen 320 high, the rows from 250 to 310.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0, 0};
        rect->sizeDelta = {100, 60};
        rect->anchoredPosition = {10, 10};
        panel = panelObject->AddComponent<Host::Ui::Image>();
        panel->color = {0.3f, 0.3f, 0.9f, 1};
        auto textObject = program.host.CreateObject("Text");
        textObject->SetParent(canvas);
        auto textRect = textObject->AddComponent<Host::Ui::RectTransform>();
        textRect->anchorMin = textRect->anchorMax = {0.5f, 0.5f};
        textRect->sizeDelta = {200, 50};
        text = textObject->AddComponent<Host::Ui::Text>();
        text->SetText("Blockfall");
        label = program.host.CreateObject("Label")->AddComponent<Label>();
        guide = program.host.CreateObject("Guide")->AddComponent<GuideLine>();
        // Two frames let the new scene settle, so that a test starts from a frame already drawn
        // and its next step should draw nothing.
        program.Step(2);
    }

    // Runs one frame and tells whether it was drawn. Each call moves the scene on, so calling it
    // twice asks about two different frames.
    bool StepDrew() {
        program.Step();
        return program.draw.LastFrameDrawn();
    }

    // Declared before the references, so it is built first and destroyed last.
    Host::Testing::HeadlessScene program{HOST_TEST_SCENES_DIR, Vector2Int{240, 320}};
    Host::Ref<Host::Camera> camera;
    Host::Ref<Host::Tilemap> tiles;
    Host::Ref<Host::SceneObject> sprite;
    Host::Ref<Host::Ui::Canvas> canvasComponent;
    Host::Ref<Host::Ui::Image> panel;
    Host::Ref<Host::Ui::Text> text;
    Host::Ref<Label> label;
    Host::Ref<GuideLine> guide;
};

TEST_F(UnchangedFrameTest, AFrameLikeTheLastIsNotDrawnAndTheSurfaceKeepsIt) {
    const Host::Image before = program.Screenshot();
    // Nothing is touched between the steps; the label and the guide still run their callbacks, and
    // these must not count as a change.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(StepDrew()) << "frame " << i;
    const Host::Image after = program.Screenshot();
    EXPECT_TRUE(after.pixels == before.pixels) << "the surface still shows the frame";
    // Column 35 and row 290 lie inside the panel, which shows that the kept frame is the scene and
    // not a blank surface that happens to stay equal.
    EXPECT_EQ(after.At(35, 290), ToPixel(panel->color)) << "the panel, bottom left";
}

struct Change {
    // Used twice: in the failure messages and, with its blanks and apostrophes replaced, as the
    // name of the test.
    const char* what;
    std::function<void(UnchangedFrameTest&)> make;
};

class EachChangeTest : public UnchangedFrameTest, public ::testing::WithParamInterface<Change> {};

TEST_P(EachChangeTest, IsDrawnInTheNextFrameAndThenKept) {
    const Host::Image before = program.Screenshot();
    // Without this, a drawing after the change could be one that was due anyway.
    ASSERT_FALSE(StepDrew());
    GetParam().make(*this);
    EXPECT_TRUE(StepDrew()) << GetParam().what;
    // The picture must differ too, which shows that the change was visible and the drawing was
    // needed.
    EXPECT_FALSE(program.Screenshot().pixels == before.pixels) << GetParam().what;
    // The changed frame becomes the new one to compare with, so a change costs one drawing and not
    // one at every frame.
    EXPECT_FALSE(StepDrew()) << "nothing changed after " << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, EachChangeTest,
    ::testing::Values(
        Change{"a transform",
               [](auto& t) {
                   t.sprite->SetLocalPosition({-1.5f, 2, 0});
               }},
        Change{"a sprite's colour",
               [](auto& t) {
                   // The word template is needed because t has a deduced type, and the compiler
                   // would otherwise read the < as "less than".
                   t.sprite->template GetComponent<Host::SpriteRenderer>()->color = {1, 1, 0, 1};
               }},
        Change{"an interface colour",
               [](auto& t) {
                   t.panel->color = {0.9f, 0.9f, 0.1f, 1};
               }},
        Change{"an interface alpha", [](auto& t) { t.panel->SetCanvasAlpha(0.5f); }},
        Change{"a text", [](auto& t) { t.text->SetText("Blockfall!"); }},
        Change{"a tile set",
               [](auto& t) {
                   t.tiles->SetTile({1, 0, 0}, Host::Tile::Block({0.3f, 0.9f, 0.9f, 1}));
               }},
        Change{"a tile cleared",
               [](auto& t) {
                   // A null tile clears the cell, which leaves the tilemap with nothing to draw.
                   t.tiles->SetTile({0, 0, 0}, nullptr);
               }},
        Change{"a camera's size", [](auto& t) { t.camera->SetOrthographicSize(4); }},
        Change{"a camera's position",
               [](auto& t) {
                   t.camera->GameObject()->SetLocalPosition({0.5f, 0, 0});
               }},
        Change{"a camera's background",
               [](auto& t) {
                   t.camera->backgroundColor = {0.3f, 0.1f, 0.1f, 1};
               }},
        Change{"a canvas switched off",
               [](auto& t) { t.canvasComponent->GameObject()->SetActive(false); }},
        Change{"an object switched off", [](auto& t) { t.sprite->SetActive(false); }},
        Change{"a label's words", [](auto& t) { t.label->text = "score 10"; }},
        Change{"the guides shown", [](auto& t) { t.program.draw.SetGuidesVisible(true); }},
        Change{"a screen size",
               [](auto& t) {
                   // 320 x 240 has as many pixels as 240 x 320, so the two pixel lists are equally
                   // long and differ by what they show.
                   t.program.backend.Resize({320, 240});
               }}),
    [](const auto& info) {
        std::string name;
        // GoogleTest takes only letters, digits and underscores in a test's name: "a sprite's
        // colour" becomes "a_sprite_s_colour". The names must also differ from one another.
        for (char c : std::string(info.param.what)) name += std::isalnum(c) ? c : '_';
        return name;
    });

TEST_F(UnchangedFrameTest, AChangedGuideIsDrawnWhileTheGuidesShow) {
    // Showing the guides is a change in itself, so it costs one drawing, and the step after that
    // must be quiet before the guide is moved.
    program.draw.SetGuidesVisible(true);
    EXPECT_TRUE(StepDrew());
    EXPECT_FALSE(StepDrew());
    guide->to = 3;
    EXPECT_TRUE(StepDrew());
}

TEST_F(UnchangedFrameTest, AFadeIsDrawnEveryFrameItRunsAndKeptOnceItEnds) {
    ASSERT_FALSE(StepDrew());
    // 0.1 s is six frames; the five counted below all fall within the fade, whatever the last one
    // does.
    panel->CrossFadeAlpha(0, 0.1f, false);  // six frames of 1/60 s
    int drawn = 0;
    for (int i = 0; i < 5; ++i) drawn += StepDrew() ? 1 : 0;
    EXPECT_EQ(drawn, 5) << "every step of the fade moves the panel's alpha";
    // Brings the total to eight frames, past the end of the fade, so the final value has been
    // drawn before the last check.
    program.Step(3);
    EXPECT_FALSE(panel->IsFading());
    EXPECT_FALSE(StepDrew()) << "the fade has ended";
}

TEST_F(UnchangedFrameTest, ATilePictureMadeAgainIsDrawn) {
    // Another tile of the same colour: the same vertices, other pixels or another texture.
    ASSERT_FALSE(StepDrew());
    // Only the edge differs, so the vertices and their colours cannot reveal the change and the
    // comparison must take the texture into account.
    tiles->SetTile({0, 0, 0}, Host::Tile::Block({0.9f, 0.3f, 0.3f, 1}, Host::TileEdge::Flat));
    EXPECT_TRUE(StepDrew());
}

// Opaque parts are copied and translucent ones blended, each as its own pixels say, within one
// draw of one texture.
TEST(BlendingTest, FollowsEachQuadOfADraw) {
    Host::Testing::HeadlessScene program(HOST_TEST_SCENES_DIR, {40, 20});
    Host::Renderer& renderer = program.backend.Renderer();
    // Left half opaque red, right half half-transparent white.
    Host::Image picture({2, 1});
    picture.At(0, 0) = {255, 0, 0, 255};
    picture.At(1, 0) = {255, 255, 255, 128};
    const auto texture = renderer.CreateTexture(picture, false);
    // The blue ground makes blending visible: a copied white pixel and a blended one differ in
    // red.
    renderer.Clear({0, 0, 1, 1});
    const Pixel white{255, 255, 255, 255};
    // Two quads of 20 x 20 side by side. The first takes u from 0 to 0.5, the opaque red pixel;
    // the second takes 0.5 to 1, the translucent white one. White vertices leave the picture's
    // colours as they are.
    const Host::Vertex v[8] = {
        {{0, 0}, white, {0, 0}},   {{20, 0}, white, {0.5f, 0}},  {{20, 20}, white, {0.5f, 1}},
        {{0, 20}, white, {0, 1}},  {{20, 0}, white, {0.5f, 0}},  {{40, 0}, white, {1, 0}},
        {{40, 20}, white, {1, 1}}, {{20, 20}, white, {0.5f, 1}},
    };
    // Two triangles for each quad: vertices 0 to 3 are the left one, 4 to 7 the right one.
    const int indices[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    renderer.DrawGeometry(texture.get(), v, indices);
    // A translucent colour over an opaque picture blends too.
    renderer.FillRect({0, 15, 40, 5}, {0, 0, 0, 0.5f});
    const Host::Image shot = program.Screenshot();
    EXPECT_EQ(shot.At(5, 5), (Pixel{255, 0, 0, 255}));
    const Pixel mixed = shot.At(30, 5);
    // Alpha 128 of white over blue gives red 255 * 128 / 255 = 128, while blue is 255 in both and
    // stays so. The tolerance of 2 allows for rounding.
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 255, 2) << "white over blue, half and half";
    EXPECT_NEAR(shot.At(5, 17).r, 128, 2) << "half black over red";
    // Blending onto an opaque surface must leave it opaque, though the colour drawn was not.
    EXPECT_EQ(shot.At(5, 17).a, 255);
}

}  // namespace
