/*
 * Drives a Heartbeat on a virtual clock and checks when its beats start, what its interval is told
 * and when its loop ends. A beat runs the action, then the interval, which is either a callback
 * given the action's duration in milliseconds or a minimum delay. Time moves by stepping a
 * VirtualLoop, so the expected times are exact sums of steps. Stop lets the beat under way finish,
 * and the last test checks that a scene reload ends the heartbeat its component owns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Commons/Runtime/Heartbeat.h"
#include "Host/Frame/Awaitables.h"
#include "Host/Frame/Scheduler.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Testing/VirtualLoop.h"

namespace Brenn::Commons {
namespace {

class HeartbeatTest : public ::testing::Test {
protected:
    double Now() const { return Host::Time::time(); }
    Host::Testing::LogCapture log;
    Host::Testing::VirtualLoop loop;
    std::vector<double> actionTimes;
    std::vector<int> intervals;
};

// Run executes the first action and calls the interval before it returns, so both vectors are
// filled without a step. The interval then yields one frame, so two steps bring two more beats: 1
// + 2 = 3.
TEST_F(HeartbeatTest, AnActionThatCompletesAtOnceRunsBeforeRunReturns) {
    auto heartbeat = Heartbeat::Run(
        [&]() -> Host::Task<> {
            actionTimes.push_back(Now());
            co_return;
        },
        [&](int elapsed) -> Host::Task<> {
            intervals.push_back(elapsed);
            co_await Host::NextFrame();
        });
    EXPECT_EQ(actionTimes.size(), 1u);
    EXPECT_EQ(intervals, (std::vector<int>{0}));
    loop.Steps(2);
    EXPECT_EQ(actionTimes.size(), 3u);
    heartbeat->Stop();
}

TEST(HeartbeatDelayTest, MinimumDelayWaitsTheRestOfTheIntervalOrJustOneUpdate) {
    // 30 ms action: the next beat starts 100 ms after the first (70 ms waited).
    // 150 ms action: the next beat starts at the next frame update after it.
    for (const auto& [actionMs, expectedGap] : {std::pair{30, 0.100}, std::pair{150, 0.160}}) {
        // Each case gets its own loop, declared before the vector and the heartbeat so that it
        // outlives both.
        Host::Testing::VirtualLoop beatLoop;
        std::vector<double> times;
        auto heartbeat = Heartbeat::Run(
            [&, ms = actionMs]() -> Host::Task<> {
                times.push_back(Host::Time::time());
                co_await Host::Delay(ms);
            },
            100);
        // 40 steps of 10 ms cover 400 ms, enough for the second beat in both cases. The 30 ms
        // action waits 70 ms more. The 150 ms action has used up its interval, so the next beat
        // comes one 10 ms step later, at 160 ms.
        beatLoop.Steps(40, 0.01);
        heartbeat->Stop();
        ASSERT_GE(times.size(), 2u);
        EXPECT_NEAR(times[1] - times[0], expectedGap, 1e-9) << "action of " << actionMs << " ms";
    }
}

TEST_F(HeartbeatTest, StopDuringTheIntervalEndsWhenTheIntervalCompletes) {
    auto heartbeat = Heartbeat::Run(
        [&]() -> Host::Task<> {
            actionTimes.push_back(Now());
            co_return;
        },
        [&](int) -> Host::Task<> { co_await Host::Delay(100); });
    // The action ends at once, so the 100 ms wait starts at time 0. Stop comes at 30 ms, the next
    // check at 90 ms, and one more step reaches 100 ms, where the task finishes.
    loop.Steps(3, 0.01);
    heartbeat->Stop();
    loop.Steps(6, 0.01);
    // The loop still waits in its interval.
    EXPECT_GT(Host::Scheduler::Instance().UnfinishedTaskCount(), 0u);
    loop.Steps(1, 0.01);
    EXPECT_EQ(Host::Scheduler::Instance().UnfinishedTaskCount(), 0u);
    // Another 300 ms would hold further beats if the loop were still alive.
    loop.Steps(30, 0.01);
    EXPECT_EQ(actionTimes.size(), 1u);
}

TEST_F(HeartbeatTest, StopDuringTheActionStillCallsTheIntervalOnceWithTheDuration) {
    std::shared_ptr<Heartbeat> heartbeat;
    heartbeat = Heartbeat::Run(
        [&]() -> Host::Task<> {
            actionTimes.push_back(Now());
            co_await Host::Delay(40);
        },
        [&](int elapsed) -> Host::Task<> {
            intervals.push_back(elapsed);
            co_await Host::NextFrame();
        });
    // Stop comes 20 ms into a 40 ms action. The action still runs to its end, and the interval
    // gets the full 40, not the 20 that had passed at the stop.
    loop.Steps(2, 0.01);
    heartbeat->Stop();
    loop.Steps(20, 0.01);
    EXPECT_EQ(actionTimes.size(), 1u);
    EXPECT_EQ(intervals, (std::vector<int>{40}));
}

TEST_F(HeartbeatTest, AThrowingActionEndsTheLoopAndStartBeginsANewOne) {
    int calls = 0;
    auto heartbeat = Heartbeat::Run(
        [&]() -> Host::Task<> {
            ++calls;
            co_await Host::NextFrame();
            // The check stands after the await, so the second beat throws from a resumed coroutine
            // rather than inside the call that began it.
            if (calls == 2) throw Host::InvalidOperationError("step failed");
        },
        [&](int) -> Host::Task<> { co_await Host::NextFrame(); });
    loop.Steps(10);
    EXPECT_EQ(calls, 2);
    // The exception ends the loop without clearing the running state, and Start must begin a new
    // loop even so.
    EXPECT_TRUE(heartbeat->IsRunning());
    EXPECT_EQ(log.Count(Host::LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("step failed"));
    // Start runs the action's first part synchronously, so the count is 3 before any step.
    heartbeat->Start();
    EXPECT_EQ(calls, 3);
    loop.Steps(3);
    EXPECT_GT(calls, 3);
    heartbeat->Stop();
}

#ifndef NDEBUG
TEST_F(HeartbeatTest, ABeatThatNeverYieldsIsReportedInDebugBuilds) {
    std::shared_ptr<Heartbeat> heartbeat;
    int beats = 0;
    // The heartbeat is built first and started later because the action uses the pointer during
    // Start. With Run, the beats would execute before the result was assigned.
    heartbeat = std::make_shared<Heartbeat>(
        [&]() -> Host::Task<> {
            if (++beats == Heartbeat::kMaxBeatsWithoutYield + 5) heartbeat->Stop();
            co_return;
        },
        [](int) { return Host::CompletedTask(); });
    heartbeat->Start();
    // Nothing here yields, so Start comes back when the action has stopped the loop. Five beats
    // past the limit still give a single assert entry.
    EXPECT_EQ(beats, Heartbeat::kMaxBeatsWithoutYield + 5);
    EXPECT_EQ(log.Count(Host::LogType::Assert), 1u);
    EXPECT_TRUE(log.Contains("without yielding"));
}
#endif

}  // namespace
}  // namespace Brenn::Commons

namespace Brenn::Commons {
namespace {

// Beats every 30 ms into its own members; after three beats it reloads the active scene, which
// destroys it.
class BeatingOwner : public Host::Component {
public:
    std::vector<int> beats;
    std::shared_ptr<Heartbeat> heartbeat;

    void OnCreate() override {
        heartbeat = Heartbeat::Run(
            [this]() -> Host::Task<> {
                // The action writes through the captured this, so a beat resumed after the
                // component is destroyed would touch freed memory.
                beats.push_back(Host::Time::frameCount());
                if (beats.size() == 3)
                    Host::SceneManager::LoadScene(Host::SceneManager::ActiveSceneName());
                co_await Host::NextFrame();
            },
            30);
    }
};

TEST(HeartbeatOwnerTest, AHeartbeatOfAComponentEndsEachTimeItsSceneReloadsItself) {
    Host::Testing::LogCapture log;
    Host::Testing::SceneFixture fixture{COMMONS_TEST_SCENES_DIR};
    fixture.host.LoadSceneNow("A");
    std::vector<std::weak_ptr<Heartbeat>> heartbeats;
    for (int load = 0; load < 10; ++load) {
        auto owner = fixture.host.CreateObject("Owner")->AddComponent<BeatingOwner>();
        // A weak pointer is kept so that the test itself does not prolong the heartbeat's life and
        // can see it expire.
        heartbeats.push_back(owner->heartbeat);
        // The owner reference turns false once the reload has destroyed the component. The limit
        // of 100 steps, one second, leaves ample room for three beats 30 ms apart.
        ASSERT_TRUE(fixture.loop.StepUntil([&] { return !owner; }, 100, 0.01));
        EXPECT_TRUE(heartbeats.back().expired()) << "load " << load;
    }
    fixture.loop.Steps(20, 0.01);  // no beat of a destroyed owner resumes
    EXPECT_EQ(Host::Scheduler::Instance().WaitingCount(), 0u);
    EXPECT_EQ(log.Count(Host::LogType::Exception), 0u);
}

}  // namespace
}  // namespace Brenn::Commons
