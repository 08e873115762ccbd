// The scene-name stack, the scene transitor and the scene transition's log lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Commons/Runtime/Transitions/SceneStacker.h"
#include "Commons/Runtime/Transitions/SceneTransition.h"
#include "Commons/Runtime/Transitions/SceneTransitor.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using Brenn::Commons::Transitions::SceneStacker;
using Names = std::vector<std::string>;

// The stack is reached through static calls, yet each test expects to begin with a stack that has
// not been used. Its contents must therefore not carry over from one test's scene fixture to the
// next.
class SceneStackerTest : public ::testing::Test {
protected:
    SceneStackerTest() { Brenn::Commons::Transitions::RegisterComponentTypes(); }

    // Steps the loop until the task is done, then calls Result, which rethrows the error of a
    // failed task. If the limit runs out, the assertion leaves only this helper, so Result is not
    // called on an unfinished task, and the calling test goes on.
    void Run(Host::Task<> task) {
        ASSERT_TRUE(fixture.loop.StepUntil([&] { return task.IsCompleted(); }, 10));
        task.Result();
    }

    Host::Testing::SceneFixture fixture{COMMONS_TEST_SCENES_DIR};
};

// The first use fills the stack from the active scene, with Splash as the exception.
TEST_F(SceneStackerTest, FirstUseWhileSplashIsActiveStartsEmpty) {
    fixture.host.LoadSceneNow("Splash");
    EXPECT_TRUE(SceneStacker::SceneStack().empty());
    EXPECT_FALSE(SceneStacker::CanBackScene());
}

// With no active scene there is nothing to start from, and no empty name is stacked in its place.
// One name alone gives nothing to go back to.
TEST_F(SceneStackerTest, FirstUseBeforeAnySceneLoadedStacksOnlyTheLoadedName) {
    Run(SceneStacker::LoadSceneAsync("A"));
    EXPECT_EQ(SceneStacker::SceneStack(), (Names{"A"}));
    EXPECT_FALSE(SceneStacker::CanBackScene());
}

// A is loaded past the stacker, so it gets onto the stack only as the active scene at first use.
// Going back removes C and loads B without stacking B a second time.
TEST_F(SceneStackerTest, LoadsStackAndBackLoadsTheSceneBelow) {
    fixture.host.LoadSceneNow("A");
    Run(SceneStacker::LoadSceneAsync("B"));
    Run(SceneStacker::LoadSceneAsync("C"));
    EXPECT_EQ(SceneStacker::SceneStack(), (Names{"A", "B", "C"}));
    EXPECT_EQ(fixture.host.ActiveSceneName(), "C");

    Run(SceneStacker::BackSceneAsync());
    EXPECT_EQ(SceneStacker::SceneStack(), (Names{"A", "B"}));
    EXPECT_EQ(fixture.host.ActiveSceneName(), "B");
}

// A name appears at most once: loading A on top of A, B gives B, A and not A, B, A.
TEST_F(SceneStackerTest, LoadingAStackedSceneMovesItToTheTop) {
    fixture.host.LoadSceneNow("A");
    Run(SceneStacker::LoadSceneAsync("B"));
    Run(SceneStacker::LoadSceneAsync("A"));
    EXPECT_EQ(SceneStacker::SceneStack(), (Names{"B", "A"}));
}

TEST_F(SceneStackerTest, SplashLoadsWithoutBeingStacked) {
    fixture.host.LoadSceneNow("A");
    Run(SceneStacker::LoadSceneAsync("Splash"));
    EXPECT_EQ(fixture.host.ActiveSceneName(), "Splash");
    EXPECT_EQ(SceneStacker::SceneStack(), (Names{"A"}));
}

TEST_F(SceneStackerTest, BackWithOneStackedNameCompletesAtOnceAndLoadsNothing) {
    fixture.host.LoadSceneNow("A");
    auto back = SceneStacker::BackSceneAsync();
    EXPECT_TRUE(back.IsCompletedSuccessfully());
    // The step gives a load that was wrongly started the chance to show itself.
    fixture.loop.Step();
    EXPECT_EQ(fixture.host.ActiveSceneName(), "A");
    EXPECT_EQ(SceneStacker::SceneStack(), (Names{"A"}));
}

TEST_F(SceneStackerTest, TheLoadCompletesOnALaterFrameAndAnUnknownNameFailsAfterStacking) {
    fixture.host.LoadSceneNow("A");
    auto load = SceneStacker::LoadSceneAsync("B");
    EXPECT_FALSE(load.IsCompleted());
    EXPECT_EQ(SceneStacker::SceneStack(), (Names{"A", "B"}))
        << "the stack is updated before the load completes";

    // The call itself does not throw: the error is kept in the task and comes out of Result. The
    // name is stacked before the lookup fails and stays there.
    auto unknown = SceneStacker::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(unknown.IsFaulted());
    EXPECT_THROW(unknown.Result(), Host::KeyNotFoundError);
    EXPECT_EQ(SceneStacker::SceneStack(), (Names{"A", "B", "Nowhere"}));
}

TEST_F(SceneStackerTest, TheTransitorIsASingletonThatLoadsThroughTheStack) {
    fixture.host.LoadSceneNow("A");
    auto transitor = Brenn::Commons::Transitions::SceneTransitor::Instance();
    ASSERT_TRUE(transitor);
    EXPECT_EQ(transitor->Name(), "Brenn.Commons.Transitions.SceneTransitor");
    // ChangeScene has to go through the stacker; a direct load would also make B active but would
    // leave it off the stack.
    Run(transitor->ChangeScene("B"));
    EXPECT_EQ(fixture.host.ActiveSceneName(), "B");
    EXPECT_EQ(SceneStacker::SceneStack(), (Names{"A", "B"}));
    EXPECT_TRUE(transitor) << "kept across the load";
}

TEST_F(SceneStackerTest, TransitionInAndOutWriteTheirLinesAndCompleteAtOnce) {
    Host::Testing::LogCapture log;
    auto object = fixture.host.CreateObject("Fader");
    auto transition = object->AddComponent<Brenn::Commons::Transitions::SceneTransition>();
    auto in = transition->TransitionIn();
    auto out = transition->TransitionOut();
    EXPECT_TRUE(in.IsCompletedSuccessfully());
    EXPECT_TRUE(out.IsCompletedSuccessfully());
    // Both lines are there without a loop step, in the order of the calls.
    EXPECT_EQ(log.Texts(), (Names{"In", "Out"}));
    EXPECT_EQ(log.Count(Host::LogType::Log), 2u);
}

}  // namespace
