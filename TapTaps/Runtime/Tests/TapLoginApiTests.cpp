// TapLoginApi: the account passed through, the login check and the login with their lines.

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "Host/Core/Errors.h"
#include "Host/Frame/TaskScope.h"
#include "TapTaps/Runtime/TapLoginApi.h"
#include "TapTaps/Runtime/Tests/TapTestFixture.h"

namespace {

using Brenn::TapTaps::TapLoginApi;
using Host::LogType;

class TapLoginApiTest : public Brenn::TapTaps::Testing::TapTestFixture {
protected:
    // Runs after the base fixture's constructor and drops what that logged, so tests that expect
    // an empty log start from one.
    TapLoginApiTest() { log.Clear(); }
};

TEST_F(TapLoginApiTest, GetAccountPassesTheAccountNoneAndTheSdksFailureThrough) {
    auto ann = Account("u-1", "Ann");
    auto first = TapLoginApi::GetAccount();
    EXPECT_FALSE(first.IsCompleted()) << "waits for the SDK";
    // Here the answer arrives while the task is already waiting; the two cases below set it before
    // the call, so both orders are covered.
    sdk.account.Answer(ann);
    EXPECT_EQ(Finish(first).Result(), ann);

    sdk.account.Answer(nullptr);
    EXPECT_EQ(Finish(TapLoginApi::GetAccount()).Result(), nullptr);

    sdk.account.Fail(std::make_exception_ptr(Host::IOError("offline")));
    auto failed = TapLoginApi::GetAccount();
    Finish(failed);
    ASSERT_TRUE(failed.IsFaulted());
    // Result() rethrows the stored failure. Catching IOError and comparing its text shows that
    // neither the type nor the message was replaced on the way.
    try {
        failed.Result();
        ADD_FAILURE() << "the SDK's failure was lost";
    } catch (const Host::IOError& e) {
        EXPECT_STREQ(e.what(), "offline");
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TapLoginApiTest, IsLoggedAnswersWithItsLineAndNeverFails) {
    // IsLogged writes through Commons::Log, so its lines carry the class and method; the lines of
    // Login further down have no such prefix.
    const std::string prefix = "[Brenn.Brenn.TapTaps.TapLoginApi.IsLogged] ";
    struct Case {
        const char* name;
        std::function<void()> answer;
        bool logged;
        LogType type;
        std::string line;
    };
    // Each row takes its own path through IsLogged. "canceled" comes from the SDK while no owner's
    // scope has ended, so it is reported like a failure instead of being rethrown. The thrown 42
    // is no std::exception and lands in the catch-all. Only "nobody" is logged as an error.
    const Case cases[] = {
        {"logged in", [&] { sdk.account.Answer(Account("u-1", "Ann")); }, true, LogType::Log,
         prefix + "用户已登录: Ann"},
        {"nobody", [&] { sdk.account.Answer(nullptr); }, false, LogType::Error,
         prefix + "用户未登录，请先登录 TapTap"},
        {"failure",
         [&] { sdk.account.Fail(std::make_exception_ptr(Host::IOError("account service down"))); },
         false, LogType::Log, prefix + "获取用户信息失败 account service down"},
        {"canceled", [&] { sdk.account.Cancel(); }, false, LogType::Log,
         prefix + "获取用户信息失败 The operation was canceled."},
        {"failure that is no std::exception",
         [&] { sdk.account.Fail(std::make_exception_ptr(42)); }, false, LogType::Log,
         prefix + "获取用户信息失败 unknown exception"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        auto logged = TapLoginApi::IsLogged();
        c.answer();
        Finish(logged);
        // Checked before Result(), which would throw on a faulted task: a failed fetch has to end
        // as a normal false.
        ASSERT_TRUE(logged.IsCompletedSuccessfully());
        EXPECT_EQ(logged.Result(), c.logged);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].text, c.line);
        EXPECT_EQ(log.Entries()[0].type, c.type);
    }
}

TEST_F(TapLoginApiTest, LoginAsksForBasicInfoAndAnswersWithItsUnprefixedLine) {
    struct Case {
        const char* name;
        std::function<void()> answer;
        bool ok;
        std::string line;
    };
    // In "no account" the SDK succeeds with null, and Login itself throws the NullReferenceError
    // that its catch-all then describes. Failures here show the type as well, "IOError: timed
    // out", whereas IsLogged prints the bare message.
    const Case cases[] = {
        {"logged in", [&] { sdk.login.Answer(Account("u-42", "Ann")); }, true,
         "登录成功，当前用户 ID：u-42"},
        {"canceled", [&] { sdk.login.Cancel(); }, false, "用户取消登录"},
        {"failure", [&] { sdk.login.Fail(std::make_exception_ptr(Host::IOError("timed out"))); },
         false, "登录失败，出现异常：IOError: timed out"},
        {"no account", [&] { sdk.login.Answer(nullptr); }, false,
         "登录失败，出现异常：NullReferenceError: Object reference not set to an instance of an "
         "object."},
        {"failure that is no std::exception",
         [&] { sdk.login.Fail(std::make_exception_ptr(std::string("vendor fault"))); }, false,
         "登录失败，出现异常：unknown exception"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // Emptied for each row, so the comparison below also proves that a single login was
        // requested.
        sdk.loginScopes.clear();
        auto login = TapLoginApi::Login();
        EXPECT_FALSE(login.IsCompleted()) << "waits for the platform's login";
        c.answer();
        Finish(login);
        ASSERT_TRUE(login.IsCompletedSuccessfully());
        EXPECT_EQ(login.Result(), c.ok);
        EXPECT_EQ(sdk.loginScopes, (std::vector<std::vector<std::string>>{{"basic_info"}}));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].text, c.line);
        // Even failures are information lines, since Login reports them through HostLog::Info.
        EXPECT_EQ(log.Entries()[0].type, LogType::Log);
    }
}

TEST_F(TapLoginApiTest, ALoginAnsweredOnAnotherThreadEndsOnTheMainThreadAtTheNextFrame) {
    auto login = TapLoginApi::Login();
    loop.Steps(2);
    // join() makes sure the answer has been given before the next check, so an incomplete task
    // there means it is waiting for the frame, not that the thread was slow.
    std::thread([&] { sdk.login.Answer(Account("u-7", "Cy")); }).join();
    EXPECT_FALSE(login.IsCompleted());
    std::thread::id endedOn;
    // Records the thread that completes the task; the last check compares it with the test's own
    // thread, which drives the loop.
    login.OnCompleted([&] { endedOn = std::this_thread::get_id(); });
    loop.Step();
    ASSERT_TRUE(login.IsCompletedSuccessfully());
    EXPECT_TRUE(login.Result());
    EXPECT_EQ(endedOn, std::this_thread::get_id());
}

// A task whose owner goes (its scope ends) is cancelled by the host: that is nobody's choice, so
// neither wrapper reports it as the player's cancel or as a failure of the platform.
TEST_F(TapLoginApiTest, AWrapperWhoseOwnerGoesEndsCanceledWithoutALine) {
    struct Case {
        const char* name;
        std::function<Host::Task<bool>()> start;
    };
    const Case cases[] = {
        {"login", [] { return TapLoginApi::Login(); }},
        {"login check", [] { return TapLoginApi::IsLogged(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        auto owner = std::make_shared<Host::TaskScope>();
        Host::Task<bool> task;
        {
            // The scope is current only while the task starts. The task has to stay tied to it
            // after this block, or ending the owner later would not cancel it.
            Host::TaskScope::Enter enter(owner.get());
            task = c.start();
        }
        loop.Step();
        // No frame is stepped before the check below, so the cancellation must take effect within
        // End() itself.
        owner->End();
        EXPECT_TRUE(task.IsCanceled());
        // The streamed front() is evaluated only when the check fails, and then there is an entry
        // to show.
        EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    }
    // The platform's requests run on; their answers go to nobody.
    sdk.login.Answer(Account("u-8", "Di"));
    // A login check still waiting would log the "not logged in" error for this null, and a waiting
    // login its success line for "u-8"; the empty log shows that neither task resumed.
    sdk.account.Answer(nullptr);
    loop.Step();
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
