// World-space texts and the immediate-mode label, on the headless backend: where their pixels land
// and when they are rasterised again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Host/Graphics/Camera.h"
#include "Host/Graphics/Gui.h"
#include "Host/Graphics/TextRenderer.h"
#include "Host/Testing/HeadlessScene.h"

namespace {

using Host::Image;
using Host::Vector2Int;
using Pixel = Host::Image::Pixel;

// Loads a scene into a headless host, steps frames, and judges each screenshot by its ink, the
// pixels unlike the black background, together with counters of how often text was rasterised.
// TextTest holds the scene, and its Open has to run before Text() or LabelDrawer(), which search
// that scene. InkIn does the measuring, over a whole shot or over one area or row of it. The cache
// and label fixtures derive from TextTest and pass Open a fixed size, because their TEST_F tests
// have no parameter to read.
constexpr Pixel kBlack{0, 0, 0, 255};

// Draws its labels, in order, in every interface pass.
class Labels final : public Host::Component {
public:
    std::vector<std::string> labels;
    void OnDrawGui() override {
        for (const auto& label : labels) Host::Gui::Label(label);
    }
};

// The box is in the coordinates of the whole shot, not relative to the searched area, and it keeps
// its default value while the count is 0.
struct Ink {
    int count = 0;
    Host::RectInt box;  // around every inked pixel
};

// The pixels of `shot` in `area` that differ from the black background.
Ink InkIn(const Image& shot, Host::RectInt area) {
    Ink ink;
    // The box starts inside out, so the first inked pixel sets all four edges at once. x1 and y1
    // hold the last inked column and row themselves, not the ones after them.
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = -1, y1 = -1;
    // The bounds are clamped to the shot, so an area that reaches past an edge is searched only
    // where there are pixels.
    for (int y = std::max(0, area.y); y < std::min(shot.size.y, area.y + area.height); ++y) {
        for (int x = std::max(0, area.x); x < std::min(shot.size.x, area.x + area.width); ++x) {
            if (shot.At(x, y) == kBlack) continue;
            ++ink.count;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    // Both ends are inked, hence the + 1: ink in columns 3 to 5 gives a width of 5 - 3 + 1 = 3.
    // Without ink the starting values must not get into the box.
    if (ink.count > 0) ink.box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return ink;
}

Ink InkOf(const Image& shot) {
    return InkIn(shot, {0, 0, shot.size.x, shot.size.y});
}

class TextTest : public ::testing::TestWithParam<Vector2Int> {
protected:
    // The types have to be known before Open loads a scene that uses them. The constructor runs
    // for each test, so the same types are registered repeatedly within one process.
    TextTest() {
        Host::RegisterCameraType();
        Host::RegisterTextTypes();
        Host::ComponentRegistry::Instance()
            .Register<Labels>("Tests.Labels")
            .Field("labels", &Labels::labels);
    }

    Host::Ref<Host::TextRenderer> Text() const {
        return scene->host.FindFirstActive<Host::TextRenderer>();
    }
    Host::Ref<Labels> LabelDrawer() const { return scene->host.FindFirstActive<Labels>(); }

    // Null until Open, since each test picks its own screen size.
    std::unique_ptr<Host::Testing::HeadlessScene> scene;

    // The one step draws a first frame, which the tests count on: it gives the text its drawn
    // rectangle and its first rasterisation.
    void Open(Vector2Int size) {
        scene = std::make_unique<Host::Testing::HeadlessScene>(HOST_TEXT_TEST_SCENES_DIR, size);
        scene->host.LoadSceneNow("Text");
        scene->Step();
    }
};

TEST_P(TextTest, AChineseTextHasGlyphPixelsInsideItsBoxAndNoneOutside) {
    const Vector2Int size = GetParam();
    Open(size);
    auto text = Text();
    ASSERT_TRUE(text);
    const Host::RectF box = text->LastDrawnRect();
    // The view is 10 units high, so a unit is 192 pixels on the portrait screen and 108 on the
    // landscape one.
    const float pixelsPerUnit = static_cast<float>(size.y) / 10.0f;
    // Centred on the object at (0, 2): two units above the screen's middle.
    EXPECT_NEAR(box.x + box.width / 2, size.x / 2.0f, 1.0f);
    // Pixel rows grow downwards while world y grows upwards, hence the minus: in portrait the
    // centre is expected at row 960 - 2 * 192 = 576.
    EXPECT_NEAR(box.y + box.height / 2, size.y / 2.0f - 2 * pixelsPerUnit, 1.0f);
    // Five glyphs of 0.8 units.
    EXPECT_NEAR(box.width, 5 * 0.8f * pixelsPerUnit, 0.1f * pixelsPerUnit);

    const Image shot = scene->Screenshot();
    const Host::RectInt inside{static_cast<int>(box.x), static_cast<int>(box.y),
                               static_cast<int>(box.width), static_cast<int>(box.height)};
    const Ink all = InkOf(shot);
    const Ink within = InkIn(shot, inside);
    EXPECT_GT(within.count, 2000);
    // The inked pixels within the box are a subset of all inked pixels, so equal counts prove that
    // none lies outside.
    EXPECT_EQ(all.count, within.count) << "ink outside the text's box";
    // The glyphs fill their box: ink near each of its sides, in the text's yellow.
    EXPECT_LT(within.box.x - inside.x, pixelsPerUnit * 0.2f);
    EXPECT_LT(inside.x + inside.width - (within.box.x + within.box.width), pixelsPerUnit * 0.2f);
    int yellow = 0;
    for (int y = within.box.y; y < within.box.y + within.box.height; ++y) {
        for (int x = within.box.x; x < within.box.x + within.box.width; ++x) {
            const Pixel p = shot.At(x, y);
            // Asking for a red of exactly 255 leaves out the glyphs' soft edges, where the yellow
            // is mixed with black.
            if (p.r == 255 && p.g > 200 && p.g < 235 && p.b < 70) ++yellow;
        }
    }
    EXPECT_GT(yellow, within.count / 3) << "solid glyph pixels take the text's colour";
}

INSTANTIATE_TEST_SUITE_P(PortraitAndLandscape, TextTest,
                         ::testing::Values(Vector2Int{1080, 1920}, Vector2Int{1920, 1080}));

class TextCacheTest : public TextTest {};

TEST_F(TextCacheTest, TheTextIsRasterisedAgainOnlyWhenItsTextStyleOrPixelSizeChanges) {
    Open({540, 960});
    auto text = Text();
    ASSERT_TRUE(text);
    // Open has already drawn the frame that rasterises the text, so five more frames must leave
    // the count at 1.
    scene->Step(5);
    EXPECT_EQ(text->RenderCount(), 1u) << "unchanged frames reuse the texture";

    text->SetAlpha(0.5f);
    scene->Step();
    EXPECT_EQ(text->RenderCount(), 1u) << "a fade only tints";
    const Image faded = scene->Screenshot();
    int brightest = 0;
    // Taking the brightest red in the whole shot finds a solid glyph pixel, as the soft edges are
    // darker: 255 * 0.5 is about 128.
    for (const auto& p : faded.pixels) brightest = std::max<int>(brightest, p.r);
    EXPECT_NEAR(brightest, 128, 3) << "half the yellow's red over black";

    text->Object().SetPosition({1, 0, 0});
    scene->Step();
    EXPECT_EQ(text->RenderCount(), 1u) << "moving does not rasterise";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up on the same text and none is undone. The last two alter only the pixels
    // a unit takes: halving the camera size from 5 to 2.5 doubles them from 96 to 192, and the
    // lower screen then brings them to 640 / 5 = 128.
    const Change changes[] = {
        {"text", [&] { text->text = "链接"; }},
        {"colour",
         [&] {
             text->color = {0, 1, 0, 1};
         }},
        {"alignment", [&] { text->alignment = Host::TextAlignment::Left; }},
        {"wrap width", [&] { text->wrapWidth = 1.0f; }},
        {"camera size", [&] { Host::Camera::Main()->SetOrthographicSize(2.5f); }},
        {"screen size",
         [&] {
             scene->Resize({480, 640});
         }},
    };
    std::uint64_t expected = 1;
    for (const Change& change : changes) {
        change.apply();
        // One frame would be enough to rasterise; the other two show that the new picture is then
        // reused.
        scene->Step(3);
        // Six changes take the expected count from 1 to 7, so a change that rasterises twice or
        // not at all fails here.
        EXPECT_EQ(text->RenderCount(), ++expected) << change.what;
    }
}

class LabelTest : public TextTest {};

TEST_F(LabelTest, OutsideTheInterfacePassALabelThrows) {
    Open({540, 960});
    EXPECT_THROW(Host::Gui::Label("x"), Host::InvalidOperationError);
}

TEST_F(LabelTest, LabelsStackFromTheTopLeftInLightTextAndUnchangedOnesAreNotRasterisedAgain) {
    const Vector2Int size{1080, 1920};
    Open(size);
    // With the scene's own text off, all the ink in the shot comes from the labels.
    Text()->SetEnabled(false);
    LabelDrawer()->labels = {"first label", "second", "点击了链接"};
    scene->Step();
    // The counter belongs to no single label or scene, so the test compares differences from this
    // reading instead of absolute values.
    const std::uint64_t renders = Host::Gui::LabelRenderCount();
    scene->Step(4);
    EXPECT_EQ(Host::Gui::LabelRenderCount(), renders) << "unchanged labels reuse their pictures";

    const Image shot = scene->Screenshot();
    const int margin = Host::Gui::LabelMargin(size);
    const int line = Host::Gui::DefaultLabelPixelSize(size) * 3 / 2;
    const Ink all = InkOf(shot);
    ASSERT_GT(all.count, 100);
    EXPECT_GE(all.box.x, margin - 2);
    EXPECT_LE(all.box.x, margin + 6);
    EXPECT_GE(all.box.y, margin - 2);
    EXPECT_LT(all.box.y + all.box.height, margin + 3 * line + 4) << "three lines";
    // Three bands of inked rows with blank rows between them, one per label, in order.
    std::vector<Host::RectInt> bands;
    bool inBand = false;
    for (int y = 0; y < size.y; ++y) {
        const Ink row = InkIn(shot, {0, y, size.x, 1});
        // The first inked row after a blank one opens a band, and each further inked row stretches
        // it: rows 50 to 52 give heights 1, 2 and 3. A band that touches the next one would merge
        // with it and spoil the count of three.
        if (row.count > 0 && !inBand) bands.push_back({0, y, 0, 0});
        if (row.count > 0) bands.back().height = y - bands.back().y + 1;
        inBand = row.count > 0;
    }
    ASSERT_EQ(bands.size(), 3u);
    // The widths stand in for reading the text: the longer string has to be in the upper band.
    const int first = InkIn(shot, {0, bands[0].y, size.x, bands[0].height}).box.width;
    const int second = InkIn(shot, {0, bands[1].y, size.x, bands[1].height}).box.width;
    EXPECT_GT(first, second) << "\"first label\" stands above \"second\"";
    int light = 0;
    for (const auto& p : shot.pixels) light += (p.r > 200 && p.g > 200 && p.b > 200) ? 1 : 0;
    EXPECT_GT(light, all.count / 6) << "light text";

    // The middle label changes, so the count would rise by more than one if the label after it
    // were rasterised again too.
    LabelDrawer()->labels[1] = "changed";
    scene->Step();
    EXPECT_EQ(Host::Gui::LabelRenderCount(), renders + 1) << "only the changed slot";
}

TEST_F(LabelTest, ALabelOfTenThousandCharactersWrapsAndIsCutAtTheScreensBottom) {
    const Vector2Int size{1080, 1920};
    Open(size);
    Text()->SetEnabled(false);
    std::string huge;
    while (huge.size() < 10000) huge += "entry 点击了链接 ";
    huge.resize(10000);
    huge.back() = 'x';
    LabelDrawer()->labels = {huge};
    scene->Step();
    const std::uint64_t renders = Host::Gui::LabelRenderCount();
    scene->Step(3);
    EXPECT_EQ(Host::Gui::LabelRenderCount(), renders);

    const Image shot = scene->Screenshot();
    const int margin = Host::Gui::LabelMargin(size);
    const int line = Host::Gui::DefaultLabelPixelSize(size);
    const Ink all = InkOf(shot);
    EXPECT_LE(all.box.x + all.box.width, size.x - margin + 2) << "wrapped inside the margin";
    // The right edge must come within three glyph sizes of the margin, which fails if lines break
    // far too early.
    EXPECT_GT(all.box.x + all.box.width, size.x - margin - 3 * line) << "lines reach across";
    EXPECT_GT(InkIn(shot, {0, size.y - 2 * line, size.x, 2 * line}).count, 200)
        << "the text reaches the bottom";
}

}  // namespace
