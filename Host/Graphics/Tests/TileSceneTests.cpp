// Tile layers and sprites placed by scene files, as the headless screen shows them in portrait and
// landscape; and the scene data that fails to load.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Host/Graphics/Camera.h"
#include "Host/Graphics/ImageCodec.h"
#include "Host/Graphics/SpriteRenderer.h"
#include "Host/Graphics/TileAndSpriteTypes.h"
#include "Host/Graphics/TileAtlas.h"
#include "Host/Graphics/Tilemap.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/Screenshot.h"
#include "Host/Testing/TempFolder.h"

namespace {

using Host::RectInt;
using Host::Vector2Int;
using Host::Testing::ScreenshotCheck;
using Pixel = Host::Image::Pixel;

// Loads scene files into a headless host, steps a frame and compares the screenshot with places
// worked out separately from the renderer. WorldSquare turns world squares into pixel rectangles,
// and ScreenshotCheck tests the pixels there. The TileSceneTest cases run on a portrait and a
// landscape screen, each with a scene of its own; the reload test watches the counters of the
// shared tile atlas instead of pixels. The two tests without a screen parameter cover scene data
// that must be refused without disturbing the running scene, and the picture file a failing check
// leaves behind.
constexpr Pixel kBlack{0, 0, 0, 255};
constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};

// The pixels of the world square with lower-left corner (x, y) and side `side`, for a camera at
// the origin showing `halfHeight` units above and below the centre of a `screen`: the screen's
// height spans 2 * halfHeight units, x grows to the right from the centre, y grows upwards.
RectInt WorldSquare(float x, float y, float side, Vector2Int screen, float halfHeight = 10) {
    // With the default half height of 10, a unit is 1920 / 20 = 96 pixels in portrait and 1080 /
    // 20 = 54 in landscape. The screen's width plays no part in the scale.
    const float ppu = static_cast<float>(screen.y) / (2 * halfHeight);
    const float left = static_cast<float>(screen.x) / 2 + x * ppu;
    // The upper edge is at y + side, and rows grow downwards. In portrait the cell (-3, -2) starts
    // at column 540 - 3 * 96 = 252 and row 960 + 1 * 96 = 1056.
    const float top = static_cast<float>(screen.y) / 2 - (y + side) * ppu;
    return {static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
            static_cast<int>(std::lround(side * ppu)), static_cast<int>(std::lround(side * ppu))};
}

// `r` less `by` pixels on every side.
RectInt Inset(RectInt r, int by) {
    // `by` has to stay below half of the width and height, or the result is empty or negative.
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

// The sum runs from 0 to 765 and leaves out alpha, so it only ranks pixels as lighter or darker.
int Brightness(Pixel p) {
    return p.r + p.g + p.b;
}

class TileSceneTest : public ::testing::TestWithParam<Vector2Int> {
protected:
    // The scene member is already built when this body runs. That order is fine because the types
    // are needed only once a test loads a scene file.
    TileSceneTest() {
        Host::RegisterCameraType();
        Host::RegisterTileAndSpriteTypes();
    }

    Vector2Int Screen() const { return GetParam(); }

    // gtest sets the parameter before it constructs the fixture, so GetParam() can be used in this
    // initialiser.
    Host::Testing::HeadlessScene scene{GRAPHICS_TEST_SCENES_DIR, GetParam()};
};

TEST_P(TileSceneTest, CellsLandOnTheirWorldSquaresNegativeOnesIncluded) {
    scene.host.LoadSceneNow("Tiles");
    scene.Step();
    const ScreenshotCheck shot(scene.Screenshot(), "tiles");
    const Vector2Int s = Screen();

    // Flat cells fill their squares to the edge, and nothing around them.
    struct Cell {
        int x;
        int y;
        Pixel color;
    };
    // One cell is at the origin and one has both coordinates negative, where rounding towards zero
    // instead of down would shift it by a cell.
    for (const Cell& c : {Cell{0, 0, kRed}, Cell{-3, -2, kGreen}}) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y);
        const RectInt r = WorldSquare(static_cast<float>(c.x), static_cast<float>(c.y), 1, s);
        // The whole square has to be filled, its outermost pixels included; the four probes below
        // then sit one pixel beyond each side. For the cell (0, 0) in portrait the square is
        // columns 540 to 635 and rows 864 to 959, with probes at columns 539 and 636 and rows 863
        // and 960.
        EXPECT_TRUE(shot.Fill(r, c.color));
        EXPECT_TRUE(shot.Pixel(r.x - 1, r.y + r.height / 2, kBlack));
        EXPECT_TRUE(shot.Pixel(r.x + r.width, r.y + r.height / 2, kBlack));
        EXPECT_TRUE(shot.Pixel(r.x + r.width / 2, r.y - 1, kBlack));
        EXPECT_TRUE(shot.Pixel(r.x + r.width / 2, r.y + r.height, kBlack));
    }

    // Two bevelled neighbours: lit top-left, shaded bottom-right, a dark line between them.
    const RectInt b = WorldSquare(2, 1, 1, s);
    // The face is read from the shot so that the rims can be judged as lighter or darker than it,
    // whatever their exact shades are.
    const Pixel face = shot.Shot().At(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_TRUE(shot.Pixel(b.x + b.width / 2, b.y + b.height / 2, {51, 102, 255, 255}, 1));
    // A tenth of the cell in from the edge is past the dark outline and still on the rim: 9 pixels
    // of 96 in portrait, 5 of 54 in landscape. The shaded probe mirrors it from the bottom edge.
    const Pixel lit = shot.Shot().At(b.x + b.width / 2, b.y + b.height / 10);
    const Pixel shaded = shot.Shot().At(b.x + b.width / 2, b.y + b.height - 1 - b.height / 10);
    EXPECT_GT(Brightness(lit), Brightness(face));
    EXPECT_LT(Brightness(shaded), Brightness(face));
    EXPECT_EQ(shot.Shot().At(b.x + b.width / 10, b.y + b.height / 2), lit);
    const int seamY = b.y + b.height / 2;
    // This is the last column of the left cell, and the next probe is the first column of its
    // right neighbour. Both have to be darker than the shaded rim, as each block brings its own
    // half of the dark line.
    const Pixel seamLeft = shot.Shot().At(b.x + b.width - 1, seamY);
    const Pixel seamRight = shot.Shot().At(b.x + b.width, seamY);
    EXPECT_LT(Brightness(seamLeft), Brightness(shaded));
    EXPECT_LT(Brightness(seamRight), Brightness(shaded));

    // A tile defined in a file of its own.
    const RectInt steel = WorldSquare(-4, 1, 1, s);
    EXPECT_TRUE(
        shot.Pixel(steel.x + steel.width / 2, steel.y + steel.height / 2, {140, 153, 166, 255}, 1));

    // A picture file's cell shows its quadrants the right way up.
    const RectInt q = WorldSquare(-1, 3, 1, s);
    // Half a cell is 48 pixels in portrait and 27 in landscape. The inset of 2 keeps the
    // comparison off the lines where the quadrants meet.
    const int h = q.width / 2;
    EXPECT_TRUE(shot.Fill(Inset({q.x, q.y, h, h}, 2), kRed));
    EXPECT_TRUE(shot.Fill(Inset({q.x + h, q.y, h, h}, 2), kGreen));
    EXPECT_TRUE(shot.Fill(Inset({q.x, q.y + h, h, h}, 2), kBlue));
    EXPECT_TRUE(shot.Fill(Inset({q.x + h, q.y + h, h, h}, 2), kWhite));

    // A tile's alpha, and a layer's tint alpha, blend with the black background (the software
    // blend rounds down by a step, the screen's own alpha included).
    EXPECT_TRUE(shot.Fill(Inset(WorldSquare(1, -4, 1, s), 1), {89, 89, 89, 255}, 2));
    // This layer has cells of half a unit. Two diagonal neighbours are filled, and the empty cell
    // beside them must stay black, which shows that the cell size sets the spacing as well as the
    // drawn size. Half of 255 gives the expected 128.
    EXPECT_TRUE(shot.Fill(Inset(WorldSquare(-4, -7, 0.5f, s), 1), {128, 128, 0, 255}, 2));
    EXPECT_TRUE(shot.Fill(Inset(WorldSquare(-3.5f, -6.5f, 0.5f, s), 1), {128, 128, 0, 255}, 2));
    EXPECT_TRUE(shot.Pixel(WorldSquare(-3.5f, -7, 0.5f, s).x + 2,
                           WorldSquare(-3.5f, -7, 0.5f, s).y + 2, kBlack));
}

TEST_P(TileSceneTest, ASpritesAlphaScalePivotAndPictureShowOnScreen) {
    scene.host.LoadSceneNow("Tiles");
    scene.Step();
    const ScreenshotCheck shot(scene.Screenshot(), "sprites");
    const Vector2Int s = Screen();

    // Half-transparent white over black, 2 units square around (3, -3).
    EXPECT_TRUE(shot.Fill(Inset(WorldSquare(2, -4, 2, s), 1), {128, 128, 128, 255}, 2));
    EXPECT_TRUE(shot.Pixel(WorldSquare(2, -4, 2, s).x - 1, WorldSquare(2, -4, 2, s).y + 5, kBlack));

    // A picture of 2 units scaled by 1.5, its lower-left corner at (-3, 6); sprites are filtered
    // smoothly, so the quadrants blend into each other near the middle lines only.
    const RectInt p = WorldSquare(-3, 6, 3, s);
    const int h = p.width / 2;
    // A sixth of the picture on both sides of each middle line is left unchecked. In portrait the
    // picture is 288 pixels wide, so h is 144 and blend is 48: pixels 0 to 95 and 192 to 287 must
    // be solid.
    const int blend = h / 3;
    EXPECT_TRUE(shot.Fill({p.x, p.y, h - blend, h - blend}, kRed));
    EXPECT_TRUE(shot.Fill({p.x + h + blend, p.y, h - blend, h - blend}, kGreen));
    EXPECT_TRUE(shot.Fill({p.x, p.y + h + blend, h - blend, h - blend}, kBlue));
    EXPECT_TRUE(shot.Fill({p.x + h + blend, p.y + h + blend, h - blend, h - blend}, kWhite));
    EXPECT_TRUE(shot.Pixel(p.x - 1, p.y + h / 2, kBlack));
    EXPECT_TRUE(shot.Pixel(p.x + p.width, p.y + h / 2, kBlack));
    EXPECT_TRUE(shot.Pixel(p.x + h / 2, p.y + p.width, kBlack));

    // Through the alpha interface, as animations and fades set it.
    Host::Ref<Host::SpriteRenderer> sprite;
    // The sprite is found by its object's name; if no object has that name, the reference stays
    // empty and the assertion after the loop ends the test.
    for (const auto& o : scene.host.Objects()) {
        if (o->Name() == "Veil") sprite = o->GetComponent<Host::SpriteRenderer>();
    }
    ASSERT_TRUE(sprite);
    Host::IHasAlpha& alpha = *sprite;
    // The new alpha replaces the one from the scene file instead of multiplying it: a quarter of
    // 255 is 64, whereas a quarter of the earlier half would give 32.
    alpha.SetAlpha(0.25f);
    scene.Step();
    const ScreenshotCheck faded(scene.Screenshot(), "faded");
    EXPECT_TRUE(faded.Fill(Inset(WorldSquare(2, -4, 2, s), 1), {64, 64, 64, 255}, 2));
}

TEST_P(TileSceneTest, AResizeKeepsTheCameraSizeAndWorldPointsWhereItsViewSays) {
    scene.host.LoadSceneNow("Tiles");
    scene.Step();
    // Swapping the sides turns portrait into landscape and the reverse, so each parameter also
    // covers the change to the other.
    const Vector2Int turned{Screen().y, Screen().x};
    scene.Resize(turned);
    scene.Step();
    auto camera = Host::Camera::Main();
    ASSERT_TRUE(camera);
    // The camera size is half the height in units, so after the turn the height still shows 20
    // units, and a unit goes from 96 to 54 pixels or back.
    EXPECT_EQ(camera->OrthographicSize(), 10);
    EXPECT_EQ(scene.host.ScreenSize(), turned);

    const ScreenshotCheck shot(scene.Screenshot(), "turned");
    // A mismatch ends the test here, because the probes below are computed for the turned screen.
    ASSERT_EQ(shot.Shot().size, turned);
    const Host::CameraView view = camera->View();
    EXPECT_EQ(view.output, turned);
    for (auto [x, y, color] : {std::tuple{0, 0, kRed}, {-3, -2, kGreen}}) {
        const Host::RectF r =
            view.WorldRectToPixels({static_cast<float>(x), static_cast<float>(y)}, {1, 1});
        const RectInt pixels{static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
                             static_cast<int>(std::lround(r.width)),
                             static_cast<int>(std::lround(r.height))};
        // The camera's view and the test's own arithmetic have to agree first; only then is the
        // picture compared with that shared result.
        EXPECT_EQ(pixels, WorldSquare(static_cast<float>(x), static_cast<float>(y), 1, turned));
        EXPECT_TRUE(shot.Fill(pixels, color)) << "cell " << x << "," << y;
        EXPECT_TRUE(shot.Pixel(pixels.x - 1, pixels.y + 3, kBlack));
    }
}

TEST_P(TileSceneTest, ReloadingTheSceneGivesBackThePicturesOfTheTilesItMade) {
    // Each load makes the scene's tiles afresh; the ones of the scene before go with it, and so
    // do their pictures at every size they were drawn at, kept unused ones included.
    const Host::TileAtlas& atlas = Host::TileAtlas::Shared();
    // The turned screen has another number of pixels to a unit, so the same tiles need pictures of
    // another size.
    const Vector2Int turned{Screen().y, Screen().x};
    scene.host.LoadSceneNow("Tiles");
    scene.Step(2);
    // The atlas is shared by the whole process, so its count is measured as a baseline, not
    // assumed. The later counts can only match if the screen is back at this size.
    const int live = atlas.LiveEntries();
    Vector2Int atlasSize;  // after the first turn, which may grow it once
    for (int load = 0; load < 6; ++load) {
        SCOPED_TRACE(testing::Message() << "load " << load);
        scene.Resize(turned);
        scene.Step(2);
        EXPECT_GT(atlas.LiveEntries(), live) << "the first screen's sizes are kept unused";
        // The screen goes back to its first size before the reload, so the new tiles are drawn
        // only at the size the baseline was taken at.
        scene.Resize(Screen());
        const std::uint64_t made = Host::Tile::SizedPicturesMade();
        scene.host.LoadSceneNow("Tiles");
        scene.Step(2);
        // Pictures were made again, so an unchanged number of entries means that the old ones were
        // released, not that they served the new tiles.
        EXPECT_GT(Host::Tile::SizedPicturesMade(), made) << "the new tiles make their own";
        EXPECT_EQ(atlas.LiveEntries(), live);
        // The size is recorded in the first round, where the comparison below holds by itself;
        // from the second round on it shows that repeated loads do not make the atlas grow.
        if (load == 0) atlasSize = atlas.Size();
        EXPECT_EQ(atlas.Size(), atlasSize) << "the freed places are used again";
    }
}

TEST_P(TileSceneTest, SortingLayerThenOrderThenCreationDecideWhatIsOnTop) {
    scene.host.LoadSceneNow("Sorting");
    scene.Step();
    const ScreenshotCheck shot(scene.Screenshot(), "sorting");
    const Vector2Int s = Screen();
    auto centre = [&](float x, float y) {
        // A square of side 0 gives just the pixel of the point. This scene's camera shows 5 units
        // each way, so in portrait a unit is 192 pixels and (1.5, 1.5) falls on column 828, row
        // 672.
        const RectInt r = WorldSquare(x, y, 0, s, 5);
        return std::pair{r.x, r.y};
    };
    struct Case {
        float x;
        float y;
        Pixel color;
        const char* why;
    };
    const Case cases[] = {
        {1.5f, 1.5f, kGreen, "order 1 over the layer's order 0"},
        {1.5f, 0.5f, kRed, "order -1 under the layer, though made after it"},
        {0.5f, 0.5f, {255, 255, 0, 255}, "sorting layer 1 over layer 0, whatever the order"},
        {0.5f, 1.5f, kRed, "the layer where nothing covers it"},
        {-1.25f, -1.25f, {0, 255, 255, 255}, "equal places: the later one on top"},
        {-2.75f, -2.75f, {255, 0, 255, 255}, "the earlier one where the later does not reach"},
    };
    for (const Case& c : cases) {
        const auto [x, y] = centre(c.x, c.y);
        EXPECT_TRUE(shot.Pixel(x, y, c.color)) << c.why;
    }
}

INSTANTIATE_TEST_SUITE_P(Orientations, TileSceneTest,
                         ::testing::Values(Vector2Int{1080, 1920}, Vector2Int{1920, 1080}),
                         [](const auto& info) {
                             // gtest puts this name into the test's name, so it has to be unique
                             // within the suite and free of spaces and punctuation.
                             return info.param.x < info.param.y ? "Portrait" : "Landscape";
                         });

TEST(TileSceneDataTest, BadTileAndSpriteDataFailsTheLoadNamingWhereItIs) {
    Host::RegisterCameraType();
    Host::RegisterTileAndSpriteTypes();
    Host::Testing::HeadlessScene scene(GRAPHICS_TEST_SCENES_DIR);
    // The `mentions` all have to occur in the one message that the failed load throws, in no
    // particular order.
    struct Case {
        const char* scene;
        std::vector<const char*> mentions;
    };
    // A cell is named by its index in the scene's list, not by its coordinates, so 'cells[1]'
    // means that the entry before it was accepted. Some cases check the whole trail of file,
    // object, component and field; the others check only the part particular to them.
    const Case cases[] = {
        {"BadTileImage",
         {"BadTileImage.json", "object 'Board'", "component 'Host.Tilemap'", "field 'cells[0]'",
          "'Tiles/missing.png' cannot be read"}},
        {"BadTileNoColor",
         {"BadTileNoColor.json", "object 'Board'", "component 'Host.Tilemap'", "field 'cells[1]'",
          "a tile needs a \"color\" or an \"image\""}},
        {"BadTileEdge", {"field 'cells[0]'", "unknown edge style 'round' (known: bevel, flat)"}},
        {"BadTileKey", {"field 'cells[0]'", "unknown key 'colour'"}},
        {"BadTilePath", {"field 'cells[0]'", "must stay inside the asset folder"}},
        {"BadTileBoth", {"field 'cells[0]'", "not both"}},
        {"BadTileAlpha", {"field 'cells[0]'", "within 0 and 1"}},
        {"BadCellTwice", {"field 'cells[1]'", "cell (-2, 5, 0) is set twice"}},
        {"BadCellKey", {"field 'cells[0]'", "unknown key 'cel'"}},
        {"BadSpriteImage",
         {"object 'Hero'", "component 'Host.SpriteRenderer'", "field 'image'",
          "relative to the asset folder"}},
        {"BadSpritePicture", {"field 'image'", "'Tiles/broken.png' is not a picture"}},
        {"BadTileFile", {"field 'cells[0]'", "tile file 'Tiles/Nowhere.json' cannot be read"}},
        {"BadTileFileContent",
         {"BadTileFileContent.json", "field 'cells[0]'",
          "tile file 'Tiles/Odd.json': unknown edge style 'chamfer'"}},
        {"BadTileWide",
         {"BadTileWide.json", "object 'Board'", "component 'Host.Tilemap'", "field 'cells[1]'",
          "tile picture 'Tiles/wide.png' is 8191 x 2 pixels: at most 8190 x 8190 fit the tile "
          "atlas"}},
    };
    // A valid scene is loaded first, so there is something that a failed load could damage.
    scene.host.LoadSceneNow("Sorting");
    // The list is copied, so the later comparison is with the objects as they were, not with the
    // host's current list.
    const auto before = scene.host.Objects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        try {
            scene.host.LoadSceneNow(c.scene);
            // This is reached only when nothing was thrown. An exception of another type is not
            // caught here, and gtest then reports the test as failed.
            ADD_FAILURE() << "the load succeeded";
        } catch (const Host::InvalidDataError& e) {
            for (const char* m : c.mentions) EXPECT_THAT(e.what(), ::testing::HasSubstr(m));
        }
        // The earlier scene has to be in place, with the very same objects, after each failure.
        // That also gives the next case the same starting point.
        EXPECT_EQ(scene.host.ActiveSceneName(), "Sorting");
        EXPECT_EQ(scene.host.Objects(), before);
    }
}

TEST(ScreenshotCheckTest, AFailingCheckWritesTheScreenshotAndNamesItsFile) {
    Host::Testing::TempFolder folder;
    const char* previous = std::getenv("BLOCKFALL_SCREENSHOT_DIR");
    // The value is copied before setenv is called, because the pointer from getenv may no longer
    // be valid afterwards. From then on `previous` only tells whether the variable was set.
    const std::string restore = previous ? previous : "";
    setenv("BLOCKFALL_SCREENSHOT_DIR", (folder / "shots").c_str(), 1);
    // The backend has to live until the end of the test, as the codec is also used to decode the
    // file.
    Host::Backends::HeadlessBackend backend({6, 4});  // the codec that writes the PNG
    Host::Image image({6, 4}, kBlack);
    image.At(2, 1) = kRed;
    {
        const ScreenshotCheck check(image, "small");
        EXPECT_TRUE(check.Pixel(2, 1, kRed));
        EXPECT_TRUE(check.Fill({0, 2, 6, 2}, kBlack));
        // The check is skipped when that variable is set, since a file may then exist although
        // nothing has failed.
        if (!std::getenv("BLOCKFALL_KEEP_SCREENSHOTS")) {
            EXPECT_FALSE(std::filesystem::exists(check.Path()))
                << "nothing written while it passes";
        }

        // The result is kept in a variable instead of going to EXPECT_TRUE, so this intended
        // failure can be examined without failing the test.
        const auto failed = check.Pixel(2, 1, kGreen, 3);
        EXPECT_FALSE(failed);
        EXPECT_THAT(failed.message(), ::testing::HasSubstr("pixel (2, 1) is (255, 0, 0, 255)"));
        EXPECT_THAT(failed.message(), ::testing::HasSubstr(check.Path()));
        EXPECT_THAT(check.Path(), ::testing::StartsWith(folder / "shots"));
        EXPECT_THAT(check.Path(), ::testing::HasSubstr(
                                      "ScreenshotCheckTest.AFailingCheckWritesTheScreenshotAndNames"
                                      "ItsFile-small.png"));
        // The rectangle covers columns 4 to 6, and a 6 pixel wide picture ends at column 5, so the
        // check has to answer with a message.
        const auto outside = check.Fill({4, 0, 3, 1}, kBlack);
        EXPECT_THAT(outside.message(), ::testing::HasSubstr("leaves the 6 x 4 screenshot"));
    }
    std::ifstream file(
        folder /
            "shots/ScreenshotCheckTest.AFailingCheckWritesTheScreenshotAndNamesItsFile-small.png",
        std::ios::binary);
    // The extra parentheses around the first argument are needed: without them the line would
    // declare a function named bytes.
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    const Host::Image written = Host::CurrentImageCodec().Decode(bytes, "written");
    // PNG loses nothing, so the decoded pixels must be exactly those that were checked.
    EXPECT_TRUE(written.pixels == image.pixels);
    // A variable that was not set before is removed, not set to an empty string. The checks above
    // are all EXPECTs, because an ASSERT would return before this point and leave the changed
    // variable to later tests.
    if (previous) {
        setenv("BLOCKFALL_SCREENSHOT_DIR", restore.c_str(), 1);
    } else {
        unsetenv("BLOCKFALL_SCREENSHOT_DIR");
    }
}

}  // namespace
