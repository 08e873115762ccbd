/*
 * Drives the frame loop through a VirtualLoop with chosen frame lengths, so that phase order,
 * clock and fixed steps can be checked against exact numbers. Each test makes its loop first, sets
 * the clock or adds handlers and tasks, and then calls Step, which runs a whole frame before it
 * returns. The handlers and coroutines only record what they see in locals of the test, and the
 * expectations read those records between or after the steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Host/Frame/Awaitables.h"
#include "Host/Testing/VirtualLoop.h"

namespace Host {
namespace {

TEST(LoopTest, PhasesRunInOrderWithFixedStepsBeforeTheUpdate) {
    Testing::VirtualLoop loop;
    std::vector<std::string> trace;
    // Indexed by the numeric value of LoopPhase, so it needs one entry per phase, in enum order.
    const char* names[] = {"scene", "input", "fixed", "update", "late", "draw", "end"};
    for (int p = 0; p < kLoopPhaseCount; ++p) {
        loop.AddHandler(static_cast<LoopPhase>(p),
                        [&trace, name = names[p]] { trace.push_back(name); });
    }
    // The body runs up to NextFrame inside this call, before any frame, so its continuation
    // belongs to the first Step and follows the update handler.
    auto waiter = StartTask([&]() -> Task<> {
        co_await NextFrame();
        trace.push_back("continuation");
    });
    loop.Step(0.045);  // two fixed steps of 0.02
    EXPECT_EQ(trace, (std::vector<std::string>{"scene", "input", "fixed", "fixed", "update",
                                               "continuation", "late", "draw", "end"}));
}

// A next-frame wait begun in any phase of a frame (or between frames) resumes in the update of
// the following frame, never in the update of the frame in which it began.
TEST(LoopTest, NextFrameWaitsBegunInEveryPhaseResumeInTheNextFramesUpdate) {
    Testing::VirtualLoop loop;
    std::vector<Task<>> tasks;
    std::vector<std::int64_t> begun(kLoopPhaseCount + 1, -1), resumed(kLoopPhaseCount + 1, -1);
    const auto start = [&](int slot) {
        // slot is copied because the coroutine reads it after start has returned; StartTask keeps
        // the closure that holds the copy.
        tasks.push_back(StartTask([&, slot]() -> Task<> {
            begun[slot] = Time::frameCount();
            co_await NextFrame();
            resumed[slot] = Time::frameCount();
        }));
    };
    for (int p = 0; p < kLoopPhaseCount; ++p) {
        loop.AddHandler(static_cast<LoopPhase>(p), [&, p] {
            // The begun check matters for the fixed phase, which can run twice in frame 2: 0.06 s
            // in all, less the step at 0.02, leaves steps at 0.04 and 0.06.
            if (Time::frameCount() == 2 && begun[p] < 0) start(p);
        });
    }
    loop.Step(0.03);
    // The frame count still reads 1 here, so this slot expects 1 and 2 where the phases expect 2
    // and 3.
    start(kLoopPhaseCount);  // between frames 1 and 2
    loop.Step(0.03);
    loop.Step(0.03);
    for (int slot = 0; slot <= kLoopPhaseCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(begun[slot], slot == kLoopPhaseCount ? 1 : 2);
        EXPECT_EQ(resumed[slot], slot == kLoopPhaseCount ? 2 : 3);
    }
}

// Waits begun before the first frame of a later loop resume in that loop's first update, whatever
// frame the loop before it had reached.
TEST(LoopTest, NextFrameWaitsBeforeTheFirstFrameOfALaterLoopResumeInItsFirstFrame) {
    for (int previousFrames : {0, 1, 3}) {
        SCOPED_TRACE(previousFrames);
        {
            // The inner block destroys this loop before the next one is made; 0 covers a loop that
            // never ran a frame.
            Testing::VirtualLoop previous;
            previous.Steps(previousFrames);
        }
        Testing::VirtualLoop loop;
        std::int64_t resumedAt = -1;
        auto task = StartTask([&]() -> Task<> {
            co_await NextFrame();
            resumedAt = Time::frameCount();
        });
        loop.Step();
        EXPECT_EQ(resumedAt, 1);
    }
}

TEST(LoopTest, ClockAdvancesScaledUnscaledAndFixed) {
    Testing::VirtualLoop loop;
    Time::SetTimeScale(2.0);
    std::vector<double> fixedTimes;
    loop.AddHandler(LoopPhase::FixedStep, [&] { fixedTimes.push_back(Time::time()); });
    loop.Step(0.05);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.05);
    EXPECT_DOUBLE_EQ(Time::time(), 0.10);
    EXPECT_DOUBLE_EQ(Time::deltaTime(), 0.10);
    EXPECT_DOUBLE_EQ(Time::fixedTime(), 0.10);
    // Vector equality compares the doubles exactly. The frame gives 0.05 * 2 = 0.10 s of scaled
    // time, hence five steps, and time() inside a fixed step reads that step's own time.
    EXPECT_EQ(fixedTimes, (std::vector<double>{0.02, 0.04, 0.06, 0.08, 0.10}));
}

TEST(LoopTest, LongFramesAreClampedAndHandlersCanBeRemoved) {
    Testing::VirtualLoop loop;
    int updates = 0;
    auto id = loop.AddHandler(LoopPhase::Update, [&] { ++updates; });
    loop.Step(10.0);
    // Only game time is clamped; the real-time clock keeps the full 10 s.
    EXPECT_NEAR(Time::time(), 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 10.0, 1e-9);
    loop.RemoveHandler(id);
    loop.Step();
    EXPECT_EQ(updates, 1);
}

struct CatchUpCase {
    // Also the suffix of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    double timeScale;
    double fixedStep;
    double frame;
    int steps;         // fixed steps run in the frame
    double fixedTime;  // fixed time after it
    friend void PrintTo(const CatchUpCase& c, std::ostream* os) { *os << c.name; }
};

class FixedStepCatchUpTest : public ::testing::TestWithParam<CatchUpCase> {};

TEST_P(FixedStepCatchUpTest, StepsPerFrameAreCappedAtTheMaximumCatchUp) {
    const auto& c = GetParam();
    Testing::VirtualLoop loop;
    Time::SetTimeScale(c.timeScale);
    Time::SetFixedDeltaTime(c.fixedStep);
    int steps = 0;
    loop.AddHandler(LoopPhase::FixedStep, [&] { ++steps; });
    loop.Step(c.frame);
    EXPECT_EQ(steps, c.steps);
    EXPECT_NEAR(Time::fixedTime(), c.fixedTime, 1e-9);
    // The step grid is kept: the next step lands one step later.
    steps = 0;
    // Step takes unscaled seconds, so one fixed step is divided by the scale: 0.02 / 100 = 0.0002
    // s. The lower bound avoids dividing by zero when time is stopped.
    loop.Step(c.fixedStep / std::max(c.timeScale, 1e-9));
    EXPECT_EQ(steps, c.timeScale > 0 ? 1 : 0);
}

// Steps beyond the cap are skipped, yet fixed time still moves past them: the stall reaches grid
// point 0.32 with 12 steps, which cover only 0.24 s.
INSTANTIATE_TEST_SUITE_P(
    CatchUp, FixedStepCatchUpTest,
    ::testing::Values(CatchUpCase{"ShortFrameRunsItsSteps", 1.0, 0.02, 0.05, 2, 0.04},
                      CatchUpCase{"ExactlyTheCapRunsEveryStep", 1.0, 0.02, 0.24, 12, 0.24},
                      // A stall is clamped to 1/3 s; of that only the last 0.25 s is caught up.
                      CatchUpCase{"StallIsCappedAtAQuarterSecond", 1.0, 0.02, 10.0, 12, 0.32},
                      CatchUpCase{"LargeTimeScaleIsCappedToo", 100.0, 0.02, 0.1, 12, 10.0},
                      CatchUpCase{"AStepLongerThanTheCapStillRuns", 1.0, 0.3, 0.31, 1, 0.3},
                      CatchUpCase{"StoppedTimeRunsNoStep", 0.0, 0.02, 0.1, 0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
    double set;
    double kept;
};

TEST(TimeScaleTest, NegativeAndNaNScalesAreSetAsZeroAndStopTime) {
    for (const auto& c : {ScaleCase{1.5, 1.5}, ScaleCase{0.0, 0.0}, ScaleCase{-1.0, 0.0},
                          ScaleCase{-1e300, 0.0}, ScaleCase{std::nan(""), 0.0}}) {
        Testing::VirtualLoop loop;
        Time::SetTimeScale(c.set);
        // An exact comparison also catches a stored NaN, which equals nothing.
        EXPECT_EQ(Time::timeScale(), c.kept) << c.set;
        loop.Step(0.1);
        EXPECT_NEAR(Time::time(), 0.1 * c.kept, 1e-9) << c.set;
    }
    Testing::VirtualLoop loop;
    Time::MutableClock().timeScale = -2.0;  // written past the setter: read as 0
    loop.Step(0.1);
    // Used unguarded, the scale would turn time back to -0.2.
    EXPECT_EQ(Time::time(), 0.0);
}

}  // namespace
}  // namespace Host
