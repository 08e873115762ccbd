#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/Frame/Awaitables.h"
#include "Host/Testing/VirtualLoop.h"

namespace Host {
namespace {

TEST(LoopTest, PhasesRunInOrderWithFixedStepsBeforeTheUpdate) {
    Testing::VirtualLoop loop;
    std::vector<std::string> trace;
    const char* names[] = {"scene", "input", "fixed", "update", "late", "draw", "end"};
    for (int p = 0; p < kLoopPhaseCount; ++p) {
        loop.AddHandler(static_cast<LoopPhase>(p), [&trace, name = names[p]] { trace.push_back(name); });
    }
    auto waiter = StartTask([&]() -> Task<> {
        co_await NextFrame();
        trace.push_back("continuation");
    });
    loop.Step(0.045);  // two fixed steps of 0.02
    EXPECT_EQ(trace, (std::vector<std::string>{"scene", "input", "fixed", "fixed", "update",
                                               "continuation", "late", "draw", "end"}));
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
    EXPECT_EQ(fixedTimes, (std::vector<double>{0.02, 0.04, 0.06, 0.08, 0.10}));
}

TEST(LoopTest, LongFramesAreClampedAndHandlersCanBeRemoved) {
    Testing::VirtualLoop loop;
    int updates = 0;
    auto id = loop.AddHandler(LoopPhase::Update, [&] { ++updates; });
    loop.Step(10.0);
    EXPECT_NEAR(Time::time(), 1.0 / 3.0, 1e-9);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 10.0, 1e-9);
    loop.RemoveHandler(id);
    loop.Step();
    EXPECT_EQ(updates, 1);
}

}  // namespace
}  // namespace Host
