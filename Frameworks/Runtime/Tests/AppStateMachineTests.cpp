// The application state machine: its queue's order, its back stack, the ignored splash state, the
// bootstrap component and the back action.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Frameworks/Runtime/AppStateMachine.h"
#include "Frameworks/Runtime/AppStateProvider.h"
#include "Frameworks/Runtime/Bootstrap.h"
#include "Frameworks/Runtime/ScenesManager.h"
#include "Host/Frame/Awaitables.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using Brenn::Frameworks::AppStateMachine;
using Brenn::Frameworks::IAppState;
using ::testing::ElementsAre;

// One list shared by the recording states, so a test can check the order of calls across different
// states. It lives as long as the process, which is why the fixture clears it before each test.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Writes "<name>.Enter" / "<name>.Exit"; Enter waits for `gate` when one is set.
class RecordingState : public Brenn::Frameworks::AppState {
public:
    explicit RecordingState(std::string name) : name_(std::move(name)) {}
    // The hook runs before the gate, so it sees the machine exactly as it is when the state is
    // entered. Without a gate the coroutine never suspends, and ".Entered" is written before Enter
    // returns its task. A failure leaves ".Enter" in the journal without ".Entered".
    Host::Task<> Enter() override {
        Journal().push_back(name_ + ".Enter");
        if (onEnter) onEnter();
        if (gate) co_await gate->GetTask();
        if (failEnter) throw Host::InvalidOperationError(name_ + " cannot start");
        Journal().push_back(name_ + ".Entered");
    }
    // Not a coroutine: the journal line is written during the call and the returned task is
    // already complete.
    Host::Task<> Exit() override {
        Journal().push_back(name_ + ".Exit");
        return Host::CompletedTask();
    }
    std::shared_ptr<Host::TaskCompletionSource<>> gate;
    bool failEnter = false;
    std::function<void()> onEnter;

private:
    std::string name_;
};

class SplashAppState : public RecordingState {
public:
    SplashAppState() : RecordingState("S") {}
};

class FirstStateProvider : public Brenn::Frameworks::AppStateProvider {
public:
    // Static because the scene load creates the component itself: a test has no instance to fill
    // in before the state is asked for.
    inline static std::shared_ptr<IAppState> state;
    std::shared_ptr<IAppState> GetState() override { return state; }
};

class AppStateMachineTest : public ::testing::Test {
protected:
    AppStateMachineTest() {
        Host::TypeName::Register<RecordingState>("Tests.RecordingState");
        // The namespace in front is deliberate: the ignore set holds the bare class name, and the
        // splash test expects this qualified type to match it.
        Host::TypeName::Register<SplashAppState>("Tests.Splashes.SplashAppState");
        Brenn::Frameworks::RegisterComponentTypes();
        Host::ComponentRegistry::Instance().Register<FirstStateProvider>(
            "Tests.FirstStateProvider");
        Journal().clear();
    }

    // Members are initialised in declaration order, so the fixture stands before the machine's
    // instance is asked for; keep it first.
    Host::Testing::SceneFixture fixture{FRAMEWORKS_TEST_SCENES_DIR};
    AppStateMachine& machine = AppStateMachine::Instance();
    std::shared_ptr<RecordingState> a = std::make_shared<RecordingState>("A");
    std::shared_ptr<RecordingState> b = std::make_shared<RecordingState>("B");
};

TEST_F(AppStateMachineTest, AStateOnAnIdleMachineIsCurrentAndStackedWhenTheCallReturns) {
    EXPECT_EQ(machine.CurrentState(), nullptr);
    machine.EnqueueState(a);
    EXPECT_EQ(machine.CurrentState(), a);
    EXPECT_THAT(machine.StateStack(), ElementsAre(a));
    // No frame is stepped here: an ungated Enter finishes inside EnqueueState.
    EXPECT_THAT(Journal(), ElementsAre("A.Enter", "A.Entered"));
}

TEST_F(AppStateMachineTest, EachRequestIsStackedOnTopBeforeItsStateIsEntered) {
    std::vector<std::vector<std::shared_ptr<IAppState>>> seenAtEnter;
    // Stores a copy of the stack. StateStack returns a reference to the live vector, which would
    // show only the final contents.
    const auto seeStack = [&] { seenAtEnter.push_back(machine.StateStack()); };
    a->onEnter = seeStack;
    b->onEnter = seeStack;
    machine.EnqueueState(a);
    machine.EnqueueState(b);
    machine.EnqueueState(a);
    using Stack = std::vector<std::shared_ptr<IAppState>>;
    EXPECT_THAT(seenAtEnter, ElementsAre(Stack{a}, Stack{a, b}, Stack{a, b, a}));
    EXPECT_THAT(machine.StateStack(), ElementsAre(a, b, a)) << "one state may be stacked twice";
}

TEST_F(AppStateMachineTest, BackExitsTheTopAndEntersTheStateBelowAgain) {
    machine.EnqueueState(a);
    machine.EnqueueState(b);
    EXPECT_TRUE(machine.CanBackState());
    // The stack goes from A, B to A. The change to A does not stack it a second time, otherwise
    // the result would be A, A and a further step back would still be possible.
    machine.BackState();
    EXPECT_THAT(machine.StateStack(), ElementsAre(a));
    EXPECT_EQ(machine.CurrentState(), a);
    EXPECT_THAT(Journal(), ElementsAre("A.Enter", "A.Entered", "A.Exit", "B.Enter", "B.Entered",
                                       "B.Exit", "A.Enter", "A.Entered"));
    EXPECT_FALSE(machine.CanBackState());
    // With a single stacked state this does nothing; in particular it does not exit and re-enter
    // A.
    machine.BackState();
    EXPECT_THAT(machine.StateStack(), ElementsAre(a))
        << "the stack never empties through BackState";
}

TEST_F(AppStateMachineTest, ASplashStateIsEnteredButNeverStacked) {
    auto splash = std::make_shared<SplashAppState>();
    machine.EnqueueState(a);
    machine.EnqueueState(splash);
    EXPECT_EQ(machine.CurrentState(), splash);
    EXPECT_THAT(machine.StateStack(), ElementsAre(a));
    Journal().clear();
    // The splash is current but the stack holds only A, so its size is 1 and the request is
    // ignored. A splash therefore cannot be left by going back when just one state lies under it.
    machine.BackState();
    EXPECT_TRUE(Journal().empty()) << "one stacked state: nothing to go back to";

    machine.EnqueueState(b);
    machine.EnqueueState(splash);
    Journal().clear();
    // The stack is A, B while the splash is current. Going back drops B and changes to A, and the
    // exit goes to the current state, not to the dropped one. B already had its exit when the
    // splash was entered, so "B.Exit" must not appear again here.
    machine.BackState();
    EXPECT_THAT(machine.StateStack(), ElementsAre(a));
    EXPECT_THAT(Journal(), ElementsAre("S.Exit", "A.Enter", "A.Entered"))
        << "B is removed, S exited";
}

TEST_F(AppStateMachineTest, AChangeRequestedDuringAnEnterWaitsForItButStacksAtOnce) {
    a->gate = std::make_shared<Host::TaskCompletionSource<>>();
    machine.EnqueueState(a);
    // A is suspended at its gate, so this request only joins the queue: the stack already shows B
    // while the current state is still A. Code that reads both must not assume that the top of the
    // stack is the current state.
    machine.EnqueueState(b);
    EXPECT_THAT(machine.StateStack(), ElementsAre(a, b));
    EXPECT_EQ(machine.CurrentState(), a);
    // Passing frames alone must not release the queue; only the end of A's Enter does.
    fixture.loop.Steps(3);
    EXPECT_THAT(Journal(), ElementsAre("A.Enter"));
    a->gate->SetResult();
    // A single step covers the whole chain: A's Enter resumes and ends, A exits, and B is entered.
    fixture.loop.Step();
    EXPECT_THAT(Journal(), ElementsAre("A.Enter", "A.Entered", "A.Exit", "B.Enter", "B.Entered"));
    EXPECT_EQ(machine.CurrentState(), b);
}

TEST_F(AppStateMachineTest, AFailingEnterIsLoggedLeavesTheStateCurrentAndLaterChangesRun) {
    Host::Testing::LogCapture log;
    a->failEnter = true;
    // With no gate the failure happens inside this call, so the log can be checked without
    // stepping. A stays current because a state is made current before its Enter runs.
    machine.EnqueueState(a);
    EXPECT_EQ(machine.CurrentState(), a);
    EXPECT_TRUE(log.Contains("A cannot start"));
    // Shows that the failed change has released the queue: B starts at once instead of waiting
    // behind A.
    machine.EnqueueState(b);
    EXPECT_EQ(machine.CurrentState(), b);
}

TEST_F(AppStateMachineTest, NoStateIsANullReferenceThatChangesNothing) {
    // The null check has to come before the stack is touched, or a null entry would remain for a
    // later step back to reach.
    EXPECT_THROW(machine.EnqueueState(nullptr), Host::NullReferenceError);
    EXPECT_TRUE(machine.StateStack().empty());
}

TEST_F(AppStateMachineTest, BootstrapHandsTheProvidersStateToTheMachine) {
    // Has to be set before the load, because the bootstrap asks the provider for its state while
    // the scene is being loaded.
    FirstStateProvider::state = a;
    fixture.host.LoadSceneNow("Boot");
    EXPECT_EQ(machine.CurrentState(), a);
    EXPECT_THAT(machine.StateStack(), ElementsAre(a));
    // The static outlives the test, so it is cleared to stop it from sharing ownership of the
    // state.
    FirstStateProvider::state = nullptr;
}

TEST_F(AppStateMachineTest, BootstrapWithoutAProviderFailsWithANullReference) {
    Host::Testing::LogCapture log;
    // The error shows up in the log, not as an exception from the load, so the test looks for its
    // name there.
    fixture.host.LoadSceneNow("BootWithoutProvider");
    EXPECT_TRUE(log.Contains("NullReferenceError"));
    EXPECT_TRUE(machine.StateStack().empty());
}

TEST_F(AppStateMachineTest, FinishGoesBackWithTwoStackedStatesAndQuitsOtherwise) {
    machine.EnqueueState(a);
    machine.EnqueueState(b);
    Brenn::Frameworks::ScenesManager::Finish();
    EXPECT_EQ(machine.CurrentState(), a);
    EXPECT_FALSE(fixture.host.IsQuitting());
    // Only A is stacked now, so this call takes the quit branch. Quitting requests no state
    // change, which is why A is still current afterwards.
    Brenn::Frameworks::ScenesManager::Finish();
    EXPECT_TRUE(fixture.host.IsQuitting());
    EXPECT_EQ(machine.CurrentState(), a);
}

}  // namespace
