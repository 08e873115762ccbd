// The consent screen: accept, reject, the two links, the space between them, refused addresses,
// a damaged settings file, the stored consent; and how the three screens look at 1080 x 1920.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Host/Scene/SceneHost.h"
#include "Host/Testing/Screenshot.h"
#include "Host/Ui/RichText.h"
#include "Scripts/Scenes/Splashes/Tests/GateTesting.h"
#include "TapTapSdk/Testing/ScriptedTapTap.h"
#include "TapTaps/Runtime/Scenes/Privacies/PrivacyLinkHandler.h"
#include "TapTaps/Runtime/Utils/PrivacyUtil.h"

namespace {

namespace fs = std::filesystem;
using Brenn::TapTaps::Scenes::PrivacyLinkHandler;
using Brenn::TapTaps::Utils::PrivacyUtil;
using GateTesting::GateFixture;

const std::string kPrefix = "[Brenn.Brenn.TapTaps.Scenes.PrivacyLinkHandler.";

// Adds a scripted SDK that is never given an answer, so the splash scene's login check stays
// waiting. A test that accepts the consent therefore comes to rest on Splash, where it can look at
// the stored settings and the log.
class PrivacyTest : public GateFixture {
protected:
    // Reads the file and not Host::Settings, so a check sees what has really been saved and not
    // just what is held in memory. A missing file gives an empty text.
    std::string SettingsText() {
        std::ifstream file(fs::path(data.Path()) / "settings.json");
        return std::string((std::istreambuf_iterator<char>(file)), {});
    }
    Host::Ref<Host::Ui::RichText> Consent() {
        auto object = Find("Consent");
        return object ? object->GetComponent<Host::Ui::RichText>() : nullptr;
    }
    // The middle of the link's first rectangle, in the screen coordinates that ClickAt takes. A
    // link without rectangles fails the test and gives a point off the screen. It uses EXPECT
    // because ASSERT works only in functions that return void.
    Host::Vector2 LinkCentre(const std::string& id) {
        const auto rects = Consent()->LinkRects(id);
        EXPECT_FALSE(rects.empty()) << id;
        if (rects.empty()) return {-1, -1};
        return {rects[0].x + rects[0].width / 2, rects[0].y + rects[0].height / 2};
    }
    TapTapSdk::Testing::ScriptedTapTap sdk;
};

TEST_F(PrivacyTest, TheConsentIsStoredOnlyOnceAcceptedOrWithdrawn) {
    EXPECT_FALSE(PrivacyUtil::IsAccepted()) << "a fresh install";
    PrivacyUtil::SetAccepted(true);
    EXPECT_TRUE(PrivacyUtil::IsAccepted());
    EXPECT_NE(SettingsText().find("\"KeyPrivacyAccepted\": 1"), std::string::npos)
        << "saved at once: " << SettingsText();
    PrivacyUtil::SetAccepted(false);
    EXPECT_FALSE(PrivacyUtil::IsAccepted());
    // The default of -1 tells a stored 0 from a missing key: withdrawing the consent writes 0 and
    // does not remove the key.
    EXPECT_EQ(Host::Settings::GetInt("KeyPrivacyAccepted", -1), 0);
    Host::Settings::SetInt("KeyPrivacyAccepted", 2);
    EXPECT_FALSE(PrivacyUtil::IsAccepted()) << "only 1 means accepted";
}

TEST_F(PrivacyTest, TheScreenStartsWithTheConsentTextInItsLabel) {
    Start();
    EXPECT_EQ(Consent()->GetText(), PrivacyLinkHandler::PrivacyText());
    const std::string text = PrivacyLinkHandler::PrivacyText();
    std::size_t lines = 1;
    // Counts line breaks, stepping over both characters of each one found. The count starts at 1
    // because the last line has no break after it, so 11 breaks make 12 lines.
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 12u);
    // Compares the whole log, so the order counts too: the handler is ready before the scene's
    // controller starts. An added hit area would show up as an extra SetupClickReceiver line.
    const auto texts = log.Texts();
    const std::vector<std::string> expected = {
        kPrefix + "SetupPrivacyText] 已设置隐私协议文本",
        kPrefix + "OnCreate] PrivacyLinkHandler 初始化完成 - Consent",
        "[Brenn.Brenn.TapTaps.Scenes.PrivacyCtlr.OnSceneStart] PrivacyCtlr 初始化完成"};
    EXPECT_EQ(texts, expected) << "the label takes the clicks: no hit area is added";
    EXPECT_FALSE(PrivacyUtil::IsAccepted()) << "showing the screen stores nothing";
}

TEST_F(PrivacyTest, AcceptingStoresTheConsentBeforeTheNextSceneLoads) {
    Start();
    bool storedBeforeLoad = false;
    const std::string& sceneName = game->host.ActiveSceneName();
    // Looks once in every frame and remembers a hit. It needs a frame in which Privacy is still
    // the active scene while the consent is already both in memory and in the file; saving only on
    // the scene change would leave the flag false.
    const auto probe = game->loop.AddHandler(Host::LoopPhase::Update, [&] {
        if (sceneName == "Privacy" && PrivacyUtil::IsAccepted() &&
            SettingsText().find("\"KeyPrivacyAccepted\": 1") != std::string::npos)
            storedBeforeLoad = true;
    });
    Click("Accept");
    ASSERT_TRUE(StepUntilScene("Splash"));
    // The handler refers to locals of this test, while the game belongs to the fixture and
    // outlives them.
    game->loop.RemoveHandler(probe);
    EXPECT_TRUE(storedBeforeLoad);
    EXPECT_TRUE(log.Contains("用户已接受隐私协议，跳转到场景: Splash"));
}

TEST_F(PrivacyTest, RejectingQuitsTheApplicationStoringNothing) {
    Host::Settings::SetInt("HighScore", 1234);
    Start();
    Click("Reject");
    EXPECT_TRUE(log.Contains("用户拒绝隐私协议，退出应用"));
    EXPECT_TRUE(game->host.IsQuitting());
    EXPECT_TRUE(game->loop.QuitRequested()) << "the loop ends at the end of that frame";
    EXPECT_EQ(game->host.ActiveSceneName(), "Privacy");
    // The key is absent and not 0, so a rejection leaves the same state as a fresh install.
    EXPECT_FALSE(Host::Settings::HasKey("KeyPrivacyAccepted"));
    EXPECT_EQ(Host::Settings::GetInt("HighScore"), 1234) << "what the run holds is kept";
}

TEST_F(PrivacyTest, EachLinkOpensThePolicyPageAndTheSpaceBetweenThemNothing) {
    Start();
    struct Case {
        const char* id;
        const char* text;
    };
    const Case cases[] = {{"id_01", "《用户协议》"}, {"id_02", "《隐私政策》"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        log.Clear();
        // The backend's list of opened addresses grows over both cases, from 0 to 1 and then to 2,
        // so each click is measured against the count before it.
        const std::size_t before = game->backend.Urls().size();
        ClickAt(LinkCentre(c.id));
        ASSERT_EQ(game->backend.Urls().size(), before + 1);
        EXPECT_EQ(game->backend.Urls().back(), PrivacyLinkHandler::PolicyUrl());
        const std::vector<std::string> expected = {
            kPrefix + "OnPointerClick] 点击了链接: " + c.id + ", 文本: " + c.text,
            kPrefix + "OpenURL] 打开URL: " + PrivacyLinkHandler::PolicyUrl(),
            kPrefix + "OpenURL] URL已成功打开"};
        EXPECT_EQ(log.Texts(), expected);
    }

    // "和" stands between the two links.
    const auto first = Consent()->LinkRects("id_01").front();
    const auto second = Consent()->LinkRects("id_02").front();
    log.Clear();
    // Halfway between the right edge of the first link and the left edge of the second, at the
    // first link's height. With the first at x 100 and 200 wide and the second at x 340, the click
    // lands at 320, inside the gap from 300 to 340.
    ClickAt({(first.x + first.width + second.x) / 2, first.y + first.height / 2});
    EXPECT_EQ(game->backend.Urls().size(), 2u);
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_EQ(game->host.ActiveSceneName(), "Privacy");
}

TEST_F(PrivacyTest, OnlyWebAddressesOpenAndUnknownLinksWarn) {
    Start();
    auto handler = Find("Consent")->GetComponent<PrivacyLinkHandler>();
    // The mapping itself takes any address; the scheme is checked only when the link is clicked.
    handler->AddLinkUrl("id_01", "file:///etc/passwd");
    EXPECT_TRUE(log.Contains("已添加链接映射: id_01 -> file:///etc/passwd"));
    log.Clear();
    ClickAt(LinkCentre("id_01"));
    EXPECT_TRUE(game->backend.Urls().empty());
    EXPECT_EQ(log.Count(Host::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains("打开URL失败: Only http and https addresses are opened"));
    EXPECT_FALSE(log.Contains("URL已成功打开"));

    std::map<std::string, std::string> urls = {
        {"a", "https://a.example"}, {"b", "https://b.example"}, {"c", "https://c.example"}};
    // Replaces the whole map and does not merge into it: exactly three entries remain, and id_02,
    // which had an address at the start, is unknown afterwards.
    handler->SetLinkUrls(urls);
    EXPECT_TRUE(log.Contains("已设置链接URL映射，共 3 个链接"));
    urls.clear();
    EXPECT_EQ(handler->GetLinkUrls().size(), 3u) << "the handler keeps its own copy";
    log.Clear();
    ClickAt(LinkCentre("id_02"));
    EXPECT_EQ(log.Count(Host::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("未知的链接ID: id_02"));
    EXPECT_TRUE(game->backend.Urls().empty());
}

TEST_F(PrivacyTest, AHandlerWithoutALabelGetsAHitAreaAndShowsNothing) {
    Start();
    auto object = game->host.CreateObject("Bare");
    log.Clear();
    // Adding the component sets it up at once, so its lines can be compared without stepping a
    // frame. There is no SetupPrivacyText line, because there is no label to fill.
    object->AddComponent<PrivacyLinkHandler>();
    const std::vector<std::string> expected = {
        kPrefix + "SetupClickReceiver] 已添加 Host.Image 组件",
        kPrefix + "OnCreate] PrivacyLinkHandler 初始化完成 - Bare"};
    EXPECT_EQ(log.Texts(), expected);
    auto area = object->GetComponent<Host::Ui::Image>();
    ASSERT_TRUE(area);
    // The image has to stay a raycast target although its alpha is 0: it is there to take clicks,
    // not to be seen.
    EXPECT_TRUE(area->raycastTarget);
    EXPECT_EQ(area->color.a, 0) << "the hit area is not seen";
}

TEST_F(PrivacyTest, ADamagedSettingsFileIsSetAsideAndTheGateGoesOnWithDefaults) {
    std::ofstream(fs::path(data.Path()) / "settings.json") << "{ \"KeyPrivacyAccepted\": ";
    // The fixture opened this folder before the damaged file was written, so it has to be opened
    // again for the file to be read.
    Host::Settings::Open(data.Path());
    EXPECT_EQ(log.Count(Host::LogType::Warning), 1u);
    Start();
    Click("Accept");
    ASSERT_TRUE(StepUntilScene("Splash"));
    EXPECT_TRUE(PrivacyUtil::IsAccepted());
    int asides = 0;
    // rfind with position 0 matches only at the start of the name, and each comparison adds 0 or 1
    // to the count.
    for (const auto& entry : fs::directory_iterator(data.Path()))
        asides += entry.path().filename().string().rfind("settings.json.corrupt-", 0) == 0;
    EXPECT_EQ(asides, 1);
    EXPECT_NE(SettingsText().find("\"KeyPrivacyAccepted\": 1"), std::string::npos);
}

// The three screens as a player first sees them, at 1080 x 1920.
TEST_F(PrivacyTest, TheGatesScreensAtPortraitPhoneSize) {
    struct Screen {
        const char* scene;
        const char* button;  // the main button, selected at start, whose colour is checked
        Host::Image::Pixel color;
        const char* other;  // another button, not selected
    };
    const Screen screens[] = {
        {"Privacy", "Accept", {32, 171, 110, 255}, "Reject"},
        {"Splash", nullptr, {}, nullptr},
        {"Login", "LoginButton", {0, 181, 174, 255}, nullptr},
    };
    constexpr Host::Image::Pixel kRing{255, 237, 140, 255};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.scene);
        // Destroys the old game first; the assignment alone would build the new one while the old
        // one still exists.
        game.reset();
        // Built here and not through Start, which loads the first scene of the list, while each
        // round needs its own scene.
        game =
            std::make_unique<Host::Testing::HeadlessScene>(scenesDir, Host::Vector2Int{1080, 1920});
        game->host.LoadSceneNow(screen.scene);
        game->Step(2);
        ASSERT_EQ(game->host.ActiveSceneName(), screen.scene) << "the splash waits for its answer";
        Host::Testing::ScreenshotCheck check(game->Screenshot(), screen.scene);
        EXPECT_TRUE(check.Pixel(20, 1900, {18, 20, 33, 255}, 2)) << "the background";
        if (screen.button) {
            const auto centre = CentreOf(screen.button);
            EXPECT_TRUE(check.Pixel(static_cast<int>(centre.x) - 300, static_cast<int>(centre.y),
                                    screen.color, 3));
            // Five pixels beyond the right edge misses the button and meets the ring. The other
            // button is sampled at the same offset, where the plain background must show.
            const auto ring = RightOf(screen.button, 5);
            EXPECT_TRUE(check.Pixel(static_cast<int>(ring.x), static_cast<int>(ring.y), kRing, 3))
                << "the ring around the selected button";
        }
        if (screen.other) {
            const auto beside = RightOf(screen.other, 5);
            EXPECT_TRUE(check.Pixel(static_cast<int>(beside.x), static_cast<int>(beside.y),
                                    {18, 20, 33, 255}, 2))
                << "no ring around a button that is not selected";
        }
        // The title's yellow lies in the top third on every screen.
        int yellow = 0;
        // Samples every third pixel in both directions, 300 rows of 227 points, so more than 200
        // hits stand for roughly 1800 yellow pixels.
        for (int y = 0; y < 900; y += 3)
            for (int x = 200; x < 880; x += 3) {
                const auto p = check.Shot().At(x, y);
                // Blue is bounded on both sides: the upper bound keeps white out, and the lower
                // one keeps out stronger yellows with little blue.
                yellow += p.r > 230 && p.g > 210 && p.b > 120 && p.b < 180;
            }
        EXPECT_GT(yellow, 200) << check.Failure("no title").message();
    }
}

}  // namespace
