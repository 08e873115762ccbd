#include <gtest/gtest.h>

#include "Commons/Runtime/Log.h"
#include "Host/Core/Errors.h"
#include "Host/Testing/LogCapture.h"

namespace Probe::Deep {
struct Board {
    static void ClearFilledLines(const char* message) { Brenn::Commons::Log::N(message); }
    void Warn() const { Brenn::Commons::Log::W("careful"); }
    template <class T>
    struct Inner {
        static void Fail(const std::exception* e) { Brenn::Commons::Log::E("failed", e); }
    };
};
}  // namespace Probe::Deep

void FreeCaller() { Brenn::Commons::Log::N("free"); }

namespace Brenn::Commons {
namespace {

class LogTest : public ::testing::Test {
protected:
    void TearDown() override { Log::SetTag("Brenn"); }
    Host::Testing::LogCapture log;
};

TEST_F(LogTest, PrefixNamesTheDottedTypeAndMethodOfTheCaller) {
    Probe::Deep::Board::ClearFilledLines("rows 3");
    Probe::Deep::Board{}.Warn();
    Probe::Deep::Board::Inner<int>::Fail(nullptr);
    FreeCaller();
    ASSERT_EQ(log.Entries().size(), 4u);
    EXPECT_EQ(log.Entries()[0].text, "[Brenn.Probe.Deep.Board.ClearFilledLines] rows 3");
    EXPECT_EQ(log.Entries()[0].type, Host::LogType::Log);
    EXPECT_EQ(log.Entries()[1].text, "[Brenn.Probe.Deep.Board.Warn] careful");
    EXPECT_EQ(log.Entries()[1].type, Host::LogType::Warning);
    EXPECT_EQ(log.Entries()[2].text, "[Brenn.Probe.Deep.Board.Inner.Fail] failed");
    EXPECT_EQ(log.Entries()[2].type, Host::LogType::Error);
    EXPECT_EQ(log.Entries()[3].text, "[Brenn.Unknown.FreeCaller] free");
}

TEST_F(LogTest, TagAndEmptyMessage) {
    Probe::Deep::Board::ClearFilledLines("");
    Log::SetTag("");
    Probe::Deep::Board::ClearFilledLines("x");
    Log::SetTag("Game");
    Probe::Deep::Board::ClearFilledLines("y");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[Brenn.Probe.Deep.Board.ClearFilledLines] ",
                                                     "[.Probe.Deep.Board.ClearFilledLines] x",
                                                     "[Game.Probe.Deep.Board.ClearFilledLines] y"}));
}

TEST_F(LogTest, ErrorWithAnExceptionAddsOneExceptionEntry) {
    Host::InvalidOperationError error("bad state");
    Probe::Deep::Board::Inner<int>::Fail(&error);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].type, Host::LogType::Error);
    EXPECT_EQ(log.Entries()[1].type, Host::LogType::Exception);
    EXPECT_EQ(log.Entries()[1].text, "InvalidOperationError: bad state");
}

struct SignatureCase {
    const char* signature;
    const char* type;
    const char* method;
};

TEST(LogParseTest, SignaturesOfEveryShape) {
    const SignatureCase cases[] = {
        {"void Entities::Blockfalls::Board::ClearFilledLines()", "Entities.Blockfalls.Board", "ClearFilledLines"},
        {"Host::Task<void> Scenes::Games::GameView::LoadData(std::shared_ptr<Scenes::Games::GameViewModel>)",
         "Scenes.Games.GameView", "LoadData"},
        {"static void Brenn::Reactives::Reactive<T>::SetValue(T) [with T = int]", "Brenn.Reactives.Reactive", "SetValue"},
        {"const std::vector<int>& A::B::Items() const", "A.B", "Items"},
        {"Brenn::Commons::QueueHandler<TItem>::QueueHandler(Handler) [with TItem = int]",
         "Brenn.Commons.QueueHandler", "QueueHandler"},
        {"{anonymous}::Helper::Run(int)::<lambda()>", "Helper", "Run"},
        {"auto X::Y::operator()(int) const", "X.Y", "operator()"},
        {"int main()", "Unknown", "main"},
        {"", "Unknown", "Unknown"},
        {"garbage", "Unknown", "Unknown"},
    };
    for (const auto& c : cases) {
        auto name = Log::ParseFunctionName(c.signature);
        EXPECT_EQ(name.type, c.type) << c.signature;
        EXPECT_EQ(name.method, c.method) << c.signature;
    }
}

}  // namespace
}  // namespace Brenn::Commons
