// Tiles, the tile atlas and the tile layer's cells: block pictures, shared atlas places, the
// cell map and the patched vertex cache, drawn with one call.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "Host/Graphics/Camera.h"
#include "Host/Graphics/SpriteRenderer.h"
#include "Host/Graphics/TileAndSpriteTypes.h"
#include "Host/Graphics/TileAtlas.h"
#include "Host/Graphics/Tilemap.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/Screenshot.h"

namespace {

using Host::Color;
using Host::Image;
using Host::Tile;
using Host::TileEdge;
using Host::TilePtr;
using Host::Vector3Int;
using Pixel = Host::Image::Pixel;

// Tests tiles from the single picture up to whole layers: block pictures pixel by pixel, then the
// packing and textures of an atlas of the test's own, then layers in a headless scene. For layers,
// a screenshot shows that the result is right, while counters such as CacheRebuilds, SizedCount
// and LiveEntries show how much work led to it. TilemapTest supplies the scene, camera and tiles;
// its layers draw through the process-wide atlas, so entries there are counted from a starting
// value. Quadrants and PixelRect give the expected pictures and places. Brightness adds up the
// colour channels, 0 to 765 without alpha, to rank pixels as lighter or darker.
int Brightness(Pixel p) {
    return p.r + p.g + p.b;
}

TEST(TilePictureTest, ABevelledBlockIsLitTopLeftAndShadedBottomRightWithAnOutline) {
    const Color color{0.2f, 0.5f, 0.8f, 1};
    const Image block = Host::MakeBlockPicture(color, TileEdge::Bevel, 1, 64);
    ASSERT_EQ(block.size, (Host::Vector2Int{64, 64}));
    const Pixel face = block.At(32, 32);
    EXPECT_EQ(face, Host::ToPixel(color)) << "the face shows the colour itself";
    // The four probes lie 5 pixels in from their edges, 58 being 63 - 5, so they are past the
    // outline and on the rims.
    const Pixel top = block.At(32, 5);
    const Pixel left = block.At(5, 32);
    const Pixel bottom = block.At(32, 58);
    const Pixel right = block.At(58, 32);
    EXPECT_EQ(top, left);
    EXPECT_EQ(bottom, right);
    // The margin of 60 is in summed channels, about 20 for each of the three, so a barely visible
    // rim does not pass.
    EXPECT_GT(Brightness(top), Brightness(face) + 60);
    EXPECT_LT(Brightness(bottom), Brightness(face) - 60);
    // At the top-right and bottom-left corners the diagonal splits light from shade.
    EXPECT_EQ(block.At(50, 4), top);
    // This is the mirror image of (50, 4) across the diagonal from bottom left to top right.
    // Pixels whose x + y is below 63 are lit and those above it shaded: 50 + 4 = 54, 59 + 13 = 72.
    EXPECT_EQ(block.At(59, 13), bottom);
    EXPECT_EQ(block.At(4, 50), top);
    EXPECT_EQ(block.At(13, 59), bottom);
    // The outermost pixels are darker than either rim, all around: neighbours stay apart.
    for (auto [x, y] : {std::pair{32, 0}, {0, 32}, {63, 32}, {32, 63}, {0, 0}, {63, 63}}) {
        // The comparison is with the shaded rim, the darker of the two, so it covers the lit one
        // as well.
        EXPECT_LT(Brightness(block.At(x, y)), Brightness(bottom)) << x << "," << y;
    }
    for (const Pixel& p : block.pixels) EXPECT_EQ(p.a, 255);
}

TEST(TilePictureTest, AFlatBlockIsOneColourAndTheAlphaMultipliesTheColoursAlpha) {
    const Image flat = Host::MakeBlockPicture({1, 0, 0, 0.5f}, TileEdge::Flat, 0.5f, 16);
    // The two alphas multiply: 0.5 * 0.5 = 0.25, which is 64 of 255. The red stays at 255, so the
    // colour is not premultiplied by the alpha.
    for (const Pixel& p : flat.pixels) ASSERT_EQ(p, (Pixel{255, 0, 0, 64}));
}

TEST(TileAtlasTest, EqualPicturesShareAPlaceThatOutlivesAllButTheLastUse) {
    Host::TileAtlas atlas;
    const Image red = Host::MakeBlockPicture({1, 0, 0, 1}, TileEdge::Flat, 1, 8);
    const Image blue = Host::MakeBlockPicture({0, 0, 1, 1}, TileEdge::Flat, 1, 8);
    // Adding an equal picture returns the same entry and counts one more use. Red now has two uses
    // and blue one, while only two entries are live.
    const int a = atlas.Add(red);
    const int b = atlas.Add(red);
    const int c = atlas.Add(blue);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(atlas.LiveEntries(), 2);
    atlas.Release(a);
    EXPECT_EQ(atlas.LiveEntries(), 2) << "one use is left";
    // After one of the two releases, the entry and its place must still be valid for the other
    // user.
    EXPECT_EQ(atlas.PixelRect(b).width, 8);
    atlas.Release(b);
    EXPECT_EQ(atlas.LiveEntries(), 1);
    // Each Add allows exactly one Release; releasing an entry without uses throws instead of
    // letting its count go wrong.
    EXPECT_THROW(atlas.Release(b), Host::ArgumentOutOfRangeError) << "released twice";
    EXPECT_THROW(atlas.Add(Image()), Host::ArgumentOutOfRangeError);
}

// Every live entry's place shows its picture, and its border repeats the picture's edge.
void ExpectPlacesHoldTheirPictures(const Host::TileAtlas& atlas, const std::vector<int>& entries,
                                   const std::vector<Image>& pictures) {
    // The two lists run in parallel, entry i holding picture i, so callers have to add to and
    // erase from both alike.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Host::RectInt r = atlas.PixelRect(entries[i]);
        const Image& p = pictures[i];
        // A size mismatch has to stop here, as the loops below would otherwise read outside the
        // picture. An ASSERT in a helper returns only from the helper, and the calling test goes
        // on.
        ASSERT_EQ(r.width, p.size.x);
        ASSERT_EQ(r.height, p.size.y);
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                ASSERT_EQ(atlas.Picture().At(r.x + x, r.y + y), p.At(x, y)) << "entry " << i;
            }
        }
        // The border is one pixel wide: the pixel diagonally outside the top-left corner repeats
        // that corner, and the one to the right of the last row repeats that row's end.
        EXPECT_EQ(atlas.Picture().At(r.x - 1, r.y - 1), p.At(0, 0));
        EXPECT_EQ(atlas.Picture().At(r.x + r.width, r.y + r.height - 1),
                  p.At(r.width - 1, r.height - 1));
        const Host::RectF uv = atlas.Uv(entries[i]);
        // Texture coordinates are fractions of the atlas, so multiplying by its present size has
        // to give back the pixel place. They change when the atlas grows, even for an entry that
        // stays where it is.
        EXPECT_FLOAT_EQ(uv.x * atlas.Size().x, static_cast<float>(r.x));
        EXPECT_FLOAT_EQ(uv.width * atlas.Size().x, static_cast<float>(r.width));
    }
}

TEST(TileAtlasTest, AFullAtlasPacksAgainReusingFreedPlacesAndGrowsOnlyWhenItMust) {
    Host::TileAtlas atlas;
    std::vector<Image> pictures;
    std::vector<int> entries;
    // 62 + 2 border pixels: exactly four to a row and four rows in the first atlas.
    auto picture = [](int i) {
        // Each i gives another colour. Equal pictures would share one entry, and the atlas would
        // not fill up as planned.
        return Host::MakeBlockPicture({i / 40.0f, 0.5f, 1 - i / 40.0f, 1}, TileEdge::Bevel, 1, 62);
    };
    for (int i = 0; i < 16; ++i) {
        pictures.push_back(picture(i));
        entries.push_back(atlas.Add(pictures.back()));
    }
    // Sixteen places of 64 x 64 pixels fill 256 x 256 exactly, so the next Add has no room left
    // without a release or growth.
    EXPECT_EQ(atlas.Size(), (Host::Vector2Int{256, 256}));
    const auto layout = atlas.Layout();
    ExpectPlacesHoldTheirPictures(atlas, entries, pictures);

    // Freeing one makes room for one more at the same size, after packing again.
    atlas.Release(entries[3]);
    // Entry 3 leaves both lists at the same index, so that the remaining pairs still belong
    // together.
    entries.erase(entries.begin() + 3);
    pictures.erase(pictures.begin() + 3);
    pictures.push_back(picture(20));
    entries.push_back(atlas.Add(pictures.back()));
    EXPECT_EQ(atlas.Size(), (Host::Vector2Int{256, 256}));
    EXPECT_NE(atlas.Layout(), layout) << "packing again moved entries";
    // The entry numbers kept from before the packing are still good, though their places have
    // moved. A rectangle or texture coordinate read before an Add may therefore be out of date
    // after it.
    ExpectPlacesHoldTheirPictures(atlas, entries, pictures);

    const auto packed = atlas.Layout();
    pictures.push_back(picture(21));
    // This is the seventeenth live picture. Nothing was freed this time, so packing again cannot
    // help and both sides of the atlas double.
    entries.push_back(atlas.Add(pictures.back()));
    EXPECT_EQ(atlas.Size(), (Host::Vector2Int{512, 512}));
    EXPECT_NE(atlas.Layout(), packed);
    ExpectPlacesHoldTheirPictures(atlas, entries, pictures);
}

TEST(TileAtlasTest, EachRendererGetsItsOwnUpToDateTexture) {
    Host::TileAtlas atlas;
    Host::Backends::HeadlessBackend first({8, 8});
    Host::Backends::HeadlessBackend second({8, 8});
    // An atlas without entries has no texture, so callers have to expect null.
    EXPECT_EQ(atlas.Get(first.Renderer()), nullptr) << "nothing to upload";
    atlas.Add(Host::MakeBlockPicture({1, 0, 0, 1}, TileEdge::Flat, 1, 8));
    const Host::Texture* texture = atlas.Get(first.Renderer());
    ASSERT_NE(texture, nullptr);
    // A texture belongs to the renderer that made it, so the one atlas keeps a separate texture
    // for each renderer that asks.
    EXPECT_EQ(texture->RendererId(), first.Renderer().Id());
    EXPECT_EQ(texture->Size(), atlas.Size());
    EXPECT_EQ(atlas.Get(first.Renderer()), texture) << "kept while nothing changed";
    const Host::Texture* other = atlas.Get(second.Renderer());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->RendererId(), second.Renderer().Id());
}

// A renderer that counts the device calls it passes on (textures are made by the one it wraps,
// so they carry that one's id, not this one's).
class CountingRenderer final : public Host::Renderer {
public:
    // The wrapped renderer is only referred to, not owned, and has to outlive this one.
    explicit CountingRenderer(Host::Renderer& inner) : inner_(inner) {}
    // This count adds up over all calls, while the vertices, indices and texture below are those
    // of the latest call only.
    int geometryCalls = 0;
    std::size_t vertices = 0;
    std::size_t indices = 0;
    const Host::Texture* texture = nullptr;

    Host::Vector2Int OutputSize() const override { return inner_.OutputSize(); }
    void Clear(Color color) override { inner_.Clear(color); }
    void FillRect(Host::RectInt rect, Color color) override { inner_.FillRect(rect, color); }
    std::shared_ptr<Host::Texture> CreateTexture(const Image& image, bool smooth) override {
        return inner_.CreateTexture(image, smooth);
    }
    void UpdateTexture(Host::Texture& t, const Image& image) override {
        inner_.UpdateTexture(t, image);
    }
    void DrawGeometry(const Host::Texture* t, std::span<const Host::Vertex> v,
                      std::span<const int> i) override {
        // The call is recorded and then passed on, so the picture is drawn as it would be without
        // the counter.
        ++geometryCalls;
        vertices = v.size();
        indices = i.size();
        texture = t;
        inner_.DrawGeometry(t, v, i);
    }
    void DrawLines(std::span<const Host::Vector2> points, Color color) override {
        inner_.DrawLines(points, color);
    }
    void SetClip(std::optional<Host::RectInt> clip) override { inner_.SetClip(clip); }

private:
    Host::Renderer& inner_;
};

class TilemapTest : public ::testing::Test {
protected:
    TilemapTest() {
        Host::RegisterCameraType();
        Host::RegisterTileAndSpriteTypes();
        // No scene file is loaded here: the camera is made in code, and the tests add their layers
        // themselves.
        auto cameraObject = scene.host.CreateObject("Camera");
        camera = cameraObject->AddComponent<Host::Camera>();
        camera->SetOrthographicSize(5);  // 100 px a unit on the 1000 px high screen
    }

    Host::Ref<Host::Tilemap> AddLayer(const char* name, Host::Vector3 position = {}) {
        auto object = scene.host.CreateObject(name);
        object->SetLocalPosition(position);
        return object->AddComponent<Host::Tilemap>();
    }

    Host::Testing::HeadlessScene scene{GRAPHICS_TEST_SCENES_DIR, {600, 1000}};
    Host::Ref<Host::Camera> camera;
    // The tiles are made anew for each test, so what a tile reports about its sized pictures
    // starts afresh. Blue is half transparent, so a cell drawn twice by mistake would come out
    // brighter than one drawn once.
    const TilePtr red = Tile::Block({1, 0, 0, 1}, TileEdge::Flat);
    const TilePtr green = Tile::Block({0, 1, 0, 1}, TileEdge::Bevel);
    const TilePtr blue = Tile::Block({0, 0, 1, 1}, TileEdge::Flat, 0.5f);
};

TEST_F(TilemapTest, CellsAreSetReplacedAndClearedWithoutBounds) {
    auto layer = AddLayer("Layer", {0.5f, -2, 0});
    struct Step {
        Vector3Int cell;
        TilePtr tile;
        std::size_t count;
    };
    // The steps run in order on one layer, and each count is the total after its step. The cells
    // far from the origin count like the near ones, as the layer has no bounds to exceed.
    const Step steps[] = {
        {{0, 0, 0}, red, 1},
        {{-7, -300, 0}, green, 2},  // far out, negative
        {{-7, -300, 1}, blue, 3},   // z is a cell of its own
        {{0, 0, 0}, blue, 3},       // replaced
        {{0, 0, 0}, nullptr, 2},    // cleared
        {{5, 5, 0}, nullptr, 2},    // clearing an empty cell does nothing
        {{100000, -100000, 0}, red, 3},
    };
    for (const Step& s : steps) {
        layer->SetTile(s.cell, s.tile);
        EXPECT_EQ(layer->GetTile(s.cell), s.tile);
        EXPECT_EQ(layer->HasTile(s.cell), s.tile != nullptr);
        EXPECT_EQ(layer->TileCount(), s.count);
    }
    EXPECT_EQ(layer->GetTile({-7, -300, 0}), green);
    EXPECT_EQ(layer->GetTile({-7, -300, 1}), blue);
    layer->ClearAllTiles();
    EXPECT_EQ(layer->TileCount(), 0u);
    // The cleared cell is one of the far ones, so clearing is shown to reach beyond the cells
    // around the origin.
    EXPECT_FALSE(layer->HasTile({-7, -300, 0}));
}

TEST_F(TilemapTest, CellsCoverHalfOpenWorldSquaresFromTheLayersPosition) {
    auto layer = AddLayer("Layer", {0.5f, -2, 0});
    layer->cellSize = 0.5f;
    // A cell's world position is its lower-left corner: 0.5 - 3 * 0.5 = -1 across and -2 + 2 * 0.5
    // = -1 up.
    EXPECT_EQ(layer->CellToWorld({-3, 2, 0}), (Host::Vector3{-1, -1, 0}));
    struct Case {
        Host::Vector3 world;
        Vector3Int cell;
    };
    // The layer's position is taken off, the rest divided by the cell size and rounded down. For x
    // = 0.49 that is -0.01 / 0.5 = -0.02, which belongs to cell -1; cutting off the fraction would
    // give 0. For x = 1 it is exactly 1.
    const Case cases[] = {
        {{0.5f, -2, 0}, {0, 0, 0}},  // the lower-left corner belongs to the cell
        {{0.99f, -1.51f, 0}, {0, 0, 0}},
        {{1, -1.5f, 0}, {1, 1, 0}},  // the upper and right edges belong to the next one
        {{0.49f, -2.01f, 0}, {-1, -1, 0}},
        {{-1, -1, 0}, {-3, 2, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layer->WorldToCell(c.world), c.cell) << c.world.x << "," << c.world.y;
    }
}

TEST_F(TilemapTest, ALayerOfTwoHundredCellsOfSeveralKindsIsOneDrawCall) {
    auto layer = AddLayer("Layer", {-3, -5, 0});
    const TilePtr kinds[] = {red, green, blue, Tile::Block({1, 1, 0, 1})};
    // The index fills 10 columns and 20 rows, with the four kinds taking turns, so one call has to
    // serve cells with different pictures.
    for (int i = 0; i < 200; ++i) layer->SetTile({i % 10, i / 10, 0}, kinds[i % 4]);
    CountingRenderer counting(scene.backend.Renderer());
    const Host::CameraView view = camera->View(counting.OutputSize());
    Host::DrawContext context{counting, view};
    // The layer is drawn by hand with the counting renderer, so the camera and anything else in
    // the scene add no calls.
    layer->Draw(context);
    EXPECT_EQ(counting.geometryCalls, 1);
    // Each cell takes 4 vertices and 6 indices, two triangles: 200 cells make 800 and 1200.
    EXPECT_EQ(counting.vertices, 800u);
    EXPECT_EQ(counting.indices, 1200u);
    ASSERT_NE(counting.texture, nullptr);
    EXPECT_EQ(counting.texture->Size(), Host::TileAtlas::Shared().Size()) << "the atlas";

    // Changing cells between frames patches the cache: still one call, nothing recomputed.
    const auto rebuilds = layer->CacheRebuilds();
    // The first 50 cells get the next kind in turn, so each one really changes.
    for (int i = 0; i < 50; ++i) layer->SetTile({i % 10, i / 10, 0}, kinds[(i + 1) % 4]);
    // Row 19 is the last row filled. Clearing its 10 cells leaves 190, and 190 * 4 = 760 vertices.
    for (int i = 0; i < 10; ++i) layer->SetTile({i, 19, 0}, nullptr);
    layer->Draw(context);
    EXPECT_EQ(counting.geometryCalls, 2);
    EXPECT_EQ(counting.vertices, 760u);
    EXPECT_EQ(layer->CacheRebuilds(), rebuilds);
}

TEST_F(TilemapTest, APatchedLayerDrawsExactlyAsOneBuiltFromScratch) {
    // Every kind is drawn in the first frame, so its picture at the cells' size is made there.
    const TilePtr pattern[] = {red, green, blue};
    auto patched = AddLayer("Patched", {-2.5f, -4, 0});
    for (int x = 0; x < 5; ++x) {
        // The + 2 keeps the index from going negative in the lowest row, where y is -2: a negative
        // left side of % would give a negative index.
        for (int y = -2; y < 6; ++y) patched->SetTile({x, y, 0}, pattern[(x + y + 2) % 3]);
    }
    // The first frame builds the cache, and the count of rebuilds is read only after it, so what
    // follows can be told apart as patches.
    scene.Step();
    const auto rebuilds = patched->CacheRebuilds();

    // Replace, clear in the middle and at the end of the dense list, add new cells, between
    // frames that draw each state.
    const std::vector<std::pair<Vector3Int, TilePtr>> changes = {
        {{0, 0, 0}, blue},      {{2, 3, 0}, nullptr},  {{4, 5, 0}, nullptr},
        {{-1, -3, 0}, blue},    {{0, -2, 0}, nullptr}, {{2, 3, 0}, green},
        {{-1, -3, 0}, nullptr}, {{6, 1, 0}, red},      {{3, 3, 0}, blue},
    };
    for (const auto& [cell, tile] : changes) {
        patched->SetTile(cell, tile);
        // A frame after each change makes the layer apply it alone to an existing cache. Setting
        // all the changes before one frame would not test each state.
        scene.Step();
    }
    EXPECT_EQ(patched->CacheRebuilds(), rebuilds) << "no change of view: only patches";
    const Image patchedShot = scene.Screenshot();

    // Both layers cover the same place, so only one may be active when its picture is taken.
    patched->GameObject()->SetActive(false);
    auto fresh = AddLayer("Fresh", {-2.5f, -4, 0});
    for (int x = 0; x < 5; ++x) {
        for (int y = -2; y < 6; ++y) fresh->SetTile({x, y, 0}, pattern[(x + y + 2) % 3]);
    }
    // The fresh layer gets the same changes before its first frame, so its cache is built straight
    // from the final cells and never patched.
    for (const auto& [cell, tile] : changes) fresh->SetTile(cell, tile);
    scene.Step();
    Host::Testing::ScreenshotCheck check(scene.Screenshot(), "fresh");
    // The pixels have to be identical. The order in which the dense list holds the cells may
    // differ between the two layers, but that must not show.
    EXPECT_TRUE(patchedShot.pixels == check.Shot().pixels)
        << check.Failure("the patched layer differs").message();

    // A camera move recomputes the cache once, to the same picture as a fresh layer.
    patched->GameObject()->SetActive(true);
    fresh->GameObject()->SetActive(false);
    // At 100 pixels a unit the move shifts the picture by 25 and 50 whole pixels, and all the
    // cached positions are out of date.
    camera->Object().SetLocalPosition({0.25f, 0.5f, -10});
    scene.Step();
    // The second frame, with the camera at rest, shows that one move costs a single rebuild.
    scene.Step();
    EXPECT_EQ(patched->CacheRebuilds(), rebuilds + 1);
    const Image moved = scene.Screenshot();
    patched->GameObject()->SetActive(false);
    fresh->GameObject()->SetActive(true);
    scene.Step();
    EXPECT_TRUE(moved.pixels == scene.Screenshot().pixels);
}

// 8 x 8 pixels: red top left, green top right, blue bottom left, white bottom right.
Image Quadrants() {
    Image quadrants({8, 8});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Row 0 is the top of a picture, so rows 0 to 3 are the upper half.
            quadrants.At(x, y) = y < 4
                                     ? (x < 4 ? Pixel{255, 0, 0, 255} : Pixel{0, 255, 0, 255})
                                     : (x < 4 ? Pixel{0, 0, 255, 255} : Pixel{255, 255, 255, 255});
        }
    }
    return quadrants;
}

// The screen rectangle of the world rectangle with lower-left corner `min` and size `size`, its
// edges at the nearest whole pixels.
Host::RectInt PixelRect(const Host::CameraView& view, Host::Vector2 min, Host::Vector2 size) {
    // The pixel rectangle starts at its top left, which is the world rectangle's upper edge, min.y
    // + size.y.
    const Host::Vector2 a = view.WorldToPixel({min.x, min.y + size.y});
    const Host::Vector2 b = view.WorldToPixel({min.x + size.x, min.y});
    const int left = static_cast<int>(std::lround(a.x));
    const int top = static_cast<int>(std::lround(a.y));
    // The size is the distance between the rounded edges, not the rounded size itself, so
    // neighbours share an edge and leave no gap or overlap. With cells of 39.68 pixels starting at
    // 0, the edges fall on 0, 40 and 79, and the widths are 40 and 39.
    return {left, top, static_cast<int>(std::lround(b.x)) - left,
            static_cast<int>(std::lround(b.y)) - top};
}

TEST_F(TilemapTest, CellsAtAFractionalScaleLandOnWholePixelsShowingTheirPicturesUnstretched) {
    camera->SetOrthographicSize(6.3f);  // 79.37 px a unit: cells of 39.68 px
    const Image quadrants = Quadrants();
    const Color orange{0.9f, 0.5f, 0.2f, 1};
    struct Kind {
        TilePtr tile;
        std::function<Image(Host::Vector2Int)> picture;  // what a cell of a size shows
    };
    const Kind kinds[] = {
        {green,
         [](Host::Vector2Int s) {
             return Host::MakeBlockPicture({0, 1, 0, 1}, TileEdge::Bevel, 1, s);
         }},
        {Tile::Block(orange),
         [&](Host::Vector2Int s) { return Host::MakeBlockPicture(orange, TileEdge::Bevel, 1, s); }},
        {Tile::FromPicture(quadrants, "quadrants"),
         [&](Host::Vector2Int s) { return Host::ScaleNearest(quadrants, s); }},
    };
    const Host::Vector3 origin{-2.3f, -1.7f, 0};
    auto layer = AddLayer("Layer", origin);
    layer->cellSize = 0.5f;
    for (int x = 0; x < 7; ++x) {
        // A step to the right moves on by one kind and a step up by two, so cells side by side
        // never show the same kind and a shifted edge cannot go unnoticed.
        for (int y = 0; y < 7; ++y) layer->SetTile({x, y, 0}, kinds[(x + 2 * y) % 3].tile);
    }
    scene.Step();
    Host::Testing::ScreenshotCheck shot(scene.Screenshot(), "fractional");
    const Host::CameraView view = camera->View();
    std::set<int> widths;
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 7; ++y) {
            const Host::RectInt r =
                PixelRect(view, {origin.x + 0.5f * x, origin.y + 0.5f * y}, {0.5f, 0.5f});
            widths.insert(r.width);
            // The expected picture is made at the cell's own whole-pixel size, so a picture made
            // for 40 pixels and squeezed into 39 would fail.
            const Image expected = kinds[(x + 2 * y) % 3].picture({r.width, r.height});
            for (int py = 0; py < r.height; ++py) {
                for (int px = 0; px < r.width; ++px) {
                    // The first wrong pixel ends the test, as thousands of messages would follow
                    // otherwise.
                    ASSERT_EQ(shot.Shot().At(r.x + px, r.y + py), expected.At(px, py))
                        << shot.Failure("cell " + std::to_string(x) + "," + std::to_string(y) +
                                        " at (" + std::to_string(px) + ", " + std::to_string(py) +
                                        ")")
                               .message();
                }
            }
        }
    }
    // Both widths have to occur, which proves that the chosen scale really exercises the rounding.
    EXPECT_EQ(widths, (std::set<int>{39, 40})) << "the cells' sizes differ by a pixel at most";
}

TEST_F(TilemapTest, PicturesAtTheCellsSizeAreKeptWhileUsedAndMadeAgainWhenTheSizeHolds) {
    Host::TileAtlas& atlas = Host::TileAtlas::Shared();
    // The count is taken when the fixture's tiles exist but have not been drawn, so the pictures
    // made for a cell size show up as an increase.
    const int liveBefore = atlas.LiveEntries();
    auto first = AddLayer("First");
    auto second = AddLayer("Second", {3, 0, 0});
    for (int i = 0; i < 4; ++i) {
        first->SetTile({i, 0, 0}, green);
        second->SetTile({i, 0, 0}, green);
    }
    // The middle of cell (0, 0) is looked up through the current view on each call, so the probe
    // follows the zoom.
    const auto centre = [&] {
        const Host::Vector2 p = camera->View().WorldToPixel({0.5f, 0.5f});
        return scene.Screenshot().At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Pixel face = Host::ToPixel({0, 1, 0, 1});
    scene.Step();
    EXPECT_EQ(green->SizedCount(), 1u) << "one size, shared by both layers' cells";
    EXPECT_EQ(atlas.LiveEntries(), liveBefore + 1);
    const auto rebuilds = first->CacheRebuilds();
    scene.Step(3);
    EXPECT_EQ(first->CacheRebuilds(), rebuilds) << "kept, not made again, while nothing changes";

    struct Zoom {
        float orthographicSize;
        std::size_t sizes;  // of green's pictures made at a size, after the frame
        const char* why;
    };
    // The rows run in order, one frame each, and depend on the ones before. A size change after a
    // steady frame makes the picture at once; a change in the very next frame drops to stretching;
    // a frame without change makes it again. The cell goes from 100 pixels to 500 / 4 = 125 in the
    // first row, and to 500 in the last two.
    const Zoom zooms[] = {
        {4, 1, "a new size: the old one given back, the new one made"},
        {4.1f, 0, "changing again in the next frame: a zoom under way stretches"},
        {4.2f, 0, "still changing"},
        {4.2f, 1, "held for a frame: made at the size again"},
        {2.5f, 1, "a single change is made at once"},
        {2.5f, 1, "held"},
        {1, 0, "500 px a cell, more than is ever made: stretched"},
        {1, 0, "held, but still too large"},
    };
    for (const Zoom& z : zooms) {
        SCOPED_TRACE(z.why);
        camera->SetOrthographicSize(z.orthographicSize);
        scene.Step();
        EXPECT_EQ(green->SizedCount(), z.sizes);
        EXPECT_EQ(centre(), face) << "the cell shows its tile";
    }
    // Back at the first size, which was kept unused: nothing is made.
    std::uint64_t made = Tile::SizedPicturesMade();
    // This is the 100 pixel size of the first frames. It was given back but kept, so it comes into
    // use again without the counter moving.
    camera->SetOrthographicSize(5);
    scene.Step();
    EXPECT_EQ(green->SizedCount(), 1u);
    EXPECT_EQ(Tile::SizedPicturesMade(), made) << "a size kept unused serves again";

    // A cell that comes and goes, as a falling piece's do, is not made again each time.
    const TilePtr piece = Tile::Block({0.9f, 0.5f, 0.2f, 1});
    for (int step = 0; step < 10; ++step) {
        // The piece is shown for one frame and gone in the next, ten times over three columns. Its
        // picture falls out of use each time, and only the keeping of unused sizes holds the total
        // at one more.
        first->SetTile({step % 3, 2, 0}, piece);
        scene.Step();
        first->SetTile({step % 3, 2, 0}, nullptr);
        scene.Step();
    }
    EXPECT_EQ(Tile::SizedPicturesMade(), made + 1);

    // Screens left behind: the sizes released last are kept, older ones freed.
    for (float size : {2.0f, 3.125f, 3.90625f, 6.25f, 10.0f, 12.5f, 20.0f, 25.0f}) {  // whole px
        camera->SetOrthographicSize(size);
        // Each size gets two frames, so it is held and its picture made. The eight sizes give
        // cells of 250, 160, 128, 80, 50, 40, 25 and 20 pixels, which is meant to fill the store
        // of unused sizes past its limit.
        scene.Step(2);
    }
    EXPECT_EQ(green->SizedCount(), 1u);
    // One size is in use, the last one, and the unused ones are held at the limit however many
    // came before.
    EXPECT_EQ(green->KeptSizes(), 1 + Tile::kKeptUnusedSizes);

    scene.host.Destroy(second->GameObject());
    scene.Step();
    // SizedCount tells how many sizes are in use, not how many cells use them, so losing the
    // second layer leaves it at 1.
    EXPECT_EQ(green->SizedCount(), 1u) << "the first layer's cells still use it";
    first->ClearAllTiles();
    // Clearing the cells gives their pictures back at once, without a frame in between.
    EXPECT_EQ(green->SizedCount(), 0u);
    EXPECT_EQ(atlas.LiveEntries(),
              liveBefore + 1 + static_cast<int>(green->KeptSizes() + piece->KeptSizes()))
        << "the tiles' own pictures and the sizes kept unused";
}

TEST_F(TilemapTest, ASpriteLandsOnWholePixelsDrawnFromItsPictureScaledOnceToThatSize) {
    const auto picture = std::make_shared<const Host::SpritePicture>(Quadrants(), "quadrants");
    auto object = scene.host.CreateObject("Sprite");
    object->SetLocalPosition({-0.263f, 0.418f, 0});
    auto sprite = object->AddComponent<Host::SpriteRenderer>();
    sprite->image = picture;
    sprite->size = {1.37f, 0.91f};
    // With the pivot at (0, 0) the object's position is the sprite's lower-left corner, which is
    // what the rectangle below assumes.
    sprite->pivot = {0, 0};
    const auto drawn = [&] {
        const float scale = object->LocalScale().x;
        // The scale is read on each call, so the same helper gives the place after the object has
        // been scaled.
        return PixelRect(camera->View(), {-0.263f, 0.418f}, {1.37f * scale, 0.91f * scale});
    };
    scene.Step();
    const Host::RectInt r = drawn();
    {
        Host::Testing::ScreenshotCheck shot(scene.Screenshot(), "sprite");
        const Image expected = Host::ScaleSmooth(picture->Picture(), {r.width, r.height});
        // At 100 pixels a unit the left edge 273.7 rounds to 274 and the right edge 410.7 to 411,
        // a width of 137. The top 367.2 and bottom 458.2 become 367 and 458, a height of 91.
        ASSERT_EQ(expected.size, (Host::Vector2Int{137, 91}));
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                ASSERT_EQ(shot.Shot().At(r.x + x, r.y + y), expected.At(x, y))
                    << shot.Failure("at (" + std::to_string(x) + ", " + std::to_string(y) + ")")
                           .message();
            }
        }
        EXPECT_TRUE(shot.Pixel(r.x - 1, r.y + 5, {0, 0, 0, 255}));
        EXPECT_TRUE(shot.Pixel(r.x + r.width, r.y + 5, {0, 0, 0, 255}));
    }
    // The pointer AtSize returns counts as one use, so more than one means that the sprite still
    // holds the same copy. It asks for the size of the first frame, also after the sprite has been
    // scaled.
    const auto heldBySprite = [&] { return picture->AtSize({r.width, r.height}).use_count() > 1; };
    scene.Step(2);
    EXPECT_TRUE(heldBySprite()) << "the scaled copy is kept while its size holds";

    // Scaled in every frame: the copy is given up while the size keeps changing, and made
    // again once it holds.
    for (float scale : {1.1f, 1.2f, 1.3f}) {
        object->SetLocalScale({scale, scale, 1});
        // A frame after each new scale makes the size differ from one frame to the next, which a
        // loop without frames would not show to the sprite.
        scene.Step();
    }
    EXPECT_FALSE(heldBySprite());
    const Host::RectInt stretched = drawn();
    const Image shot = scene.Screenshot();
    // While stretched, the sprite is only checked near two opposite corners, 2 pixels in from the
    // edges, where the quadrants are still plain red and white.
    EXPECT_EQ(shot.At(stretched.x + 2, stretched.y + 2), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(shot.At(stretched.x + stretched.width - 3, stretched.y + stretched.height - 3),
              (Pixel{255, 255, 255, 255}));
    // This frame has the same scale as the one before, so the size now counts as held.
    scene.Step();
    const Host::Vector2Int now{stretched.width, stretched.height};
    EXPECT_GT(picture->AtSize(now).use_count(), 1) << "made again at the size that held";
}

TEST_F(TilemapTest, AClonedLayerHasItsOwnCopyOfTheCells) {
    auto layer = AddLayer("Layer");
    layer->SetTile({1, 2, 0}, red);
    // The original is drawn once before it is cloned, so it has a filled cache that the copy could
    // wrongly take over.
    scene.Step();
    auto copy = scene.host.InstantiateComponent(layer, nullptr).As<Host::Tilemap>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetTile({1, 2, 0}), red);
    // The copy loses the original's cell and gains another, and the original must show neither
    // change.
    copy->SetTile({1, 2, 0}, nullptr);
    copy->SetTile({-2, -3, 0}, green);
    EXPECT_EQ(layer->GetTile({1, 2, 0}), red);
    EXPECT_FALSE(layer->HasTile({-2, -3, 0}));
    // Only the copy is left to draw, so what the screenshot shows cannot come from the original.
    layer->GameObject()->SetActive(false);
    scene.Step();
    // The copy draws its own cells, not the original's cache.
    const Host::CameraView view = camera->View();
    // These are the middles of the cells (-2, -3) and (1, 2), each half a unit in from the cell's
    // lower-left corner. The first has to show the copy's green, and the second black, as the copy
    // no longer has that cell.
    const Host::Vector2 inCopy = view.WorldToPixel({-1.5f, -2.5f});
    const Host::Vector2 inOriginal = view.WorldToPixel({1.5f, 2.5f});
    const Image shot = scene.Screenshot();
    EXPECT_GT(shot.At(static_cast<int>(inCopy.x), static_cast<int>(inCopy.y)).g, 200);
    EXPECT_EQ(shot.At(static_cast<int>(inOriginal.x), static_cast<int>(inOriginal.y)),
              (Pixel{0, 0, 0, 255}));
}

}  // namespace
