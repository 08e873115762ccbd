// The local backend: the account file, its settings, bad files, memory-only use; every answer on
// a later frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Host/Core/Errors.h"
#include "Host/Frame/TaskScope.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/TempFolder.h"
#include "Host/Testing/VirtualLoop.h"
#include "TapTapSdk/Local/LocalTapTap.h"
#include "TapTapSdk/TapTapCompliance.h"
#include "TapTapSdk/TapTapLogin.h"
#include "TapTapSdk/TapTapSDK.h"

namespace {

namespace fs = std::filesystem;
using TapTapSdk::LocalTapTap;

class LocalTapTapTest : public ::testing::Test {
protected:
    // This body runs before the members are destroyed, so the SDK lets go of the backend, which it
    // does not own, while the object still exists.
    ~LocalTapTapTest() override { TapTapSdk::UseBackend(nullptr); }

    // Installs a fresh backend on `dir`, as a new run of the game would start it.
    void Start(const std::string& dir) {
        backend = std::make_unique<LocalTapTap>(dir);
        TapTapSdk::UseBackend(backend.get());
        // Has to follow UseBackend, which clears the initialised flag; in the other order every
        // later request would fail as not started.
        TapTapSDK::Init({"abcdefghijklmnopqr", "Secret0Token"});
    }
    void WriteFile(const char* name, const std::string& text) {
        std::ofstream(fs::path(folder) / name) << text;
    }
    // Steps the loop until the task ends, whether in success, failure or cancellation, and hands
    // it back unread, so that each test can check the status before it calls Result, which throws
    // for a task that failed.
    template <class T>
    Host::Task<T> Finish(Host::Task<T> task) {
        EXPECT_FALSE(task.IsCompleted()) << "answered in the same frame";
        loop.StepUntil([&] { return task.IsCompleted(); }, 5);
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }
    std::shared_ptr<TapTapAccount> CurrentAccount() {
        return Finish(TapTapLogin::Instance().GetCurrentTapAccount()).Result();
    }
    std::vector<std::pair<int, std::string>> CheckCompliance() {
        std::vector<std::pair<int, std::string>> answers;
        TapTapCompliance::RegisterComplianceCallback(
            [&](int code, const std::string& message) { answers.emplace_back(code, message); });
        TapTapCompliance::Startup("local-player");
        // Delivery spends one frame of its own before it looks at the check, so these steps have
        // to cover that frame as well as the backend's delay.
        loop.Steps(3);
        return answers;
    }

    Host::Testing::VirtualLoop loop;
    Host::Testing::TempFolder temp{"taptap-local"};
    // Declared after the temporary folder because members are initialised in order of declaration
    // and this one reads its path.
    const std::string folder = temp.Path();
    // Declared last and so destroyed first, while the folder and the loop are still there.
    std::unique_ptr<LocalTapTap> backend;
};

TEST_F(LocalTapTapTest, ALoginIsRememberedInTheAccountFileAcrossRuns) {
    Start(folder);
    EXPECT_EQ(CurrentAccount(), nullptr) << "nobody logged in on a fresh install";

    auto login = Finish(TapTapLogin::Instance().LoginWithScopes({"basic_info"}));
    ASSERT_TRUE(login.IsCompletedSuccessfully());
    EXPECT_EQ(*login.Result(), (TapTapAccount{"local-player", "Local player"}));
    EXPECT_TRUE(fs::exists(fs::path(folder) / LocalTapTap::kAccountFile));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "the account file alone, no temporary file";

    // A second backend object on the same folder stands for the next run: what it knows of the
    // login has to come from the file.
    Start(folder);
    auto account = CurrentAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(*account, (TapTapAccount{"local-player", "Local player"}));

    std::ifstream file(fs::path(folder) / LocalTapTap::kAccountFile);
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    // The token searched for is the one Start passes to Init; the account file must not carry it.
    EXPECT_EQ(text.find("Secret0Token"), std::string::npos);
}

TEST_F(LocalTapTapTest, TheSettingsChooseHowALoginEnds) {
    struct Case {
        const char* settings;
        Host::TaskStatus status;
        // Compared only where the login is to succeed; the other cases leave it empty.
        TapTapAccount account;
    };
    const Case cases[] = {
        {R"({"login": "cancel"})", Host::TaskStatus::Canceled, {}},
        {R"({"login": "fail"})", Host::TaskStatus::Faulted, {}},
        {R"({"account": {"unionId": "u-9", "name": "Bo"}})",
         Host::TaskStatus::Succeeded,
         {"u-9", "Bo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // Every case begins with nobody logged in, so the null account expected after a cancel or
        // a failure cannot be hidden by an earlier login. Removing a file that is not there is no
        // error.
        fs::remove(fs::path(folder) / LocalTapTap::kAccountFile);
        WriteFile(LocalTapTap::kSettingsFile, c.settings);
        Start(folder);
        auto login = Finish(TapTapLogin::Instance().LoginWithScopes({"basic_info"}));
        EXPECT_EQ(login.Status(), c.status);
        auto account = CurrentAccount();
        if (c.status == Host::TaskStatus::Succeeded) {
            EXPECT_EQ(*login.Result(), c.account);
            ASSERT_NE(account, nullptr);
            EXPECT_EQ(*account, c.account);
        } else {
            EXPECT_EQ(account, nullptr) << "a login that did not succeed logs nobody in";
        }
    }
}

TEST_F(LocalTapTapTest, TheComplianceAnswerComesFromTheSettingsAndPassesByDefault) {
    Start(folder);
    auto answers = CheckCompliance();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, 500);

    // No Start follows: the running backend has to pick up the new settings at its next check.
    WriteFile(LocalTapTap::kSettingsFile,
              R"({"compliance": {"code": 1050, "message": "none left"}})");
    answers = CheckCompliance();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(1050, std::string("none left")));

    // Both ends of the 32-bit int range have to arrive unchanged. The lower one is spelled as a
    // subtraction because 2147483648 does not fit an int: the literal -2147483648 would have a
    // wider type, and the list would no longer deduce one element type.
    for (const int code : {2147483647, -2147483647 - 1}) {
        WriteFile(LocalTapTap::kSettingsFile,
                  R"({"compliance": {"code": )" + std::to_string(code) + "}}");
        answers = CheckCompliance();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].first, code);
    }
}

TEST_F(LocalTapTapTest, ADamagedAccountFileIsSetAsideWithAWarningAndNobodyIsLoggedIn) {
    Start(folder);
    // Three depths of damage: text that is no JSON, JSON that is no object, and an object whose
    // unionId has the wrong type.
    const char* damaged[] = {"{ not json", "[1, 2]", R"({"unionId": 5})"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // Also clears the set-aside file of the round before, so that exactly one name is left to
        // look at below.
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
        WriteFile(LocalTapTap::kAccountFile, text);
        // A new capture in each round, so the single warning counted belongs to this text.
        Host::Testing::LogCapture log;
        EXPECT_EQ(CurrentAccount(), nullptr);
        EXPECT_EQ(log.Count(Host::LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains(LocalTapTap::kAccountFile));
        EXPECT_FALSE(fs::exists(fs::path(folder) / LocalTapTap::kAccountFile));
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        ASSERT_EQ(names.size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the name has this prefix; what follows the prefix is left open.
        EXPECT_EQ(names[0].rfind(std::string(LocalTapTap::kAccountFile) + ".corrupt-", 0), 0u)
            << names[0];
        std::ifstream kept(fs::path(folder) / names[0]);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), text)
            << "the damaged file is kept as it was";
    }

    auto login = Finish(TapTapLogin::Instance().LoginWithScopes({"basic_info"}));
    ASSERT_TRUE(login.IsCompletedSuccessfully()) << "a new login writes a sound file";
    ASSERT_NE(CurrentAccount(), nullptr);
}

TEST_F(LocalTapTapTest, BadSettingsFailTheRequestNamingTheFile) {
    Start(folder);
    // In order: a login value of the wrong type, a word that is no known outcome, a wrong type
    // inside the account, and a list in place of the object.
    const char* badSettings[] = {R"({"login": 3})", R"({"login": "maybe"})",
                                 R"({"account": {"name": 7}})", "[]"};
    for (const char* settings : badSettings) {
        SCOPED_TRACE(settings);
        WriteFile(LocalTapTap::kSettingsFile, settings);
        auto login = Finish(TapTapLogin::Instance().LoginWithScopes({"basic_info"}));
        ASSERT_TRUE(login.IsFaulted());
        EXPECT_THROW(login.Result(), Host::InvalidDataError);
    }

    // Values that a careless conversion would let through: cut to 32 bits, 99999999999 becomes
    // 1215752191 and 18446744073709551615 becomes -1, both of which look like codes. 2147483648
    // and -2147483649 lie one step outside the int range, and 1e309 is beyond the largest double.
    const char* badCodes[] = {
        "\"500\"", "99999999999", "2147483648", "-2147483649", "18446744073709551615",
        "1.5",     "1e309",       "null"};
    for (const char* code : badCodes) {
        SCOPED_TRACE(code);
        WriteFile(LocalTapTap::kSettingsFile,
                  std::string(R"({"compliance": {"code": )") + code + "}}");
        auto answers = CheckCompliance();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].first, 1200) << "a check that cannot be made is a failed request";
        // The callback's message is the what() text of the backend's exception, so the file name
        // has to be in that text for the game to see it.
        EXPECT_NE(answers[0].second.find(LocalTapTap::kSettingsFile), std::string::npos);
    }
}

TEST_F(LocalTapTapTest, WithoutAFolderTheAccountStaysInMemory) {
    Start("");
    EXPECT_EQ(CurrentAccount(), nullptr);
    auto login = Finish(TapTapLogin::Instance().LoginWithScopes({"basic_info"}));
    ASSERT_TRUE(login.IsCompletedSuccessfully());
    // Asked of the same backend object that took the login, with no Start in between.
    auto account = CurrentAccount();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->unionId, "local-player");
    // This folder was never handed to the backend, so it must still be as the fixture made it.
    EXPECT_TRUE(fs::is_empty(folder));
}

// The platform's login finishes whether or not its caller still waits: an account that the player
// confirmed is kept, also when the scene that asked has gone meanwhile.
TEST_F(LocalTapTapTest, ALoginWhoseCallerWentIsStillKept) {
    Start(folder);
    WriteFile(LocalTapTap::kSettingsFile, R"({"login": "success"})");
    auto caller = std::make_shared<Host::TaskScope>();
    Host::Task<std::shared_ptr<TapTapAccount>> login;
    {
        // The scope is current only while the login starts, which ties the caller's task to it.
        // The backend's request inside is started under a null scope by InAppScope and so stays
        // outside.
        Host::TaskScope::Enter enter(caller.get());
        login = TapTapLogin::Instance().LoginWithScopes({"basic_info"});
    }
    caller->End();
    // Checked before any frame has run: ending the scope cancels the waiting task at once.
    EXPECT_TRUE(login.IsCanceled()) << "the caller no longer waits";
    // In these frames the backend's own login runs to its end and writes the file, though nobody
    // awaits the result.
    loop.Steps(3);
    EXPECT_TRUE(fs::exists(fs::path(folder) / LocalTapTap::kAccountFile));
    auto account = CurrentAccount();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->unionId, "local-player");
}

}  // namespace
