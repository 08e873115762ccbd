// The local stand-in's login window on the login scene: confirm logs in and keeps the account,
// cancel keeps nobody and stays; a window that goes with its scene is no cancel; a damaged account
// file is set aside at the splash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Host/Testing/Screenshot.h"
#include "Scripts/Scenes/Splashes/Tests/GateTesting.h"
#include "TapTapSdk/Local/LocalTapTap.h"
#include "TapTapSdk/Local/LoginOverlay.h"

namespace {

namespace fs = std::filesystem;
using GateTesting::GateFixture;
using TapTapSdk::LocalTapTap;
using TapTapSdk::LoginOverlay;

class LoginOverlayTest : public GateFixture {
protected:
    LoginOverlayTest() { TapTapSdk::UseBackend(&local); }
    // Runs before the members are destroyed, so the SDK lets go of `local` while it still exists.
    ~LoginOverlayTest() override { TapTapSdk::UseBackend(nullptr); }

    fs::path AccountFile() const { return fs::path(data.Path()) / LocalTapTap::kAccountFile; }
    // Goes through the objects itself because Find fails the test when a name is missing, and here
    // a missing window is a normal answer.
    bool HasOverlay() {
        for (const auto& o : game->host.Objects())
            if (o->Name() == LoginOverlay::kObjectName) return true;
        return false;
    }
    // From the first scene to the login window over the login scene.
    void OpenLoginWindow() {
        Start();
        Click("Accept");
        ASSERT_TRUE(StepUntilScene("Login"));
        EXPECT_FALSE(HasOverlay());
        Click("LoginButton");
        // The click has already run two frames; the window gets up to five more, and the loop
        // stops as soon as it is there.
        for (int i = 0; i < 5 && !HasOverlay(); ++i) game->Step();
        ASSERT_TRUE(HasOverlay());
    }

    LocalTapTap local{data.Path()};
};

TEST_F(LoginOverlayTest, ConfirmingLogsInKeepsTheAccountAndPassesToTheGame) {
    OpenLoginWindow();
    Host::Testing::ScreenshotCheck check(game->Screenshot(), "window");
    const auto confirm = CentreOf(LoginOverlay::kConfirmName);
    EXPECT_TRUE(check.Pixel(static_cast<int>(confirm.x) - 130, static_cast<int>(confirm.y),
                            {0, 201, 191, 255}, 3))
        << "the confirm button is drawn over the dimmed scene";
    // Five pixels beyond the right edge is outside the button but on its selection ring. The same
    // offset beside the cancel button must show the panel's colour, so the two samples together
    // tell which button is selected.
    const auto ring = RightOf(LoginOverlay::kConfirmName, 5);
    EXPECT_TRUE(
        check.Pixel(static_cast<int>(ring.x), static_cast<int>(ring.y), {255, 255, 255, 255}, 2))
        << "the confirm button is selected";
    const auto beside = RightOf(LoginOverlay::kCancelName, 5);
    EXPECT_TRUE(
        check.Pixel(static_cast<int>(beside.x), static_cast<int>(beside.y), {33, 36, 43, 255}, 3))
        << "the panel, no ring, beside the cancel button";
    EXPECT_FALSE(fs::exists(AccountFile()));

    Click(LoginOverlay::kConfirmName);
    ASSERT_TRUE(StepUntilScene("Game"));
    EXPECT_FALSE(HasOverlay());
    EXPECT_TRUE(log.Contains("登录成功，当前用户 ID：local-player"));
    EXPECT_TRUE(log.Contains("合规认证回调: code=500, message=local stand-in: passed"));
    std::ifstream file(AccountFile());
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(text.find("\"unionId\": \"local-player\""), std::string::npos) << text;
    int files = 0;
    // Accepting the consent wrote the settings and confirming wrote the account, which makes 2; a
    // leftover temporary file would make 3.
    for (const auto& entry : fs::directory_iterator(data.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2) << "settings and the account, no temporary file left";
}

TEST_F(LoginOverlayTest, CancellingKeepsNobodyAndStaysOnTheLoginScene) {
    OpenLoginWindow();
    Click(LoginOverlay::kCancelName);
    game->Step(5);
    EXPECT_FALSE(HasOverlay());
    EXPECT_EQ(game->host.ActiveSceneName(), "Login");
    EXPECT_TRUE(log.Contains("用户取消登录"));
    EXPECT_TRUE(log.Contains("登录失败，无法进入游戏"));
    EXPECT_FALSE(fs::exists(AccountFile()));

    // A click on the dimmed screen outside the panel neither answers nor reaches the scene.
    Click("LoginButton");
    for (int i = 0; i < 5 && !HasOverlay(); ++i) game->Step();
    ASSERT_TRUE(HasOverlay());
    ClickAt({40, 40});
    ClickAt(CentreOf("LoginButton"));
    game->Step(3);
    EXPECT_TRUE(HasOverlay()) << "still waiting for the player";
}

// The window goes with its scene (another flow changed the scene): the login fails with the
// reason, and nobody says the player cancelled.
TEST_F(LoginOverlayTest, AWindowThatGoesWithItsSceneFailsTheLoginWithoutACancel) {
    OpenLoginWindow();
    // Drops the lines logged on the way here, so the checks below see only what the scene change
    // caused.
    log.Clear();
    game->host.LoadScene("Privacy");
    ASSERT_TRUE(StepUntilScene("Privacy"));
    game->Step(3);
    EXPECT_FALSE(HasOverlay());
    EXPECT_FALSE(log.Contains("用户取消登录"));
    EXPECT_TRUE(
        log.Contains("登录失败，出现异常：InvalidOperationError: The login window closed "
                     "with its scene before the player answered."));
    EXPECT_TRUE(log.Contains("登录失败，无法进入游戏"));
    EXPECT_FALSE(fs::exists(AccountFile()));
}

TEST_F(LoginOverlayTest, ADamagedAccountFileIsSetAsideAndThePlayerLogsInAgain) {
    // `local` was built before this file is written, so the damage is met when the splash asks for
    // the account. The value after the key is missing, and an unreadable account counts as nobody
    // logged in, which leads to Login.
    std::ofstream(AccountFile()) << "{\"unionId\": ";
    Start();
    Click("Accept");
    ASSERT_TRUE(StepUntilScene("Login"));
    EXPECT_EQ(log.Count(Host::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("TapTap account file damaged"));
    EXPECT_TRUE(log.Contains("当前未登录"));
    EXPECT_FALSE(fs::exists(AccountFile()));
}

TEST_F(LoginOverlayTest, TheSettingsFileFixesTheAnswerForHeadlessRuns) {
    // These settings fix the login and the check, not the stored account: the splash still finds
    // nobody, so the road goes through Login. There, code 1050 leads nowhere.
    std::ofstream(fs::path(data.Path()) / LocalTapTap::kSettingsFile)
        << R"({"login": "success", "compliance": {"code": 1050, "message": "no time"}})";
    Start();
    Click("Accept");
    ASSERT_TRUE(StepUntilScene("Login"));
    Click("LoginButton");
    game->Step(6);
    EXPECT_FALSE(HasOverlay()) << "no window when the answer is fixed";
    EXPECT_TRUE(log.Contains("用户无可玩时长"));
    EXPECT_EQ(game->host.ActiveSceneName(), "Login");
    // A fixed login is kept like a confirmed one, even when the check then keeps the player out of
    // the game.
    EXPECT_TRUE(fs::exists(AccountFile()));
}

}  // namespace
