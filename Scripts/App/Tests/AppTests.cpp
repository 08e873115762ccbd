// The root component: the SDK started at creation with the build's client values, before the
// scene starts, once more for every duplicate, which then loses its object.

#include <gtest/gtest.h>

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"
#include "Scripts/App/App.h"
#include "Scripts/App/AppRegistration.h"
#include "TapTapSdk/TapTapSDK.h"
#include "TapTapSdk/Testing/ScriptedTapTap.h"

namespace {

// Reads the build's client values that App hands to the SDK.
struct AppValues : App {
    using App::ClientId;
    using App::ClientToken;
};

// Notes whether the SDK had started by the time its scene started.
class StartProbe : public Host::Component {
public:
    // Static because the scene creates the probe and the test holds no pointer to it; the
    // fixture's constructor resets both values for each test.
    inline static int starts = 0;
    inline static bool sdkStartedFirst = false;
    void OnSceneStart() override {
        ++starts;
        sdkStartedFirst = TapTapSDK::IsInitialized();
    }
};

class AppTest : public ::testing::Test {
protected:
    AppTest() {
        // Both types are registered before a test loads its scene, so that they can be found by
        // name.
        RegisterAppComponentType();
        Host::ComponentRegistry::Instance().Register<StartProbe>("Tests.StartProbe");
        StartProbe::starts = 0;
        StartProbe::sdkStartedFirst = false;
    }
    std::size_t CountNamed(const std::string& name) {
        std::size_t n = 0;
        // The comparison adds 0 or 1, so several objects with the same name are each counted.
        for (const auto& o : fixture.host.Objects()) n += o->Name() == name;
        return n;
    }

    // Declared before the fixture: members are built in order and destroyed in reverse, so the
    // scripted SDK and the log capture are in place before the host exists and outlast it.
    TapTapSdk::Testing::ScriptedTapTap sdk;
    Host::Testing::LogCapture log;
    Host::Testing::SceneFixture fixture{APP_TEST_SCENES_DIR};
};

TEST_F(AppTest, CreatingTheAppStartsTheSdkWithTheBuildsClientBeforeTheSceneStarts) {
    fixture.host.LoadSceneNow("First");
    ASSERT_EQ(sdk.inits.size(), 1u);
    EXPECT_EQ(sdk.inits[0].options.clientId, AppValues::ClientId());
    EXPECT_EQ(sdk.inits[0].options.clientToken, AppValues::ClientToken());
    EXPECT_TRUE(sdk.inits[0].options.enableLog);
    ASSERT_TRUE(sdk.inits[0].compliance);
    EXPECT_TRUE(sdk.inits[0].compliance->showSwitchAccount);

    fixture.loop.Step();
    EXPECT_EQ(StartProbe::starts, 1);
    EXPECT_TRUE(StartProbe::sdkStartedFirst)
        << "a component before App in the scene file still finds the SDK started";

    auto app = App::Instance();
    ASSERT_TRUE(app);
    EXPECT_EQ(app->Name(), "Root");
    EXPECT_TRUE(app->Object().IsKeptAcrossLoads());
    // A build without a token has nothing to look for in the log.
    if (!AppValues::ClientToken().empty()) {
        EXPECT_FALSE(log.Contains(AppValues::ClientToken())) << "the client token is a secret";
    }
}

TEST_F(AppTest, ASecondAppInALaterSceneStartsTheSdkAgainAndLosesItsObject) {
    fixture.host.LoadSceneNow("First");
    auto first = App::Instance();
    fixture.host.LoadSceneNow("Later");
    // The duplicate still starts the SDK before its object goes, hence two starts. "Ground" shows
    // that the rest of the later scene stays.
    EXPECT_EQ(sdk.inits.size(), 2u);
    EXPECT_EQ(CountNamed("LateRoot"), 0u);
    EXPECT_EQ(CountNamed("Ground"), 1u);
    EXPECT_TRUE(first);
    EXPECT_TRUE(App::Instance() == first);
}

TEST_F(AppTest, TwoAppsInOneSceneStartTheSdkTwiceAndTheFirstStays) {
    fixture.host.LoadSceneNow("Doubles");
    EXPECT_EQ(sdk.inits.size(), 2u);
    // The second object is already gone when the load returns, and the instance is still the one
    // on "Root".
    EXPECT_EQ(CountNamed("SecondRoot"), 0u);
    ASSERT_TRUE(App::Instance());
    EXPECT_EQ(App::Instance()->Name(), "Root");
}

}  // namespace
