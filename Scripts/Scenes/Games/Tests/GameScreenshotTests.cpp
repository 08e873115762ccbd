// The game screen as a player sees it: a known board drawn with the expected colours at the
// expected cells, in portrait and in landscape.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Host/Graphics/Camera.h"
#include "Host/Graphics/Tilemap.h"
#include "Host/Testing/Screenshot.h"
#include "Host/Testing/TempFolder.h"
#include "Scripts/Entities/Tests/BoardTesting.h"
#include "Scripts/Scenes/Games/Components/BoardFrame.h"
#include "Scripts/Scenes/Games/Tests/GameScreen.h"

namespace {

using Entities::Blockfalls::Board;
using Entities::Blockfalls::BoardTestAccess;
using Host::Image;
using Scenes::Games::Testing::GameScreen;

// The play area: 24 world units high on every screen of these sizes; the board's centre stands
// 1.6 units below the screen's centre.
constexpr float kVisibleHeight = 24;
constexpr float kBoardCentreY = -1.6f;

struct ScreenCase {
    const char* name;
    Host::Vector2Int size;
};

class GameScreenshotTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    // The screen pixel at the centre of board cell (x, y).
    Host::Vector2Int CellCentre(int x, int y) const {
        const auto size = GetParam().size;
        const float ppu = static_cast<float>(size.y) / kVisibleHeight;
        const float wx = -5 + x + 0.5f;
        const float wy = kBoardCentreY - 10 + y + 0.5f;
        return {static_cast<int>(std::lround(size.x * 0.5f + wx * ppu)),
                static_cast<int>(std::lround(size.y * 0.5f - wy * ppu))};
    }
    static int Luminance(Image::Pixel p) { return (p.r * 3 + p.g * 6 + p.b) / 10; }

    Host::Testing::TempFolder data{"blockfall-shot"};
};

TEST_P(GameScreenshotTest, AKnownBoardShowsItsCellsThePieceItsShadowThePreviewsAndTheScore) {
    GameScreen game(data.Path(), GetParam().size);
    auto board = game.Board();
    auto view = game.Find("Board")->GetComponent<Scenes::Games::Components::BoardView>();
    // Bottom row: schemes 1 to 7 from the left, then three empty cells; second row: scheme 3
    // flavours 1 to 4 in columns 0 to 3.
    for (int s = 1; s <= 7; ++s) BoardTestAccess::SetCell(*board, s - 1, 0, s * 10 + 1);
    for (int f = 1; f <= 4; ++f) BoardTestAccess::SetCell(*board, f - 1, 1, 30 + f);
    // The grid is rebuilt from the board's cells, which hold landed pieces only: the falling
    // piece is put back on top, as the piece observer draws it.
    view->RefreshTileLayer();
    view->PutPolyomino(board->CurrentPolyomino().get());
    view->RefreshGhostPolyomino();
    game.ViewModel()->AddScore(2);
    game.headless.Step();

    Host::Testing::ScreenshotCheck shot(game.headless.Screenshot(), GetParam().name);
    const auto centreOf = [](const Host::TilePtr& tile) {
        const auto& picture = tile->Picture();
        return picture.At(picture.size.x / 2, picture.size.y / 2);
    };
    for (int s = 1; s <= 7; ++s) {
        const auto at = CellCentre(s - 1, 0);
        EXPECT_TRUE(shot.Pixel(at.x, at.y, centreOf(view->GetTile(s, 1)), 6)) << "scheme " << s;
    }
    for (int f = 1; f <= 4; ++f) {
        const auto at = CellCentre(f - 1, 1);
        EXPECT_TRUE(shot.Pixel(at.x, at.y, centreOf(view->GetTile(3, f)), 6)) << "flavour " << f;
    }
    // Neighbouring cells of one colour are told apart by a darker edge between them.
    {
        const auto left = CellCentre(0, 1);
        const auto right = CellCentre(1, 1);
        const int edgeX = (left.x + right.x) / 2;
        EXPECT_LT(Luminance(shot.Shot().At(edgeX, left.y)) + 30,
                  Luminance(shot.Shot().At(left.x, left.y)));
    }

    // The falling piece and its shadow: every shape cell drawn in its scheme's colour, and the
    // shadow lighter than the empty well but clearly fainter than the piece.
    const auto& piece = *board->CurrentPolyomino();
    const auto& shape = piece.ReadonlyShape();
    const auto ghost = board->GetGhostPos();
    const auto emptyWell = shot.Shot().At(CellCentre(9, 10).x, CellCentre(9, 10).y);
    int checked = 0;
    for (int i = 0; i < shape.GetLength(0); ++i) {
        for (int j = 0; j < shape.GetLength(1); ++j) {
            const int flavor = shape(i, j);
            if (flavor == 0) continue;
            const auto pieceAt = CellCentre(piece.Pos().x + j, piece.Pos().y - i);
            const auto expected = centreOf(view->GetTile(piece.Scheme(), flavor));
            EXPECT_TRUE(shot.Pixel(pieceAt.x, pieceAt.y, expected, 6));
            const auto ghostAt = CellCentre(ghost.x + j, ghost.y - i);
            const int shadow = Luminance(shot.Shot().At(ghostAt.x, ghostAt.y));
            EXPECT_GT(shadow, Luminance(emptyWell) + 15);
            EXPECT_LT(shadow + 60, Luminance(expected));
            ++checked;
        }
    }
    EXPECT_EQ(checked, 4);

    // Both previews: the queued pieces' colours somewhere in the band above the board.
    const auto size = GetParam().size;
    const float ppu = static_cast<float>(size.y) / kVisibleHeight;
    const int bandBottom = static_cast<int>(size.y * 0.5f - (kBoardCentreY + 10.4f) * ppu);
    for (int q = 0; q < 2; ++q) {
        const auto& queued = board->NextPolyominos()[q];
        const auto expected = centreOf(view->GetTile(queued.get()->Scheme(), 1));
        bool found = false;
        for (int y = 0; y < bandBottom && !found; ++y) {
            for (int x = size.x / 2; x < size.x && !found; ++x) {
                const auto p = shot.Shot().At(x, y);
                found = std::abs(p.r - expected.r) < 40 && std::abs(p.g - expected.g) < 40 &&
                        std::abs(p.b - expected.b) < 40 && Luminance(p) > 60;
            }
        }
        EXPECT_TRUE(found) << "preview of queue item " << q;
    }

    // The score "3": white ink in the score's box, left of the centre above the board.
    bool ink = false;
    for (int y = 0; y < bandBottom && !ink; ++y) {
        for (int x = 0; x < size.x / 2 && !ink; ++x) {
            const auto p = shot.Shot().At(x, y);
            ink = p.r > 230 && p.g > 230 && p.b > 230;
        }
    }
    EXPECT_TRUE(ink) << shot.Failure("no score text").message();
}

INSTANTIATE_TEST_SUITE_P(Screens, GameScreenshotTest,
                         ::testing::Values(ScreenCase{"portrait", {1080, 1920}},
                                           ScreenCase{"landscape", {1920, 1080}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The board's frame is a ring of fine flat tiles: on every screen it shows as one unbroken band of
// the frame's colour, with no line of the background between its tiles; and no background shows
// between the well's cells either.
class BoardFrameSeamTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    Host::Testing::TempFolder data{"blockfall-seams"};
};

TEST_P(BoardFrameSeamTest, TheFrameIsOneUnbrokenBandAndTheWellHasNoGaps) {
    GameScreen game(data.Path(), GetParam().size);
    // The falling piece, which starts over the frame's top, and its shadow are taken away.
    for (const char* layer : {"Grid", "Ghost"}) {
        game.Find(layer)->GetComponent<Host::Tilemap>()->ClearAllTiles();
    }
    game.headless.Step();
    Host::Testing::ScreenshotCheck shot(game.headless.Screenshot(), GetParam().name);
    auto frame = game.Find("Board")->GetComponent<Scenes::Games::Components::BoardFrame>();
    ASSERT_TRUE(frame);
    const Image::Pixel frameColour = frame->frameTile->Picture().At(0, 0);
    auto camera = Host::Camera::Main();
    ASSERT_TRUE(camera);
    const Host::Image::Pixel background = Host::ToPixel(camera->backgroundColor);
    const Host::CameraView view = camera->View();

    // The board's world rectangle, and the ring one frame cell thick around it, in pixels.
    const Host::Vector3 corner = game.Find("Frame")->Position();
    const float thickness = 1.0f / static_cast<float>(frame->frameCellsPerCell);
    const auto pixel = [&](float x, float y) {
        const Host::Vector2 p = view.WorldToPixel({x, y});
        return Host::Vector2Int{static_cast<int>(std::lround(p.x)),
                                static_cast<int>(std::lround(p.y))};
    };
    const auto inner0 = pixel(corner.x, corner.y + static_cast<float>(frame->size.y));
    const auto inner1 = pixel(corner.x + static_cast<float>(frame->size.x), corner.y);
    const auto outer0 = pixel(corner.x - thickness, corner.y + frame->size.y + thickness);
    const auto outer1 = pixel(corner.x + frame->size.x + thickness, corner.y - thickness);
    ASSERT_GE(inner0.x - outer0.x, 4) << "the ring is a few pixels thick";

    // Each side of the ring, less a pixel along its long edges (where rounding may place them).
    const Host::RectInt sides[] = {
        {outer0.x, outer0.y + 1, outer1.x - outer0.x, inner0.y - outer0.y - 2},  // top
        {outer0.x, inner1.y + 1, outer1.x - outer0.x, outer1.y - inner1.y - 2},  // bottom
        {outer0.x + 1, outer0.y, inner0.x - outer0.x - 2, outer1.y - outer0.y},  // left
        {inner1.x + 1, outer0.y, outer1.x - inner1.x - 2, outer1.y - outer0.y},  // right
    };
    for (const auto& side : sides) EXPECT_TRUE(shot.Fill(side, frameColour));

    // Across the middle of the bottom row of cells and down the middle of the first column.
    const auto middle = pixel(corner.x + 0.5f, corner.y + 0.5f);
    for (int x = inner0.x; x < inner1.x; ++x) {
        ASSERT_NE(shot.Shot().At(x, middle.y), background)
            << shot.Failure("background between the well's cells at x " + std::to_string(x))
                   .message();
    }
    for (int y = inner0.y; y < inner1.y; ++y) {
        ASSERT_NE(shot.Shot().At(middle.x, y), background)
            << shot.Failure("background between the well's cells at y " + std::to_string(y))
                   .message();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardFrameSeamTest,
                         ::testing::Values(ScreenCase{"s720x1280", {720, 1280}},
                                           ScreenCase{"s768x1024", {768, 1024}},
                                           ScreenCase{"s1080x1920", {1080, 1920}},
                                           ScreenCase{"s1440x2560", {1440, 2560}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
