// TapComplianceApi::Authenticate: registration with and without an account, the answer's way
// back.

#include <gtest/gtest.h>

#include "TapTapSdk/TapTapCompliance.h"
#include "TapTaps/Runtime/TapComplianceApi.h"
#include "TapTaps/Runtime/Tests/TapTestFixture.h"

namespace {

using Brenn::TapTaps::TapComplianceApi;

class TapComplianceApiTest : public Brenn::TapTaps::Testing::TapTestFixture {
protected:
    // The callback captures the fixture by pointer, so it must not be called once the test object
    // is gone. Each call appends one pair to answers.
    TapTapComplianceCallback Recorder() {
        return
            [this](int code, const std::string& message) { answers.emplace_back(code, message); };
    }
    std::vector<std::pair<int, std::string>> answers;
};

TEST_F(TapComplianceApiTest, WithAnAccountTheCheckStartsForItsUnionIdAndAnswersTheCallback) {
    TapComplianceApi::Authenticate(Account("u-5", "Ann"), Recorder());
    // Comparing the whole vector proves both that one check started and that it got the unionId
    // "u-5", not the name.
    EXPECT_EQ(sdk.complianceUserIds, std::vector<std::string>{"u-5"});
    sdk.compliance.Answer({1100, "age limit"});
    // The answer reaches the callback through the loop, so frames have to run before answers is
    // read.
    loop.Steps(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(1100, std::string("age limit")));
}

TEST_F(TapComplianceApiTest, WithoutAnAccountTheCallbackIsRegisteredAndNothingStarts) {
    TapComplianceApi::Authenticate(nullptr, Recorder());
    loop.Steps(2);
    // No call is pending at the SDK, which shows that the null account stopped Authenticate before
    // Startup.
    EXPECT_EQ(sdk.compliance.Calls(), 0u);
    EXPECT_TRUE(answers.empty());

    // A check started later answers the callback registered without an account.
    TapTapCompliance::Startup("u-6");
    sdk.compliance.Answer({9002, "closed"});
    loop.Steps(2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, 9002);
}

}  // namespace
