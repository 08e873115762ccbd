// The whole road through the gate, headless and clicked as a player would: consent, splash, the
// login when nobody is logged in, and the compliance answer that routes to the game, back to the
// login or nowhere, one run per answer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Host/Core/Errors.h"
#include "Scripts/Scenes/Splashes/Tests/GateTesting.h"
#include "TapTapSdk/TapTapAccount.h"
#include "TapTapSdk/Testing/ScriptedTapTap.h"

namespace {

using GateTesting::GateFixture;

struct Row {
    int code;
    const char* text;
    const char* fromSplash;  // where the splash scene's callback leads
    const char* fromLogin;   // where the login scene's callback leads
};

const Row kRows[] = {
    {500, "合规认证成功，可以正常游戏", "Game", "Game"},
    {1000, "用户退出防沉迷认证，返回登录页", "Login", "Login"},
    {1001, "用户切换账号，返回登录页", "Login", "Login"},
    {1030, "当前时间无法进行游戏", "Splash", "Login"},
    {1050, "用户无可玩时长", "Splash", "Login"},
    {1100, "用户年龄限制，无法进入游戏", "Splash", "Login"},
    {1200, "合规认证数据请求失败，请检查网络连接", "Splash", "Login"},
    {9002, "用户关闭实名窗，可重新开始防沉迷认证", "Splash", "Login"},
    {42, "未知的合规认证回调码: 42", "Splash", "Login"},
};

class GateRoadTest : public GateFixture {
protected:
    std::shared_ptr<TapTapAccount> ann =
        std::make_shared<TapTapAccount>(TapTapAccount{"u-ann", "Ann"});

    // The lines of the log from the first that reads `first` on, in order.
    std::vector<std::string> LinesFrom(const std::string& first) {
        std::vector<std::string> lines;
        for (const auto& text : log.Texts()) {
            if (lines.empty() && text != first) continue;
            lines.push_back(text);
        }
        return lines;
    }
    void AcceptConsent() {
        Start();
        ASSERT_EQ(game->host.ActiveSceneName(), "Privacy");
        Click("Accept");
        ASSERT_TRUE(StepUntilScene("Splash"));
    }
};

TEST_F(GateRoadTest, ALoggedInPlayerIsRoutedByTheSplashScenesComplianceAnswer) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.code);
        log.Clear();
        TapTapSdk::Testing::ScriptedTapTap sdk;
        sdk.account.Answer(ann);  // the login check
        sdk.account.Answer(ann);  // the account for the compliance check
        sdk.compliance.Answer({row.code, "m"});
        AcceptConsent();
        game->Step(10);
        EXPECT_EQ(game->host.ActiveSceneName(), row.fromSplash);
        EXPECT_EQ(sdk.complianceUserIds, std::vector<std::string>{"u-ann"});
        const auto lines = LinesFrom("已登录");
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "已登录");
        EXPECT_EQ(lines[1], "合规认证回调: code=" + std::to_string(row.code) + ", message=m");
        EXPECT_EQ(lines[2], row.text);
        EXPECT_EQ(log.Count(Host::LogType::Error) + log.Count(Host::LogType::Exception), 0u);
        game.reset();
    }
}

TEST_F(GateRoadTest, APlayerWhoLogsInIsRoutedByTheLoginScenesComplianceAnswer) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.code);
        log.Clear();
        TapTapSdk::Testing::ScriptedTapTap sdk;
        sdk.account.Answer(nullptr);  // nobody logged in at the splash
        AcceptConsent();
        ASSERT_TRUE(StepUntilScene("Login"));
        EXPECT_TRUE(log.Contains("用户未登录，请先登录 TapTap"));
        EXPECT_TRUE(log.Contains("当前未登录"));
        EXPECT_TRUE(sdk.complianceUserIds.empty()) << "no check without a login";

        sdk.login.Answer(ann);
        sdk.account.Answer(ann);
        sdk.compliance.Answer({row.code, "m"});
        Click("LoginButton");
        game->Step(10);
        EXPECT_EQ(game->host.ActiveSceneName(), row.fromLogin);
        EXPECT_EQ(sdk.loginScopes, std::vector<std::vector<std::string>>{{"basic_info"}});
        const auto lines = LinesFrom("登录成功，当前用户 ID：u-ann");
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[1], "登录成功，开始合规认证");
        EXPECT_EQ(lines[2], "合规认证回调: code=" + std::to_string(row.code) + ", message=m");
        EXPECT_EQ(lines[3], row.text);
        game.reset();
    }
}

TEST_F(GateRoadTest, ACancelledLoginStaysOnTheLoginSceneAndAMissingAccountStopsTheCheck) {
    TapTapSdk::Testing::ScriptedTapTap sdk;
    sdk.account.Answer(nullptr);
    AcceptConsent();
    ASSERT_TRUE(StepUntilScene("Login"));

    sdk.login.Cancel();
    Click("LoginButton");
    game->Step(3);
    auto lines = LinesFrom("用户取消登录");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "登录失败，无法进入游戏");
    EXPECT_EQ(game->host.ActiveSceneName(), "Login");

    log.Clear();
    sdk.login.Answer(ann);
    sdk.account.Answer(nullptr);
    Click("LoginButton");
    game->Step(3);
    EXPECT_TRUE(log.Contains("获取用户信息失败，无法进行合规认证"));
    EXPECT_TRUE(sdk.complianceUserIds.empty());
    EXPECT_EQ(game->host.ActiveSceneName(), "Login");
}

TEST_F(GateRoadTest, TheSplashFlowEndsWithAnErrorWhenTheAccountGoesMissing) {
    TapTapSdk::Testing::ScriptedTapTap sdk;
    sdk.account.Answer(ann);
    sdk.account.Answer(nullptr);
    AcceptConsent();
    game->Step(5);
    EXPECT_EQ(game->host.ActiveSceneName(), "Splash");
    EXPECT_TRUE(log.Contains("获取用户信息失败，请检查 TapTap SDK 是否正确初始化"));
    EXPECT_EQ(log.Count(Host::LogType::Exception), 1u);
    EXPECT_TRUE(sdk.complianceUserIds.empty());
}

// Two quick presses start two flows. The first one's check loads the game while the second login
// still waits: the second flow goes on in the game scene, with its own login, account and check.
TEST_F(GateRoadTest, TwoQuickPressesRunTwoWholeFlowsAcrossTheSceneChange) {
    TapTapSdk::Testing::ScriptedTapTap sdk;
    sdk.account.Answer(nullptr);
    AcceptConsent();
    ASSERT_TRUE(StepUntilScene("Login"));
    log.Clear();

    sdk.login.Answer(ann);
    sdk.account.Answer(ann);
    Click("LoginButton");  // logs in at once; its check waits
    Click("LoginButton");  // its login waits
    ASSERT_EQ(sdk.login.Waiting(), 1u);
    ASSERT_EQ(sdk.complianceUserIds, std::vector<std::string>{"u-ann"});
    sdk.compliance.Answer({500, "ok"});
    ASSERT_TRUE(StepUntilScene("Game"));

    auto bob = std::make_shared<TapTapAccount>(TapTapAccount{"u-bob", "Bob"});
    sdk.login.Answer(bob);
    sdk.account.Answer(bob);
    game->Step(3);
    EXPECT_EQ(sdk.complianceUserIds, (std::vector<std::string>{"u-ann", "u-bob"}));
    sdk.compliance.Answer({1050, "no time"});
    game->Step(3);
    EXPECT_EQ(game->host.ActiveSceneName(), "Game");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "登录成功，当前用户 ID：u-ann",
                               "登录成功，开始合规认证",
                               "合规认证回调: code=500, message=ok",
                               "合规认证成功，可以正常游戏",
                               "登录成功，当前用户 ID：u-bob",
                               "登录成功，开始合规认证",
                               "合规认证回调: code=1050, message=no time",
                               "用户无可玩时长",
                           }));
}

// The splash scene goes while its flow waits, for the account or for the check's answer: the
// flow runs on, and the registered callback gets the answer the service gave.
TEST_F(GateRoadTest, ACheckAnsweredAfterItsSceneHasGoneDeliversTheRealAnswer) {
    for (const bool checkStarted : {true, false}) {
        SCOPED_TRACE(checkStarted ? "the check waits" : "the account fetch waits");
        TapTapSdk::Testing::ScriptedTapTap sdk;
        sdk.account.Answer(ann);
        if (checkStarted) sdk.account.Answer(ann);
        AcceptConsent();
        game->Step(3);
        ASSERT_EQ(sdk.compliance.Waiting() + sdk.account.Waiting(), 1u);
        log.Clear();
        game->host.LoadScene("Login");
        ASSERT_TRUE(StepUntilScene("Login"));
        if (!checkStarted) sdk.account.Answer(ann);
        game->Step();
        sdk.compliance.Answer({1030, "not now"});
        game->Step(3);
        EXPECT_EQ(sdk.complianceUserIds, std::vector<std::string>{"u-ann"});
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{"合规认证回调: code=1030, message=not now",
                                                         "当前时间无法进行游戏"}));
        EXPECT_EQ(game->host.ActiveSceneName(), "Login");
        game.reset();
    }
}

}  // namespace
