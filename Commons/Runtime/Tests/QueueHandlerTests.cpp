/*
 * Runs a queue handler whose jobs are coroutines and checks that items run one at a time, in
 * order, and that the clear event comes once when the handler falls idle. The fixture's job notes
 * each name when it starts and again when it finishes, and a gate kept per name holds a job open
 * until the test releases it, so items can be handed in while the handler is busy. Further tests
 * limit the queue by size and by age, empty it by hand, let jobs fail, and drop the last outside
 * reference during a run. The final part ties a handler to a scene component and destroys that
 * component in the middle of a job.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Commons/Runtime/QueueHandler.h"
#include "Host/Frame/Awaitables.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Testing/VirtualLoop.h"

namespace Brenn::Commons {
namespace {

// Items are names; a job either completes at once or waits for the test to release it.
class QueueHandlerTest : public ::testing::Test {
protected:
    // The defaults are the largest int and float, so a handler made without arguments drops
    // nothing for size or age. The job and the clear subscriber both use the fixture's members
    // through this, so the fixture has to outlive any run.
    std::shared_ptr<QueueHandler<std::string>> Make(
        int bufferSize = std::numeric_limits<int>::max(),
        float bufferTime = std::numeric_limits<float>::max()) {
        // The item is taken by value so that the coroutine frame has its own copy, which is still
        // valid when the job resumes after its wait.
        auto handler = std::make_shared<QueueHandler<std::string>>(
            [this](std::string item) -> Host::Task<> {
                // A name enters started before any wait and finished only at the end, so a waiting
                // job is in the first list alone, and a failing job never reaches the second.
                started.push_back(item);
                // operator[] creates the gate on first use, so the job and Release reach the same
                // one by name, whichever comes first.
                if (item.starts_with("wait")) co_await gates[item].GetTask();
                if (item.starts_with("fail"))
                    throw Host::InvalidOperationError("job " + item + " failed");
                finished.push_back(item);
            },
            bufferSize, bufferTime);
        // The subscriber holds a plain pointer because it is stored in the handler itself. A
        // shared_ptr here would make the handler own itself, and it would never expire in
        // ARunKeepsItsHandlerAlive.
        handler->OnHandleClear += Host::Delegate<void()>([this, h = handler.get()] {
            // The handler must already count as idle when the event is raised, not just
            // afterwards.
            EXPECT_FALSE(h->IsHandling());
            ++clears;
        });
        return handler;
    }
    // Opens the gate of one job and then steps the loop once, so that work resumed by the loop has
    // run before the test looks at the lists.
    void Release(const std::string& item) {
        gates[item].SetResult();
        loop.Step(0.02);
    }

    // Members are destroyed in reverse order, so the log is set up before the loop and outlasts
    // it.
    Host::Testing::LogCapture log;
    Host::Testing::VirtualLoop loop;
    std::map<std::string, Host::TaskCompletionSource<>> gates;
    std::vector<std::string> started, finished;
    int clears = 0;
};

// No loop step is taken here: the job, the return to idle and the clear event all happen inside
// Handle.
TEST_F(QueueHandlerTest, AnIdleHandlerRunsAJobThatCompletesAtOnceBeforeHandleReturns) {
    auto handler = Make();
    handler->Handle("a");
    EXPECT_EQ(finished, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(handler->IsHandling());
    EXPECT_EQ(clears, 1);
}

TEST_F(QueueHandlerTest, ItemsHandedWhileBusyRunInOrderAndClearIsRaisedOnceAfterTheLast) {
    auto handler = Make();
    handler->Handle("wait1");
    EXPECT_TRUE(handler->IsHandling());
    handler->Handle("b");
    handler->Handle("wait2");
    handler->Handle("c");
    EXPECT_EQ(started, (std::vector<std::string>{"wait1"}));
    Release("wait1");
    // One release moves the queue on as far as it can go: b completes at once and wait2 starts and
    // waits, while c stays queued. The handler was never idle in between, so clears is still 0.
    EXPECT_EQ(started, (std::vector<std::string>{"wait1", "b", "wait2"}));
    EXPECT_EQ(clears, 0);
    Release("wait2");
    EXPECT_EQ(finished, (std::vector<std::string>{"wait1", "b", "wait2", "c"}));
    EXPECT_EQ(clears, 1);
    EXPECT_FALSE(handler->IsHandling());
}

TEST_F(QueueHandlerTest, AJobHandingAnItemToItsOwnHandlerQueuesIt) {
    std::shared_ptr<QueueHandler<int>> handler;
    std::vector<int> trace;
    // The job captures the handler variable by reference. A copy of the pointer would make the
    // handler own itself through its job.
    handler = std::make_shared<QueueHandler<int>>([&](int item) -> Host::Task<> {
        trace.push_back(item);
        if (item == 1) handler->Handle(2);
        trace.push_back(-item);
        co_return;
    });
    handler->Handle(1);
    // Item 2 starts only after job 1 has ended. If Handle ran it on the spot, the trace would be
    // 1, 2, -2, -1.
    EXPECT_EQ(trace, (std::vector<int>{1, -1, 2, -2}));
}

// One size limit with the items handed over while "wait" is running. The running item takes no
// place in the queue, so expectedFinished begins with "wait" even for a limit of 0.
struct BoundCase {
    const char* name;
    int bufferSize;
    std::vector<std::string> handedWhileBusy;
    std::vector<std::string> expectedFinished;
};

class QueueHandlerBoundTest : public QueueHandlerTest,
                              public ::testing::WithParamInterface<BoundCase> {};

// With a limit of 2 and a, b, c, d handed in, c pushes out a and d pushes out b, which leaves
// wait, c, d. Dropped items raise no clear event of their own, so the count is 1 in each case.
TEST_P(QueueHandlerBoundTest, SizeBoundDropsTheOldest) {
    const auto& c = GetParam();
    auto handler = Make(c.bufferSize);
    handler->Handle("wait");
    for (const auto& item : c.handedWhileBusy) handler->Handle(item);
    Release("wait");
    EXPECT_EQ(finished, c.expectedFinished);
    EXPECT_FALSE(handler->IsHandling());
    EXPECT_EQ(clears, 1);
}

// The last argument turns each case's name into the test name, so the names have to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Bounds, QueueHandlerBoundTest,
    ::testing::Values(BoundCase{"ZeroDropsEverything", 0, {"a", "b"}, {"wait"}},
                      BoundCase{"NegativeDropsEverything", -3, {"a"}, {"wait"}},
                      BoundCase{
                          "TwoKeepsTheNewestTwo", 2, {"a", "b", "c", "d"}, {"wait", "c", "d"}},
                      BoundCase{"DefaultKeepsAll",
                                std::numeric_limits<int>::max(),
                                {"a", "b", "c"},
                                {"wait", "a", "b", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

// At release 11.0 the queued item is exactly 1.0 s old and still runs, so the limit is inclusive.
// At 11.02 it is 1.02 s old and is dropped.
TEST(QueueHandlerAgeTest, AgeBoundIsTestedWhenTheItemReachesTheFront) {
    // Queued at fixed-step time 10.0 with a bound of 1.0 s; the job ends during the fixed step at
    // `release`, where the next item is taken.
    for (const auto& [release, expectHandled] : {std::pair{11.0, true}, std::pair{11.02, false}}) {
        Host::Testing::VirtualLoop timeLoop;
        std::vector<std::string> done;
        Host::TaskCompletionSource<> gate;
        auto handler = std::make_shared<QueueHandler<std::string>>(
            [&](std::string item) -> Host::Task<> {
                if (item == "first") co_await gate.GetTask();
                done.push_back(item);
            },
            std::numeric_limits<int>::max(), 1.0f);
        timeLoop.AddHandler(Host::LoopPhase::FixedStep, [&, release = release] {
            // The items are handed over only in a step whose time equals 10.0 exactly. The release
            // below is matched with a tolerance instead, since 11.02 has no exact binary form.
            if (Host::Time::fixedTime() == 10.0) {
                handler->Handle("first");
                handler->Handle("queued");
            }
            if (std::abs(Host::Time::fixedTime() - release) < 1e-9) gate.TrySetResult();
        });
        // 560 steps of 0.02 s reach 11.2 s, which is past the later release at 11.02 s.
        timeLoop.Steps(560, 0.02);
        EXPECT_EQ(done, expectHandled ? (std::vector<std::string>{"first", "queued"})
                                      : (std::vector<std::string>{"first"}))
            << "released at " << release;
        EXPECT_FALSE(handler->IsHandling());
    }
}

// Clear empties the queue but leaves the running job alone, so the handler stays busy and the
// clear event waits until that job ends.
TEST_F(QueueHandlerTest, ClearWhileBusyDropsWaitingItemsAndStillTurnsIdle) {
    auto handler = Make();
    handler->Handle("wait");
    handler->Handle("a");
    handler->Clear();
    EXPECT_TRUE(handler->IsHandling());
    EXPECT_EQ(clears, 0);
    Release("wait");
    EXPECT_EQ(finished, (std::vector<std::string>{"wait"}));
    EXPECT_EQ(clears, 1);
}

// An exception ends only its own job: it is logged once, fail1 is missing from finished, and b
// still runs. The clear event comes once for the whole run, as it does without a failure.
TEST_F(QueueHandlerTest, AFailedJobIsLoggedAndTheHandlerGoesOn) {
    auto handler = Make();
    handler->Handle("wait");
    handler->Handle("fail1");
    handler->Handle("b");
    Release("wait");
    EXPECT_EQ(finished, (std::vector<std::string>{"wait", "b"}));
    EXPECT_EQ(log.Count(Host::LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("job fail1 failed"));
    EXPECT_FALSE(handler->IsHandling());
    EXPECT_EQ(clears, 1);

    handler->Handle("fail2");  // idle again: a failure at once also ends in idle
    EXPECT_FALSE(handler->IsHandling());
    EXPECT_EQ(clears, 2);
    handler->Handle("c");
    EXPECT_EQ(finished.back(), "c");
}

TEST_F(QueueHandlerTest, ARunKeepsItsHandlerAlive) {
    auto handler = Make();
    handler->Handle("wait");
    handler->Handle("a");
    std::weak_ptr<QueueHandler<std::string>> weak = handler;
    // This drops the test's only owning reference while one job waits and another is queued. The
    // run has to hold the handler until both are done and let go of it right after.
    handler.reset();
    EXPECT_FALSE(weak.expired());
    Release("wait");
    EXPECT_EQ(finished, (std::vector<std::string>{"wait", "a"}));
    EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace Brenn::Commons

namespace Brenn::Commons {
namespace {

// Owns a queue handler whose job waits 50 ms and then writes to the owner's members.
class QueueOwner : public Host::Component {
public:
    std::vector<std::string> done;
    std::shared_ptr<QueueHandler<std::string>> handler;
    // Must be set before a job can be canceled, because the catch block writes through it without
    // a null check.
    std::vector<std::string>* canceled = nullptr;

    // The handler is built here so that it exists as soon as AddComponent returns; the test reads
    // it straight away.
    void OnCreate() override {
        handler =
            std::make_shared<QueueHandler<std::string>>([this](std::string item) -> Host::Task<> {
                try {
                    co_await Host::Delay(50);
                } catch (const Host::OperationCanceledError&) {
                    canceled->push_back(item + " in " + Name());  // the owner is still there
                    // Without the rethrow the coroutine would carry on after the catch block and
                    // add the canceled item to done.
                    throw;
                }
                done.push_back(item);
            });
    }
};

TEST(QueueHandlerOwnerTest, DestroyingTheOwnerCancelsTheJobAndDropsTheQueuedItems) {
    Host::Testing::LogCapture log;
    Host::Testing::SceneFixture fixture{COMMONS_TEST_SCENES_DIR};
    fixture.host.LoadSceneNow("A");
    std::vector<std::string> canceled;
    auto owner = fixture.host.CreateObject("Owner")->AddComponent<QueueOwner>();
    owner->canceled = &canceled;
    std::weak_ptr<QueueHandler<std::string>> handler = owner->handler;
    int clears = 0;
    owner->handler->OnHandleClear += Host::Delegate<void()>([&] { ++clears; });
    // Handed from outside the owner's events: the run still belongs to the owner.
    for (const char* item : {"a", "b", "c"}) owner->handler->Handle(item);
    // 60 ms are enough for the 50 ms delay of a, but not for that of b as well. So b is in its
    // delay and c is the one item waiting.
    fixture.loop.Steps(6, 0.01);
    ASSERT_EQ(owner->done, (std::vector<std::string>{"a"}));
    ASSERT_EQ(owner->handler->WaitingCount(), 1u);

    fixture.host.Destroy(owner->GameObject());
    // The cancellation reaches b within the Destroy call, before any further loop step.
    EXPECT_EQ(canceled, (std::vector<std::string>{"b in Owner"}));
    EXPECT_TRUE(handler.expired());
    // Another 200 ms would be enough for both b and c to finish. Nothing more is recorded, no
    // clear event comes and no delay is left in the scheduler, so c never starts and a
    // cancellation is not logged as an exception.
    fixture.loop.Steps(20, 0.01);
    EXPECT_EQ(canceled.size(), 1u);
    EXPECT_EQ(clears, 0);
    EXPECT_EQ(Host::Scheduler::Instance().WaitingCount(), 0u);
    EXPECT_EQ(log.Count(Host::LogType::Exception), 0u);
}

}  // namespace
}  // namespace Brenn::Commons
