// The on-screen log: its lines, their order, the cut to 10,000 UTF-16 units, one console for the
// whole run, and the label it draws.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Commons/Runtime/Log.h"
#include "Commons/Runtime/LogGui.h"
#include "Host/Graphics/Gui.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using Brenn::Commons::LogGui;
using Host::HostLog;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Every test on the fixture starts with this text in the console. It is 23 characters long, a
// number the cut test relies on.
constexpr const char* kStartLine = "\n [Log] : LogGui start.";

class LogGuiTest : public ::testing::Test {
protected:
    // The type must be registered before the scene that holds the console loads. The step
    // afterwards moves the queued start line into the visible text.
    LogGuiTest() {
        Brenn::Commons::RegisterLogGuiType();
        fixture.host.LoadSceneNow("LogFirst");
        fixture.loop.Step();
    }

    // Gives a reference to the console's live text, so a test that compares across a step has to
    // copy it first.
    const std::string& Shown() const { return LogGui::Instance()->Text(); }

    Host::Testing::LogCapture capture;  // keeps stderr quiet
    Host::Testing::SceneFixture fixture{COMMONS_TEST_SCENES_DIR};
};

TEST_F(LogGuiTest, TheConsoleShowsItsOwnStartLineAfterItsFirstFrame) {
    ASSERT_TRUE(LogGui::Instance());
    EXPECT_EQ(Shown(), kStartLine);
    EXPECT_TRUE(capture.Contains("LogGui start."));
}

// The text grows from case to case. Each expected value is the new line in front of everything
// shown before, which checks format and position together.
TEST_F(LogGuiTest, EachEntryIsALineBreakABlankItsTypeInBracketsAColonAndItsText) {
    struct Case {
        std::function<void()> write;
        const char* line;
    };
    const Case cases[] = {
        {[] { HostLog::Info("plain"); }, "\n [Log] : plain"},
        {[] { HostLog::Warning("careful"); }, "\n [Warning] : careful"},
        {[] { HostLog::Error("broken"); }, "\n [Error] : broken"},
        {[] { HostLog::Assert("never"); }, "\n [Assert] : never"},
    };
    for (const Case& c : cases) {
        const std::string before = Shown();
        c.write();
        fixture.loop.Step();
        EXPECT_EQ(Shown(), c.line + before);
    }
}

TEST_F(LogGuiTest, ALineOfTheTaggedLogShowsWithItsPrefix) {
    Brenn::Commons::Log::N("rows 3");
    fixture.loop.Step();
    const std::string shown = Shown();
    EXPECT_THAT(shown, StartsWith("\n [Log] : [Brenn."));
    // The search starts at index 1 because the text itself opens with a line break. The next break
    // ends the newest line.
    const std::string first = shown.substr(0, shown.find('\n', 1));
    EXPECT_THAT(first, ::testing::EndsWith("] rows 3"));
}

// A trace is placed in front of its own entry, so it reads above the exception line. The error
// written last stands at the very top, and its trace does not appear.
TEST_F(LogGuiTest, AnExceptionShowsItsStackTraceDirectlyAboveItsLine) {
    HostLog::Write(Host::LogEntry{"InvalidOperationError: boom", "at Board.Drop()\nat Game.Step()",
                                  Host::LogType::Exception});
    // Other types drop their trace.
    HostLog::Write(Host::LogEntry{"later", "not shown", Host::LogType::Error});
    fixture.loop.Step();
    EXPECT_EQ(Shown(), std::string("\n [Error] : later") + "\nat Board.Drop()\nat Game.Step()" +
                           "\n [Exception] : InvalidOperationError: boom" + kStartLine);

    try {
        throw Host::InvalidOperationError("thrown");
    } catch (const Host::Exception& error) {
        HostLog::Exception(error);
        fixture.loop.Step();
        // An empty trace would make the expected text below meaningless, so it is ruled out first.
        ASSERT_FALSE(error.StackTrace().empty());
        EXPECT_THAT(Shown(), StartsWith("\n" + error.StackTrace() +
                                        "\n [Exception] : InvalidOperationError: thrown"));
    }
}

TEST_F(LogGuiTest, EntriesOfOneFrameShowNewestFirst) {
    HostLog::Info("A");
    HostLog::Info("B");
    HostLog::Info("C");
    fixture.loop.Step();
    EXPECT_EQ(Shown(), std::string("\n [Log] : C\n [Log] : B\n [Log] : A") + kStartLine);
}

TEST_F(LogGuiTest, AboveTenThousandUtf16UnitsTheOldestTextIsCutNeverInsideACodePoint) {
    // Each message brings the text to 10,050 units: "\n [Log] : " (10) + message + the start
    // line (23).
    const std::string entry = "\n [Log] : ";
    // This gives 10,017 units. The whole text is 50 units over the limit, so the cut takes the 23
    // of the start line and the last 27 of the message.
    const std::size_t messageUnits = 10050 - 10 - 23;
    struct Case {
        const char* name;
        std::string message;
        // Counted in bytes because the string is UTF-8, while the limit counts UTF-16 units. The
        // wide case keeps 10 + 9,990 units, which are 10 + 29,970 = 29,980 bytes.
        std::size_t keptBytes;  // of entry + message + start line
    };
    const std::string chinese = "点";  // 3 bytes, 1 unit
    const std::string emoji = "😀";    // 4 bytes, 2 units
    // The emoji would be units 10,000 and 10,001: it goes whole.
    std::string straddling(9989, 'a');
    // The entry's 10 units and 9,989 letters make 9,999. The emoji needs two more and would end at
    // 10,001, so the kept text stops at 9,999 units.
    straddling += emoji;
    straddling += std::string(messageUnits - 9989 - 2, 'b');
    std::string wide;
    for (std::size_t i = 0; i < messageUnits; ++i) wide += chinese;
    const Case cases[] = {
        {"plain", std::string(messageUnits, 'a'), 10000},
        {"an emoji across the limit", straddling, 10 + 9989},
        {"three bytes a unit", wide, 10 + 9990 * 3},
    };
    for (const Case& c : cases) {
        fixture.host.LoadSceneNow("Plain");  // the console stays, with its text
        // The console survives scene loads, so it has to be destroyed by hand. Loading the first
        // scene again then creates a new one that holds just the start line, which gives each case
        // the same beginning.
        LogGui::Instance()->Object().Host().Destroy(LogGui::Instance()->GameObject());
        fixture.host.LoadSceneNow("LogFirst");
        fixture.loop.Step();
        ASSERT_EQ(Shown(), kStartLine) << c.name;

        HostLog::Info(c.message);
        fixture.loop.Step();
        const std::string full = entry + c.message + kStartLine;
        EXPECT_EQ(Shown().size(), c.keptBytes) << c.name;
        EXPECT_EQ(Shown(), full.substr(0, c.keptBytes)) << c.name;
    }
}

// Keeps a simple model of the text next to the console and compares them after every frame, so a
// drift shows at the frame where it begins. Frames write one, two or three lines in turn, 799 in
// all. At about 50 characters a line, some 200 lines fill the limit, which happens around frame
// 100.
TEST_F(LogGuiTest, ManyFramesOfShortLinesPushTheOldestTextOffTheEnd) {
    // What the console must show: each frame's entries, newest first, in front of the text before,
    // cut to its first 10,000 units (all ASCII here: a unit a byte).
    std::string expected = kStartLine;
    bool startLineGone = false;
    for (int frame = 0; frame < 400; ++frame) {
        std::string entries;
        for (int k = 0; k < 1 + frame % 3; ++k) {
            const std::string message = "frame " + std::to_string(frame) + " line " +
                                        std::to_string(k) + " rows cleared 2 score 380";
            HostLog::Info(message);
            // Prepending inside the frame puts its newest entry first, as the console does.
            entries = "\n [Log] : " + message + entries;
        }
        fixture.loop.Step();
        // The model is cut every frame, like the console, so text that has gone off the end cannot
        // come back.
        expected = (entries + expected).substr(0, LogGui::MaxChars);
        ASSERT_EQ(Shown(), expected) << "after frame " << frame;
        startLineGone = startLineGone || Shown().find("LogGui start.") == std::string::npos;
    }
    EXPECT_EQ(Shown().size(), static_cast<std::size_t>(LogGui::MaxChars));
    EXPECT_TRUE(startLineGone) << "the oldest line went off the end";
    EXPECT_THAT(Shown(), StartsWith("\n [Log] : frame 399 line 0 "));
}

// An entry waits in a queue until a frame runs. Text, render count and pixels must all stay the
// same before the step and change after it.
TEST(LogGuiDrawTest, AnEntryShowsOnlyAfterTheNextFrame) {
    Host::Testing::LogCapture capture;
    Brenn::Commons::RegisterLogGuiType();
    Host::Testing::HeadlessScene scene(COMMONS_TEST_SCENES_DIR, {540, 960});
    scene.host.LoadSceneNow("LogFirst");
    scene.Step();
    const std::string before = LogGui::Instance()->Text();
    const Host::Image shownBefore = scene.Screenshot();
    const std::uint64_t renders = Host::Gui::LabelRenderCount();

    HostLog::Warning("not yet");
    EXPECT_EQ(LogGui::Instance()->Text(), before) << "queued until the next frame";
    EXPECT_EQ(Host::Gui::LabelRenderCount(), renders);
    EXPECT_EQ(scene.Screenshot().pixels, shownBefore.pixels);

    scene.Step();
    EXPECT_EQ(LogGui::Instance()->Text(), "\n [Warning] : not yet" + before);
    EXPECT_EQ(Host::Gui::LabelRenderCount(), renders + 1) << "drawn in that frame";
    EXPECT_NE(scene.Screenshot().pixels, shownBefore.pixels);
}

TEST_F(LogGuiTest, ASecondConsoleLoadedLaterDestroysItsObjectAndTheFirstKeepsItsText) {
    // Held so that the instance can be compared after the second scene has brought its own
    // console.
    auto first = LogGui::Instance();
    HostLog::Info("before the load");
    fixture.loop.Step();
    const std::string shown = Shown();

    fixture.host.LoadSceneNow("LogSecond");
    // The steps give the second console time to be destroyed and would also bring out a second
    // start line if one had been queued.
    fixture.loop.Step(2);
    EXPECT_EQ(LogGui::Instance(), first);
    EXPECT_EQ(Shown(), shown) << "the console kept its text and no second start line came";
    bool scenery = false;
    // The duplicate's own object has to be gone while other objects of the same scene remain.
    for (const auto& object : fixture.host.Objects()) {
        EXPECT_NE(object->Name(), "SecondConsole");
        scenery = scenery || object->Name() == "Scenery";
    }
    EXPECT_TRUE(scenery) << "the rest of the scene loaded";

    HostLog::Info("after the load");
    fixture.loop.Step();
    EXPECT_EQ(Shown(), "\n [Log] : after the load" + shown) << "one console, one line per entry";
}

// The step while disabled and the one after enabling show that such entries are dropped, not held
// back for later.
TEST_F(LogGuiTest, EntriesWrittenWhileTheConsoleIsInactiveAreNotShown) {
    LogGui::Instance()->SetEnabled(false);
    HostLog::Info("unseen");
    fixture.loop.Step();
    LogGui::Instance()->SetEnabled(true);
    HostLog::Info("seen");
    fixture.loop.Step();
    EXPECT_EQ(Shown(), std::string("\n [Log] : seen") + kStartLine);
}

TEST(LogGuiDrawTest, TheTextIsDrawnAsOneLabelAtTheTopLeftAndNotRasterisedAgainWhileUnchanged) {
    Host::Testing::LogCapture capture;
    Brenn::Commons::RegisterLogGuiType();
    Host::Testing::HeadlessScene scene(COMMONS_TEST_SCENES_DIR, {1080, 1920});
    scene.host.LoadSceneNow("LogFirst");
    scene.Step();
    const std::uint64_t renders = Host::Gui::LabelRenderCount();
    // Three frames with unchanged text must reuse the rendered label, so the count stays put.
    scene.Step(3);
    EXPECT_EQ(Host::Gui::LabelRenderCount(), renders);

    const Host::Image shot = scene.Screenshot();
    const int line = Host::Gui::DefaultLabelPixelSize(shot.size) * 2;
    int top = -1;
    int inked = 0;
    for (int y = 0; y < shot.size.y; ++y) {
        for (int x = 0; x < shot.size.x; ++x) {
            // Opaque black is the background; any other colour counts as ink.
            if (shot.At(x, y) == Host::Image::Pixel{0, 0, 0, 255}) continue;
            ++inked;
            // Rows are scanned from the top, so the first inked pixel found gives the topmost row
            // of the text.
            if (top < 0) top = y;
            EXPECT_LT(x, shot.size.x / 2) << "one short line at the left";
        }
    }
    EXPECT_GT(inked, 100);
    // The text begins with a line break: its first line is empty.
    EXPECT_GT(top, line / 2);
    EXPECT_LT(top, 3 * line);

    HostLog::Warning("drawn");
    scene.Step();
    EXPECT_EQ(Host::Gui::LabelRenderCount(), renders + 1);
}

}  // namespace
