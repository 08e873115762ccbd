// The game screen on narrow phone screens (taller than the 1080 x 1920 design), from its very
// first frame and without any resize: the canvas matches the screen's width, so the score and the
// labels keep their designed size and stand just above the board.

#include <gtest/gtest.h>

#include "App/ComponentTypes.h"
#include "Host/Files/Settings.h"
#include "Host/Graphics/Camera.h"
#include "Host/Testing/InputScene.h"
#include "Host/Testing/Screenshot.h"
#include "Host/Testing/TempFolder.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/RectTransform.h"

namespace {

using Host::Vector2Int;

// Design pixels between the bottom of the score's box and the top of the board, at scale 1.
constexpr float kScoreGap = 108;
// The score digit's ink ends a little above its box's bottom.
constexpr float kInkGapMin = 100;
constexpr float kInkGapMax = 135;

class NarrowScreenTest : public ::testing::TestWithParam<Vector2Int> {
protected:
    NarrowScreenTest() {
        Host::Settings::Open(data.Path());
        AppMain::RegisterComponentTypes();
    }
    ~NarrowScreenTest() override { Host::Settings::Open(std::string()); }

    Host::Ref<Host::SceneObject> Find(const char* name) const {
        for (const auto& object : program.host.Objects()) {
            if (object->Name() == name) return object;
        }
        return nullptr;
    }

    Host::Testing::TempFolder data{"blockfall-narrow"};
    Host::Testing::InputScene program{BLOCKFALL_ASSET_SCENES_DIR, GetParam()};
};

TEST_P(NarrowScreenTest, TheScoreAndLabelsKeepTheirSizeJustAboveTheBoardFromTheFirstFrame) {
    const Vector2Int size = GetParam();
    program.host.LoadSceneNow("Game");
    program.Step();  // the first frame
    // Design pixels to screen pixels.
    const float unit = static_cast<float>(size.x) / 1080;

    const auto scaler = Host::FindFirstActive<Host::Ui::CanvasScaler>();
    ASSERT_TRUE(scaler);
    EXPECT_EQ(scaler->MatchWidthOrHeight(), 0) << "the width is matched";
    const auto canvas = Host::FindFirstActive<Host::Ui::Canvas>();
    EXPECT_NEAR(canvas->ScaleFactor(), unit, 1e-4f);

    // The board's top edge: its centre stands 10 rows below it.
    const auto board = Find("Board");
    ASSERT_TRUE(board);
    const Host::CameraView view = Host::Camera::Main()->View(size);
    const float boardTop = view.WorldToPixel({0, board->Position().y + 10}).y;

    const auto scoreRect = Find("Score")->GetComponent<Host::Ui::RectTransform>();
    const Host::RectF score = canvas->ToPixels(scoreRect->Rect());
    EXPECT_NEAR(score.height, 100 * unit, 0.5f);
    EXPECT_NEAR(boardTop - (score.y + score.height), kScoreGap * unit, 1.5f);
    const auto nextRect = Find("NextLabel")->GetComponent<Host::Ui::RectTransform>();
    const Host::RectF next = canvas->ToPixels(nextRect->Rect());
    EXPECT_GT(next.y, 0) << "the label stays on the screen";
    EXPECT_LT(next.y + next.height, boardTop);
    // The first preview stands below the label, above the board.
    const float preview = view.WorldToPixel({0, Find("Preview1")->Position().y}).y;
    EXPECT_GT(preview, next.y + next.height);
    EXPECT_LT(preview, boardTop);

    // As drawn: the score's white digit ends just above the board.
    const Host::Testing::ScreenshotCheck check(program.Screenshot(),
                                               "narrow-" + std::to_string(size.x));
    const Host::Image& shot = check.Shot();
    int lowestInk = -1;
    for (int y = static_cast<int>(score.y); y < static_cast<int>(score.y + score.height); ++y) {
        for (int x = static_cast<int>(score.x); x < static_cast<int>(score.x + score.width); ++x) {
            const auto p = shot.At(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) lowestInk = y;
        }
    }
    ASSERT_GE(lowestInk, 0) << check.Failure("no score digit in its box").message();
    const float inkGap = boardTop - static_cast<float>(lowestInk);
    EXPECT_GE(inkGap, kInkGapMin * unit) << check.Failure("the score stands too low").message();
    EXPECT_LE(inkGap, kInkGapMax * unit) << check.Failure("the score stands too high").message();
}

INSTANTIATE_TEST_SUITE_P(Phones, NarrowScreenTest,
                         ::testing::Values(Vector2Int{1080, 2400}, Vector2Int{720, 1600}),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.y);
                         });

}  // namespace
