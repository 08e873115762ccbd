// The gate's four screens and a known game board as a player sees them, compared with the
// pictures kept in Tests/Reference (540 x 960, headless), within a small tolerance: drawing may
// get faster or sharper, but what shows must stay where it was and keep its colours.
//
// A picture counts as the same when the mean difference over the compared area is at most
// kMeanTolerance levels a channel, and no block of kBlock x kBlock pixels differs in its mean
// colour by more than kBlockTolerance levels in any channel: a moved, missing or recoloured
// button, glyph or cell changes a block by far more; a bevel drawn a pixel sharper does not.
// A failing comparison writes the screenshot and a difference picture (Host/Testing/
// Screenshot.h names the folder).
//
// To take new reference pictures (after a change meant to alter the look), run the tests with
// BLOCKFALL_WRITE_REFERENCE_PICTURES=1: they write into the source folder and are skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "Host/Graphics/ImageCodec.h"
#include "Host/Testing/Screenshot.h"
#include "Scripts/Entities/Tests/BoardTesting.h"
#include "Scripts/Scenes/Games/Tests/GameScreen.h"
#include "Scripts/Scenes/Splashes/Tests/GateTesting.h"
#include "TapTapSdk/Local/LocalTapTap.h"
#include "TapTapSdk/Local/LoginOverlay.h"
#include "TapTapSdk/Testing/ScriptedTapTap.h"

namespace {

constexpr Host::Vector2Int kScreen{540, 960};
constexpr int kBlock = 8;
constexpr double kMeanTolerance = 1.5;
constexpr int kBlockTolerance = 20;

bool WritingReferences() {
    const char* value = std::getenv("BLOCKFALL_WRITE_REFERENCE_PICTURES");
    return value && *value && std::string(value) != "0";
}

std::string ReferencePath(const std::string& name) {
    return std::string(BLOCKFALL_REFERENCE_PICTURES_DIR) + "/" + name + ".png";
}

Host::Image ReadPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::stringstream bytes;
    bytes << file.rdbuf();
    return Host::CurrentImageCodec().Decode(bytes.str(), path);
}

// How `shot` differs from `reference` inside `area`; `mismatch` gets a picture of the blocks
// beyond tolerance (red) over a faded copy of the shot.
struct Difference {
    double mean = 0;
    int worstBlock = 0;
    Host::Vector2Int worstAt;
    int blocksOver = 0;
};

Difference Compare(const Host::Image& shot, const Host::Image& reference, Host::RectInt area,
                   Host::Image& mismatch) {
    Difference d;
    mismatch = shot;
    for (auto& p : mismatch.pixels)
        p = {static_cast<std::uint8_t>(p.r / 3), static_cast<std::uint8_t>(p.g / 3),
             static_cast<std::uint8_t>(p.b / 3), 255};
    double total = 0;
    long counted = 0;
    for (int by = area.y; by < area.y + area.height; by += kBlock) {
        for (int bx = area.x; bx < area.x + area.width; bx += kBlock) {
            const int x1 = std::min(bx + kBlock, area.x + area.width);
            const int y1 = std::min(by + kBlock, area.y + area.height);
            long sum[2][3] = {};
            for (int y = by; y < y1; ++y) {
                for (int x = bx; x < x1; ++x) {
                    const auto a = shot.At(x, y);
                    const auto b = reference.At(x, y);
                    sum[0][0] += a.r, sum[0][1] += a.g, sum[0][2] += a.b;
                    sum[1][0] += b.r, sum[1][1] += b.g, sum[1][2] += b.b;
                    total += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                    counted += 3;
                }
            }
            const long n = static_cast<long>(x1 - bx) * (y1 - by);
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, static_cast<int>(std::lround(
                                            std::abs(static_cast<double>(sum[0][c] - sum[1][c])) /
                                            static_cast<double>(n))));
            }
            if (worst > d.worstBlock) {
                d.worstBlock = worst;
                d.worstAt = {bx, by};
            }
            if (worst > kBlockTolerance) {
                ++d.blocksOver;
                for (int y = by; y < y1; ++y)
                    for (int x = bx; x < x1; ++x) mismatch.At(x, y) = {255, 0, 0, 255};
            }
        }
    }
    d.mean = counted ? total / static_cast<double>(counted) : 0;
    return d;
}

// Compares `shot` with the reference picture `name` in `area` (the whole picture without one),
// or, when writing references, keeps `shot` as that picture.
void ExpectLikeReference(const Host::Image& shot, const std::string& name,
                         std::optional<Host::RectInt> area = std::nullopt) {
    if (WritingReferences()) {
        Host::Testing::WritePng(shot, ReferencePath(name));
        GTEST_SKIP() << "wrote " << ReferencePath(name);
    }
    const Host::Testing::ScreenshotCheck check(shot, name);
    const Host::Image reference = ReadPng(ReferencePath(name));
    ASSERT_FALSE(reference.Empty()) << "no reference picture " << ReferencePath(name);
    ASSERT_EQ(reference.size, shot.size) << check.Failure("another size").message();
    const Host::RectInt compared = area.value_or(Host::RectInt{0, 0, shot.size.x, shot.size.y});
    Host::Image mismatch;
    const Difference d = Compare(shot, reference, compared, mismatch);
    if (d.mean <= kMeanTolerance && d.worstBlock <= kBlockTolerance) return;
    const Host::Testing::ScreenshotCheck marks(mismatch, name + "-difference");
    ADD_FAILURE() << check.Failure("unlike " + ReferencePath(name)).message() << "\nmean " << d.mean
                  << " (at most " << kMeanTolerance << "), worst block " << d.worstBlock << " at ("
                  << d.worstAt.x << ", " << d.worstAt.y << ") (at most " << kBlockTolerance << "), "
                  << d.blocksOver << " blocks over; the blocks in " << marks.Save();
}

class GateScreenPictureTest : public GateTesting::GateFixture {
protected:
    bool HasLoginWindow() {
        for (const auto& o : game->host.Objects())
            if (o->Name() == TapTapSdk::LoginOverlay::kObjectName) return true;
        return false;
    }
};

TEST_F(GateScreenPictureTest, PrivacySplashAndLoginLookAsBefore) {
    TapTapSdk::Testing::ScriptedTapTap sdk;  // never answers: the splash stays
    for (const char* scene : {"Privacy", "Splash", "Login"}) {
        SCOPED_TRACE(scene);
        game.reset();
        game = std::make_unique<Host::Testing::HeadlessScene>(scenesDir, kScreen);
        game->host.LoadSceneNow(scene);
        game->Step(3);
        ASSERT_EQ(game->host.ActiveSceneName(), scene);
        ExpectLikeReference(game->Screenshot(), std::string("gate-") + scene);
    }
}

TEST_F(GateScreenPictureTest, TheLoginWindowLooksAsBefore) {
    struct LocalSdk {
        explicit LocalSdk(const std::string& folder) : local(folder) {
            TapTapSdk::UseBackend(&local);
        }
        ~LocalSdk() { TapTapSdk::UseBackend(nullptr); }
        TapTapSdk::LocalTapTap local;
    } sdk(data.Path());
    Start(kScreen);
    Click("Accept");
    ASSERT_TRUE(StepUntilScene("Login"));
    Click("LoginButton");
    for (int i = 0; i < 5 && !HasLoginWindow(); ++i) game->Step();
    ASSERT_TRUE(HasLoginWindow());
    game->Step(3);
    ExpectLikeReference(game->Screenshot(), "gate-login-window");
}

// The board's frame and cells only: the labels around it (score, previews, hint) may change
// their words.
TEST(GameScreenPictureTest, AKnownBoardLooksAsBefore) {
    using Entities::Blockfalls::BoardTestAccess;
    Host::Testing::TempFolder data("blockfall-picture");
    Scenes::Games::Testing::GameScreen game(data.Path(), kScreen);
    auto board = game.Board();
    auto view = game.Find("Board")->GetComponent<Scenes::Games::Components::BoardView>();
    for (int s = 1; s <= 7; ++s) BoardTestAccess::SetCell(*board, s - 1, 0, s * 10 + 1);
    for (int f = 1; f <= 4; ++f) BoardTestAccess::SetCell(*board, f - 1, 1, 30 + f);
    for (int x = 2; x < 9; ++x) BoardTestAccess::SetCell(*board, x, 2, 50 + (x % 4) + 1);
    view->RefreshTileLayer();
    view->PutPolyomino(board->CurrentPolyomino().get());
    view->RefreshGhostPolyomino();
    game.ViewModel()->AddScore(8);  // the hint over the board goes
    game.headless.Step(2);
    // The board: 10 x 20 cells of 1/24 of the screen height, its centre 1.6 cells below the
    // screen's; its frame lies within a third of a cell around it.
    const float cell = static_cast<float>(kScreen.y) / 24;
    const float centreY = static_cast<float>(kScreen.y) / 2 + 1.6f * cell;
    const int margin = static_cast<int>(std::ceil(cell / 3));
    const int left = static_cast<int>(std::floor(kScreen.x / 2.0f - 5 * cell)) - margin;
    const int top = static_cast<int>(std::floor(centreY - 10 * cell)) - margin;
    const int right = static_cast<int>(std::ceil(kScreen.x / 2.0f + 5 * cell)) + margin;
    const int bottom =
        std::min(kScreen.y, static_cast<int>(std::ceil(centreY + 10 * cell)) + margin);
    ExpectLikeReference(game.headless.Screenshot(), "game-board",
                        Host::RectInt{left, top, right - left, bottom - top});
}

}  // namespace
