// TapApi::Init: the options the SDK is started with.

#include <gtest/gtest.h>

#include "TapTaps/Runtime/TapApi.h"
#include "TapTaps/Runtime/Tests/TapTestFixture.h"

namespace {

using Brenn::TapTaps::TapApi;

class TapApiTest : public Brenn::TapTaps::Testing::TapTestFixture {};

TEST_F(TapApiTest, InitStartsTheSdkInChinaInSimplifiedChineseWithTheComplianceOptions) {
    const std::string token = "Abc123Def456Ghi789Jkl012Mno345Pqr678Stu9";
    // Cleared so that the count and the log search below concern this one call, not anything
    // recorded during the fixture's setup.
    sdk.inits.clear();
    log.Clear();
    TapApi::Init("abcdefghijklmnopqr", token);

    // ASSERT rather than EXPECT: with no recorded init, reading inits[0] below would be out of
    // range.
    ASSERT_EQ(sdk.inits.size(), 1u);
    const auto& options = sdk.inits[0].options;
    EXPECT_EQ(options.clientId, "abcdefghijklmnopqr");
    EXPECT_EQ(options.clientToken, token);
    EXPECT_TRUE(options.enableLog);
    EXPECT_EQ(options.region, TapTapRegionType::CN);
    EXPECT_EQ(options.preferredLanguage, TapTapLanguageType::zh_Hans);
    ASSERT_TRUE(sdk.inits[0].compliance);
    EXPECT_TRUE(sdk.inits[0].compliance->showSwitchAccount);
    EXPECT_FALSE(sdk.inits[0].compliance->useAgeRange);
    // The SDK's logging is switched on above, yet the full token must not appear in the captured
    // log.
    EXPECT_FALSE(log.Contains(token)) << "the client token is a secret";
}

}  // namespace
