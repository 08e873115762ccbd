// The SDK's front end over a scripted backend: start-up, the order and thread of compliance
// answers, and what the calls hand to the backend.

#include <gtest/gtest.h>

#include <thread>

#include "Host/Core/Errors.h"
#include "Host/Frame/TaskScope.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/VirtualLoop.h"
#include "TapTapSdk/TapTapCompliance.h"
#include "TapTapSdk/TapTapLogin.h"
#include "TapTapSdk/TapTapSDK.h"
#include "TapTapSdk/Testing/ScriptedTapTap.h"

namespace {

using TapTapSdk::Testing::ScriptedTapTap;

// One call of the callback as it arrived, with the thread it ran on, so that a test can compare
// that with its own.
struct Answer {
    int code;
    std::string message;
    std::thread::id thread;
};

// The fixture installs the scripted backend but does not start the SDK; each test does so itself,
// because one of them needs the state before Init.
class TapTapSdkTest : public ::testing::Test {
protected:
    void StartSdk() { TapTapSDK::Init({"abcdefghijklmnopqr", "token", TapTapRegionType::CN}); }
    // The returned callback keeps a reference, so the vector has to outlive every answer that may
    // still come.
    TapTapComplianceCallback Recorder(std::vector<Answer>& into) {
        return [&into](int code, const std::string& message) {
            into.push_back({code, message, std::this_thread::get_id()});
        };
    }

    Host::Testing::VirtualLoop loop;
    Host::Testing::LogCapture log;
    // Declared last and so destroyed first: its destructor puts the earlier backend back and
    // clears the SDK's state, which leaves the next test with an SDK that is not started.
    ScriptedTapTap sdk;
};

TEST_F(TapTapSdkTest, CallsBeforeInitFailAndReachNoBackend) {
    EXPECT_FALSE(TapTapSDK::IsInitialized());
    auto account = TapTapLogin::Instance().GetCurrentTapAccount();
    auto login = TapTapLogin::Instance().LoginWithScopes({"basic_info"});
    // No frame is stepped before this: the methods are coroutines that run at once up to their
    // first wait, so the error is already stored in the returned task.
    ASSERT_TRUE(account.IsFaulted());
    ASSERT_TRUE(login.IsFaulted());
    EXPECT_THROW(account.Result(), Host::InvalidOperationError);
    EXPECT_THROW(login.Result(), Host::InvalidOperationError);
    // Startup is a plain function, so the same error leaves the call itself and not a task.
    EXPECT_THROW(TapTapCompliance::Startup("u-1"), Host::InvalidOperationError);
    EXPECT_EQ(sdk.account.Calls() + sdk.login.Calls() + sdk.compliance.Calls(), 0u);
}

TEST_F(TapTapSdkTest, InitHandsTheOptionsOnAndLogsTheClientIdButNeverTheToken) {
    TapTapSdkOptions options{"abcdefghijklmnopqr", "Secret0Token1Of40LettersAndDigits2345678",
                             TapTapRegionType::CN, TapTapLanguageType::zh_Hans, true};
    auto compliance = std::make_shared<TapTapComplianceOption>();
    compliance->showSwitchAccount = true;
    TapTapSDK::Init(options, {compliance});

    ASSERT_EQ(sdk.inits.size(), 1u);
    EXPECT_EQ(sdk.inits[0].options.clientToken, options.clientToken);
    ASSERT_TRUE(sdk.inits[0].compliance);
    EXPECT_TRUE(sdk.inits[0].compliance->showSwitchAccount);
    EXPECT_TRUE(TapTapSDK::IsInitialized());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].text,
              "[TapTapSDK] started: client id abcdefghijklmnopqr, region CN, language zh_Hans");
    EXPECT_FALSE(log.Contains("Secret0Token"));

    options.enableLog = false;
    // Without module options the backend gets a null compliance option; the one from the first
    // Init is not carried over.
    TapTapSDK::Init(options);
    ASSERT_EQ(sdk.inits.size(), 2u);
    EXPECT_FALSE(sdk.inits[1].compliance);
    EXPECT_EQ(log.Entries().size(), 1u) << "no SDK line without enableLog";
}

TEST_F(TapTapSdkTest, AnAnswerReachesTheLatestCallbackOnALaterFrameNeverInsideStartup) {
    StartSdk();
    std::vector<Answer> first, second;
    TapTapCompliance::RegisterComplianceCallback(Recorder(first));
    sdk.compliance.Answer({1030, "not now"});  // kept: the check completes at once
    TapTapCompliance::Startup("u-1");
    EXPECT_TRUE(first.empty()) << "answered inside Startup";
    // Swapped in after the answer is there but before the frame that delivers it. The callback is
    // looked up only at delivery, so the first recorder stays empty.
    TapTapCompliance::RegisterComplianceCallback(Recorder(second));
    loop.Step();
    EXPECT_TRUE(first.empty());
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].code, 1030);
    EXPECT_EQ(second[0].message, "not now");
    EXPECT_EQ(sdk.complianceUserIds, std::vector<std::string>{"u-1"});
}

TEST_F(TapTapSdkTest, AnAnswerFromAnotherThreadArrivesOnTheMainThread) {
    StartSdk();
    std::vector<Answer> answers;
    TapTapCompliance::RegisterComplianceCallback(Recorder(answers));
    TapTapCompliance::Startup("u-2");
    // With no answer given yet, these frames take the delivery past its own one-frame wait, so
    // that it is the check it now awaits.
    loop.Steps(3);
    ASSERT_EQ(sdk.compliance.Waiting(), 1u);
    std::thread([&] { sdk.compliance.Answer({500, "passed"}); }).join();
    // The answering thread has already been joined, so an empty list shows that the callback did
    // not run there.
    EXPECT_TRUE(answers.empty());
    loop.Step();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, 500);
    EXPECT_EQ(answers[0].thread, std::this_thread::get_id());
}

TEST_F(TapTapSdkTest, AFailedCheckAnswersRequestFailedAndAnEmptyCallbackDropsAnswers) {
    StartSdk();
    std::vector<Answer> answers;
    TapTapCompliance::RegisterComplianceCallback(Recorder(answers));
    TapTapCompliance::Startup("u-3");
    // Comes while the delivery still waits for its frame: the error rests in the task until the
    // step, where it is caught and turned into code 1200 with its own text.
    sdk.compliance.Fail(std::make_exception_ptr(Host::IOError("no network")));
    loop.Step();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, 1200);
    EXPECT_EQ(answers[0].message, "no network");

    // Calling an empty std::function would throw std::bad_function_call; the delivery tests it
    // first, hence no logged exception below.
    TapTapCompliance::RegisterComplianceCallback({});
    TapTapCompliance::Startup("u-3");
    sdk.compliance.Answer({500, "passed"});
    loop.Steps(2);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(log.Count(Host::LogType::Exception), 0u);
}

// The caller of Startup (a scene's controller) may go before the answer comes: the answer still
// reaches the callback as the service gave it.
TEST_F(TapTapSdkTest, AnAnswerOutlivesTheScopeThatStartedTheCheck) {
    StartSdk();
    std::vector<Answer> answers;
    TapTapCompliance::RegisterComplianceCallback(Recorder(answers));
    // Covers both orders: the check is settled while its delivery still waits for a frame and the
    // caller then goes, or the caller has been gone for a frame when the answer comes.
    for (const bool answeredFirst : {false, true}) {
        SCOPED_TRACE(answeredFirst ? "answered before the caller went" : "answered after");
        // The registered callback writes to this one vector in both rounds, so the count of one
        // needs it emptied.
        answers.clear();
        auto caller = std::make_shared<Host::TaskScope>();
        {
            // Startup switches to the null scope for its own work, so ending this scope has no
            // hold on the delivery.
            Host::TaskScope::Enter enter(caller.get());
            TapTapCompliance::Startup("u-5");
        }
        if (answeredFirst) sdk.compliance.Answer({1050, "no time left"});
        caller->End();
        loop.Step();
        if (!answeredFirst) sdk.compliance.Answer({1050, "no time left"});
        loop.Steps(2);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].code, 1050);
        EXPECT_EQ(answers[0].message, "no time left");
    }
    EXPECT_EQ(log.Count(Host::LogType::Exception), 0u);
}

TEST_F(TapTapSdkTest, LoginAndAccountPassTheBackendsOutcomesThrough) {
    StartSdk();
    auto ann = std::make_shared<TapTapAccount>(TapTapAccount{"u-4", "Ann"});
    auto current = TapTapLogin::Instance().GetCurrentTapAccount();
    auto login = TapTapLogin::Instance().LoginWithScopes({"basic_info"});
    EXPECT_FALSE(current.IsCompleted());
    sdk.account.Answer(ann);
    // Cancel is a failure with OperationCanceledError, which has to reach the caller as a canceled
    // task and not as a faulted one.
    sdk.login.Cancel();
    loop.Step();
    ASSERT_TRUE(current.IsCompletedSuccessfully());
    // Compares the pointers: the caller gets the very object the backend answered with, not an
    // equal copy.
    EXPECT_EQ(current.Result(), ann);
    EXPECT_TRUE(login.IsCanceled());
    EXPECT_EQ(sdk.loginScopes, (std::vector<std::vector<std::string>>{{"basic_info"}}));
}

}  // namespace
