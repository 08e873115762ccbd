/*
 * Checks that a log line carries the tag, type and method of the code that wrote it, and that
 * delivery to sinks keeps order and content. Small caller types in several shapes write through
 * Log, and a LogCapture collects the resulting entries for comparison. The parser behind the names
 * is also run directly on a table of function signatures. The tag is state shared by all callers,
 * so the fixture restores it after each test.
 */
#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <vector>

#include "Commons/Runtime/Log.h"
#include "Host/Core/Errors.h"
#include "Host/Log/HostLog.h"
#include "Host/Testing/LogCapture.h"

namespace Probe::Deep {
struct Board {
    static void ClearFilledLines(const char* message) { Brenn::Commons::Log::N(message); }
    void Warn() const { Brenn::Commons::Log::W("careful"); }
    // Passes an empty braced message; the entry then consists of the prefix alone.
    static void Missing() { Brenn::Commons::Log::N({}); }
    // A nested template: its argument must not show up in the name, which reads Board.Inner.
    template <class T>
    struct Inner {
        // A null exception is allowed and adds no second entry.
        static void Fail(const std::exception* e) { Brenn::Commons::Log::E("failed", e); }
    };
};

// Callers of every shape that a compiler's function name can take.
template <class T>
struct Shapes {
    decltype(auto) Deduced() {
        Brenn::Commons::Log::N("deduced");
        return 0;
    }
    bool operator<(const Shapes&) const {
        Brenn::Commons::Log::N("less");
        return false;
    }
    explicit operator bool() const {
        Brenn::Commons::Log::N("bool");
        return true;
    }
    void operator()(int) const { Brenn::Commons::Log::N("call"); }
    // Two lambdas deep, the name must still be that of the enclosing method, not of a lambda.
    void InLambda() const {
        auto outer = [] {
            auto inner = [] { Brenn::Commons::Log::N("lambda"); };
            inner();
        };
        outer();
    }
    // The return type is a function pointer, which can put the function's name in the middle of
    // its signature, as in "int (* A::Trailing())(int)".
    static auto Trailing() -> int (*)(int) {
        Brenn::Commons::Log::N("trailing");
        return nullptr;
    }
    Shapes() = default;
    // Logs when the object dies, so the place of this line in the capture depends on the scope of
    // the variable.
    ~Shapes() { Brenn::Commons::Log::N("gone"); }
};
}  // namespace Probe::Deep

namespace {
// Lives in an unnamed namespace, which is left out of the prefix: the type reads just Hidden.
struct Hidden {
    void Run() { Brenn::Commons::Log::N("hidden"); }
};
}  // namespace

// Has neither class nor namespace, so the type part of its prefix reads Unknown.
void FreeCaller() {
    Brenn::Commons::Log::N("free");
}

namespace Brenn::Commons {
namespace {

class LogTest : public ::testing::Test {
protected:
    // A tag set by one test would otherwise leak into the next, whose expected prefixes begin with
    // Brenn.
    void TearDown() override { Log::SetTag("Brenn"); }
    Host::Testing::LogCapture log;
};

TEST_F(LogTest, PrefixNamesTheDottedTypeAndMethodOfTheCaller) {
    Probe::Deep::Board::ClearFilledLines("rows 3");
    Probe::Deep::Board{}.Warn();
    // The null exception keeps this call at one entry, which the count of four below depends on.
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
    Probe::Deep::Board::Missing();
    // An empty tag does not remove the dot that follows it, so the prefix begins with "[.".
    Log::SetTag("");
    Probe::Deep::Board::ClearFilledLines("x");
    Log::SetTag("Game");
    Probe::Deep::Board::ClearFilledLines("y");
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{"[Brenn.Probe.Deep.Board.ClearFilledLines] ",
                                        "[Brenn.Probe.Deep.Board.Missing] ",
                                        "[.Probe.Deep.Board.ClearFilledLines] x",
                                        "[Game.Probe.Deep.Board.ClearFilledLines] y"}));
}

// The message and the exception become two entries in that order. The second is typed Exception
// and its text joins the error's type name and message.
TEST_F(LogTest, ErrorWithAnExceptionAddsOneExceptionEntry) {
    Host::InvalidOperationError error("bad state");
    Probe::Deep::Board::Inner<int>::Fail(&error);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].type, Host::LogType::Error);
    EXPECT_EQ(log.Entries()[1].type, Host::LogType::Exception);
    EXPECT_EQ(log.Entries()[1].text, "InvalidOperationError: bad state");
}

TEST_F(LogTest, EveryShapeOfCallerIsNamed) {
    {
        // The inner block destroys the object before Hidden runs, so "gone" comes ahead of
        // "hidden" in the expected list.
        Probe::Deep::Shapes<int> shapes;
        (void)shapes.Deduced();
        (void)(shapes < shapes);
        (void)static_cast<bool>(shapes);
        shapes(1);
        shapes.InLambda();
        (void)Probe::Deep::Shapes<int>::Trailing();
    }
    Hidden{}.Run();
    const std::string type = "[Brenn.Probe.Deep.Shapes.";
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               type + "Deduced] deduced",
                               type + "operator<] less",
                               type + "operator bool] bool",
                               type + "operator()] call",
                               type + "InLambda] lambda",
                               type + "Trailing] trailing",
                               type + "~Shapes] gone",
                               "[Brenn.Hidden.Run] hidden",
                           }));
}

TEST_F(LogTest, TheCallerIsReadWhenTheCallIsCompiled) {
    // The names are there before any line is written; writing only joins them.
    constexpr Log::Caller caller = std::source_location::current();
    // GoogleTest turns each test into a class named suite, test and "_Test", whose method is
    // TestBody. In the prefix below, the first Brenn is the tag and the second is the namespace.
    EXPECT_EQ(caller.TypeName(), "Brenn.Commons.LogTest_TheCallerIsReadWhenTheCallIsCompiled_Test");
    EXPECT_EQ(caller.MethodName(), "TestBody");
    EXPECT_EQ(Log::Prefix(caller),
              "[Brenn.Brenn.Commons.LogTest_TheCallerIsReadWhenTheCallIsCompiled_Test.TestBody] ");
}

// Writes a line of its own while the first line it sees is being delivered.
class EchoingSink final : public Host::ILogSink {
public:
    // Registers the object's own address, so it must be removed before the object is gone; the
    // destructor does that.
    EchoingSink() { Host::HostLog::PushSink(this); }
    ~EchoingSink() override { Host::HostLog::PopSink(this); }
    void Write(const Host::LogEntry& entry) override {
        seen.push_back(entry.text);
        // The size is 1 during the first delivery alone. Without this condition, the nested line
        // would trigger another one and the recursion would not end.
        if (seen.size() == 1)
            Probe::Deep::Board::ClearFilledLines("inner, a much longer line than the outer one");
        seen.push_back(entry.text);  // still the entry this call was handed
    }
    std::vector<std::string> seen;
};

// A nested write must not disturb the entry still being delivered, even when its text is longer
// than the outer one.
TEST_F(LogTest, ALineWrittenDuringADeliveryLeavesTheLineUnderWayIntact) {
    {
        EchoingSink echo;  // delivered to after the capture
        Probe::Deep::Board::ClearFilledLines("outer");
        Probe::Deep::Board::ClearFilledLines("next");
        const std::string outer = "[Brenn.Probe.Deep.Board.ClearFilledLines] outer";
        const std::string inner =
            "[Brenn.Probe.Deep.Board.ClearFilledLines] inner, a much longer line than the outer "
            "one";
        const std::string next = "[Brenn.Probe.Deep.Board.ClearFilledLines] next";
        // The first call records outer and then writes inner. The nested call records inner twice,
        // and the first call resumes with outer. The later line is recorded twice without nesting.
        EXPECT_EQ(echo.seen, (std::vector<std::string>{outer, inner, inner, outer, next, next}));
    }
    // The capture receives each line before the echo does, so it has outer ahead of inner although
    // inner was written during outer's delivery.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "[Brenn.Probe.Deep.Board.ClearFilledLines] outer",
                               "[Brenn.Probe.Deep.Board.ClearFilledLines] inner, a much longer "
                               "line than the outer one",
                               "[Brenn.Probe.Deep.Board.ClearFilledLines] next",
                           }));
}

// One signature with the type and method the parser should find in it.
struct SignatureCase {
    const char* signature;
    const char* type;
    const char* method;
};

TEST(LogParseTest, SignaturesOfEveryShape) {
    // Return types, arguments, template parameters and trailing qualifiers must not leak into the
    // names, and a lambda counts as its enclosing function. A part that cannot be found reads
    // Unknown, as in "int x", which has neither parentheses nor a scope. Ten levels of scope still
    // fit; with eleven the type becomes Unknown while the method is kept.
    const SignatureCase cases[] = {
        {"void Entities::Blockfalls::Board::ClearFilledLines()", "Entities.Blockfalls.Board",
         "ClearFilledLines"},
        {"Host::Task<void> "
         "Scenes::Games::GameView::LoadData(std::shared_ptr<Scenes::Games::GameViewModel>)",
         "Scenes.Games.GameView", "LoadData"},
        {"static void Brenn::Reactives::Reactive<T>::SetValue(T) [with T = int]",
         "Brenn.Reactives.Reactive", "SetValue"},
        {"const std::vector<int>& A::B::Items() const &", "A.B", "Items"},
        {"Brenn::Commons::QueueHandler<TItem>::QueueHandler(Handler) [with TItem = int]",
         "Brenn.Commons.QueueHandler", "QueueHandler"},
        {"A::B<T>::~B() [with T = int]", "A.B", "~B"},
        {"U A::B::Tm(U) [with U = double]", "A.B", "Tm"},
        {"decltype(auto) A::B<T>::Get() [with T = int]", "A.B", "Get"},
        {"bool A::B::operator<(const A::B&) const", "A.B", "operator<"},
        {"bool A::B::operator<=(const A::B&) const", "A.B", "operator<="},
        {"bool A::B::operator>>(int) const", "A.B", "operator>>"},
        {"bool A::B::operator->*(int) const", "A.B", "operator->*"},
        {"auto X::Y::operator()(int) const", "X.Y", "operator()"},
        {"int& X::Y::operator[](int)", "X.Y", "operator[]"},
        {"A::B<T>::operator bool() const [with T = int]", "A.B", "operator bool"},
        {"A::B::operator std::vector<std::map<int, int> >() const", "A.B",
         "operator std::vector<std::map<int, int> >"},
        {"static void A::D::operator delete(void*)", "A.D", "operator delete"},
        {"static int (* A::B<T>::Trailing())(int) [with T = int]", "A.B", "Trailing"},
        {"int (* fp())(int)", "Unknown", "fp"},
        {"A::B<int>::Lam()::<lambda(int)>", "A.B", "Lam"},
        {"A::B<int>::Lam()::<lambda()>::<lambda()>", "A.B", "Lam"},
        {"{anonymous}::Helper::Run(int)::<lambda()>", "Helper", "Run"},
        {"void {anonymous}::Helper::Run()", "Helper", "Run"},
        {"void f()::Local::Run()", "f.Local", "Run"},
        {"main()::<lambda()>", "Unknown", "main"},
        {"int main()", "Unknown", "main"},
        {"Board::Rotate", "Board", "Rotate"},
        {"<lambda()>", "Unknown", "Unknown"},
        {"", "Unknown", "Unknown"},
        {"int x", "Unknown", "Unknown"},
        {"void A::B::C::D::E::F::G::H::I::J::K::Deep()", "Unknown", "Deep"},
        {"void A::B::C::D::E::F::G::H::I::J::Deep()", "A.B.C.D.E.F.G.H.I.J", "Deep"},
    };
    for (const auto& c : cases) {
        const auto name = Log::Caller::Parse(c.signature);
        EXPECT_EQ(name.TypeName(), c.type) << c.signature;
        EXPECT_EQ(name.MethodName(), c.method) << c.signature;
        // Name and Prefix are checked against the same two parts, so the joined forms cannot drift
        // from the separate ones.
        EXPECT_EQ(name.Name(), std::string(c.type) + "." + c.method) << c.signature;
        EXPECT_EQ(Log::Prefix(name), "[Brenn." + std::string(c.type) + "." + c.method + "] ")
            << c.signature;
    }
    // Names beyond the room of a call site's constant read "Unknown".
    const std::string longScope(60, 'L');
    const std::string fits = "void " + longScope + "::Run()";
    // Two scopes of 60 characters and a dot make 121, which is too long for a type. The type and
    // the method fall back separately: here Run survives, and below the type A survives beside a
    // method of 120 characters.
    const std::string tooLong = "void " + longScope + "::" + longScope + "::Run()";
    EXPECT_EQ(Log::Caller::Parse(fits).Name(), longScope + ".Run");
    EXPECT_EQ(Log::Caller::Parse(tooLong).Name(), "Unknown.Run");
    const std::string longMethod = "void A::" + std::string(120, 'm') + "()";
    EXPECT_EQ(Log::Caller::Parse(longMethod).Name(), "A.Unknown");
}

}  // namespace
}  // namespace Brenn::Commons
