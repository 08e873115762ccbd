/*
 * Pins down when a task's coroutine runs: inside the call that starts it, inside the call that
 * completes what it awaits, or at the loop's next update, and on which thread. Time moves only
 * when a test steps its virtual loop, so delays are checked by counting frames instead of by
 * waiting. Further tests follow results, failures and cancellation through nested awaits, and see
 * what becomes of tasks whose handle, scope or loop is gone. Real threads appear only where a
 * source is completed away from the main thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Host/Frame/Awaitables.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/VirtualLoop.h"

namespace Host {
namespace {

// Members are destroyed in reverse order, so the log capture outlives the loop and is still there
// for anything logged while the loop is torn down.
class TaskTest : public ::testing::Test {
protected:
    Testing::LogCapture log;
    Testing::VirtualLoop loop;
    std::vector<std::string> trace;
};

TEST_F(TaskTest, BodyRunsInsideTheCallUpToTheFirstSuspension) {
    // A coroutine lambda's captures live in the closure, not in the coroutine's frame. The closure
    // is therefore a named local that outlasts the step which resumes it; here and below, a
    // temporary would leave `this` or the references dangling after the first suspension.
    auto body = [this]() -> Task<> {
        trace.push_back("before");
        co_await NextFrame();
        trace.push_back("after");
    };
    auto task = body();
    EXPECT_EQ(trace, (std::vector<std::string>{"before"}));
    EXPECT_EQ(task.Status(), TaskStatus::Pending);
    loop.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(TaskTest, AwaitingCompletedTasksContinuesInTheSameCall) {
    auto inner = [](int v) -> Task<int> { co_return v * 2; };
    auto outer = [&]() -> Task<int> {
        // inner(2) gives 4 and inner(3) gives 6, hence 10 below. Neither suspends, so outer is
        // complete when its call returns, without a single step of the loop.
        int a = co_await inner(2);
        int b = co_await inner(3);
        co_return a + b;
    };
    auto task = outer();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 10);
    // Awaiting a finished task must not queue anything for a later frame.
    EXPECT_EQ(Scheduler::Instance().WaitingCount(), 0u);
}

TEST_F(TaskTest, CompletionSourceOutsideTheLoopResumesAtTheNextUpdate) {
    TaskCompletionSource<int> source;
    auto waiter = [&]() -> Task<> {
        int v = co_await source.GetTask();
        trace.push_back("got " + std::to_string(v));
    };
    auto task = waiter();
    source.SetResult(7);  // test code runs outside the loop
    // The value is already set, but the waiter has not run: completing from outside the loop only
    // makes it ready for the next step.
    EXPECT_TRUE(trace.empty());
    loop.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"got 7"}));
    EXPECT_THROW(source.SetResult(8), InvalidOperationError);
}

TEST_F(TaskTest, CompletionSourceInsideTheLoopResumesInsideTheCompletingCall) {
    TaskCompletionSource<> source;
    auto waiter = [&]() -> Task<> {
        co_await source.GetTask();
        trace.push_back("resumed");
    };
    auto task = waiter();
    auto completer = [&]() -> Task<> {
        // This wait moves SetResult into a step of the loop. The waiter then runs nested within
        // SetResult, so "resumed" comes before the completer's own next line.
        co_await NextFrame();
        source.SetResult();
        trace.push_back("completer goes on");
    };
    auto c = completer();
    loop.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"resumed", "completer goes on"}));
}

TEST_F(TaskTest, CompletionFromAnotherThreadResumesOnTheMainThreadAtTheNextUpdate) {
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    int got = 0;
    auto waiter = StartTask([&]() -> Task<> {
        got = co_await source.GetTask();
        resumedOn = std::this_thread::get_id();
    });
    // Joining at once means SetResult has returned before `got` is read, so the zero shows that
    // the completing thread did not run the waiter itself.
    std::thread([&] { source.SetResult(9); }).join();
    EXPECT_EQ(got, 0);
    loop.Step();
    EXPECT_EQ(got, 9);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(TaskTest, SourcesCompletedAndDestroyedOnOtherThreadsWhileTheLoopRunsResumeOnTheMainThread) {
    constexpr int kThreads = 8;
    std::vector<TaskCompletionSource<int>> sources(kThreads);
    std::vector<Task<>> waiters;
    std::vector<std::thread::id> resumedOn(kThreads);
    int sum = 0;
    for (int i = 0; i < kThreads; ++i) {
        // The task is taken from the source here because the source is moved into a thread further
        // down; the waiter must not refer to sources[i] after that.
        waiters.push_back(StartTask([&, i, task = sources[i].GetTask()]() -> Task<> {
            // A plain int is enough although eight threads complete the sources, because every
            // waiter is expected to resume on the main thread.
            sum += co_await task;
            resumedOn[i] = std::this_thread::get_id();
        }));
    }
    std::atomic<int> completed = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // Each thread completes its source and destroys it there, while the main thread steps.
        threads.emplace_back([&completed, i, source = std::move(sources[i])]() mutable {
            EXPECT_TRUE(source.TrySetResult(i + 1));
            // The second attempt must be refused and leave the first value alone; a 100 getting
            // through would spoil the sum, which is 1 + 2 + ... + 8 = 36.
            EXPECT_FALSE(source.TrySetResult(100));
            completed.fetch_add(1);
        });
    }
    const bool done = loop.StepUntil(
        [&] {
            // Both conditions are needed: a thread can have completed its source before the loop
            // has resumed the matching waiter.
            return completed.load() == kThreads &&
                   std::all_of(waiters.begin(), waiters.end(),
                               [](const Task<>& t) { return t.IsCompleted(); });
        },
        100'000'000, 0.001);
    // Joined before the assertion, since a failing ASSERT_TRUE returns from the test and
    // destroying a joinable std::thread terminates the process.
    for (auto& t : threads) t.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(sum, kThreads * (kThreads + 1) / 2);
    for (const auto& id : resumedOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(TaskTest, TwoThreadsRacingToCompleteOneSourceCompleteItOnce) {
    TaskCompletionSource<int> source;
    auto task = source.GetTask();
    std::atomic<int> wins = 0;
    auto race = [&](int value) {
        if (source.TrySetResult(value)) wins.fetch_add(1);
    };
    std::thread a(race, 1), b(race, 2);
    a.join();
    b.join();
    EXPECT_EQ(wins.load(), 1);
    loop.Step();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // Either thread may win, so only the pair of possible values can be checked.
    EXPECT_TRUE(task.Result() == 1 || task.Result() == 2);
    EXPECT_THROW(source.SetResult(3), InvalidOperationError);
    // The completed state goes along with the move: the new owner refuses another result, and the
    // emptied source throws as well.
    TaskCompletionSource<int> moved = std::move(source);
    EXPECT_THROW(source.SetResult(4), InvalidOperationError);  // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(moved.TrySetResult(5));
}

TEST_F(TaskTest, AWaiterCancelledBeforeAnotherThreadCompletesItsSourceIsNotResumed) {
    TaskCompletionSource<int> source;
    auto scope = std::make_shared<TaskScope>();
    bool resumed = false;
    Task<> waiter;
    {
        // A task started while `enter` lives belongs to the scope. The block ends before End() is
        // called, so the scope is no longer the entered one when it cancels its tasks.
        TaskScope::Enter enter(scope.get());
        waiter = StartTask([&]() -> Task<> {
            auto task = source.GetTask();
            co_await task;
            resumed = true;
        });
    }
    scope->End();
    EXPECT_TRUE(waiter.IsCanceled());
    // Completion comes after the cancellation and must not reach the dead waiter, yet the source's
    // own task still completes, as the last check shows.
    std::thread([&] { source.SetResult(1); }).join();
    loop.Steps(2);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(source.GetTask().IsCompletedSuccessfully());
}

TEST_F(TaskTest, FailureAndCancellationPropagateThroughAwaits) {
    auto failing = []() -> Task<int> {
        co_await NextFrame();
        throw InvalidOperationError("broken");
    };
    auto canceled = []() -> Task<> {
        co_await NextFrame();
        throw OperationCanceledError();
    };
    auto outer = [&]() -> Task<std::string> {
        std::string seen;
        try {
            // Each awaited call waits for a frame of its own, one after the other, so outer needs
            // two steps; the three taken below leave one to spare.
            co_await failing();
        } catch (const InvalidOperationError& e) {
            seen += e.what();
        }
        try {
            co_await canceled();
        } catch (const OperationCanceledError&) {
            seen += "+canceled";
        }
        co_return seen;
    };
    auto task = outer();
    loop.Steps(3);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), "broken+canceled");

    auto c = canceled();
    loop.Step();
    // A body that ends by throwing OperationCanceledError counts as canceled rather than faulted,
    // and Result() throws the same type again.
    EXPECT_TRUE(c.IsCanceled());
    EXPECT_THROW(c.Result(), OperationCanceledError);
}

TEST_F(TaskTest, ForgetReportsFailuresToTheLogButNotCancellation) {
    StartTask([&]() -> Task<> {
        co_await NextFrame();
        throw InvalidDataError("bad tile");
    }).Forget();
    StartTask([&]() -> Task<> {
        co_await NextFrame();
        throw OperationCanceledError();
    }).Forget();
    []() -> Task<> {
        throw IOError("at once");
        // Never reached, but it makes the lambda a coroutine. Without it the exception would leave
        // the call directly instead of being stored in a task for Forget to report.
        co_return;
    }()
                .Forget();
    // Only the last task has failed so far, as it never suspended. The step below adds the bad
    // tile, making two, while the canceled task adds nothing.
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("IOError: at once"));
    loop.Step();
    EXPECT_EQ(log.Count(LogType::Exception), 2u);
    EXPECT_TRUE(log.Contains("InvalidDataError: bad tile"));
}

TEST_F(TaskTest, AStartedTaskRunsToItsEndWithoutAHandle) {
    int steps = 0;
    {
        // The handle dies with this block, while the coroutine still has three frames to wait for.
        auto task = StartTask([&]() -> Task<> {
            for (int i = 0; i < 3; ++i) {
                co_await NextFrame();
                ++steps;
            }
        });
    }
    loop.Steps(5);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(Scheduler::Instance().UnfinishedTaskCount(), 0u);
}

TEST_F(TaskTest, WhenAllFailsAsSoonAsOneFailsWhileTheOthersRun) {
    bool slowDone = false;
    auto slow = [&]() -> Task<> {
        co_await Delay(100);
        slowDone = true;
    };
    auto failing = []() -> Task<> {
        co_await NextFrame();
        throw InvalidOperationError("one failed");
    };
    auto all = WhenAll(slow(), failing());
    loop.StepMillis(10);
    EXPECT_TRUE(all.IsFaulted());
    EXPECT_FALSE(slowDone);
    // Twelve steps of 10 ms after the first 10 ms make 130 ms, past the 100 ms delay: the failure
    // of one task did not stop the other.
    loop.Steps(12, 0.01);
    EXPECT_TRUE(slowDone);

    auto ok = WhenAll(slow(), StartTask([&]() -> Task<> { co_await NextFrame(); }));
    EXPECT_FALSE(ok.IsCompleted());
    loop.Steps(11, 0.01);
    EXPECT_TRUE(ok.IsCompletedSuccessfully());
    // With nothing to wait for, the combined task is complete at once.
    EXPECT_TRUE(WhenAll(std::vector<Task<>>{}).IsCompletedSuccessfully());
}

TEST_F(TaskTest, SeveralAwaitersOfOneTaskAllResume) {
    TaskCompletionSource<int> source;
    auto shared = source.GetTask();
    int sum = 0;
    auto a = StartTask([&]() -> Task<> { sum += co_await shared; });
    auto b = StartTask([&]() -> Task<> { sum += 10 * co_await shared; });
    source.SetResult(2);
    loop.Step();
    // 2 from the first awaiter and 10 * 2 from the second; the sum is the same whichever resumes
    // first.
    EXPECT_EQ(sum, 22);
}

struct WaitCase {
    const char* name;
    // A function that makes the wait, not a task: the cases are built before the test has created
    // its loop, and the wait has to begin inside it.
    std::function<Task<>()> wait;
    double frameSeconds;
    int framesUntilResumed;
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class FrameWaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(FrameWaitTest, ResumesOnTheExpectedFrame) {
    Testing::VirtualLoop loop;
    const auto& c = GetParam();
    loop.Step(c.frameSeconds);  // start inside a running clock
    bool done = false;
    auto task = StartTask([&]() -> Task<> {
        co_await c.wait();
        done = true;
    });
    int frames = 0;
    // The bound turns a wait that never ends into a failed comparison instead of a hanging test.
    while (!done && frames < 1000) {
        loop.Step(c.frameSeconds);
        ++frames;
    }
    EXPECT_EQ(frames, c.framesUntilResumed);
}

int sCounter = 0;

// A delay ends on the first frame that reaches it: 50 ms at 16 ms a frame is not over after three
// (48 ms) but is after four (64 ms). Seven frames of 10 ms must count as the full 70 ms, with no
// eighth frame lost to rounding.
INSTANTIATE_TEST_SUITE_P(
    Waits, FrameWaitTest,
    ::testing::Values(WaitCase{"NextFrame", [] { return NextFrame(); }, 0.016, 1},
                      WaitCase{"DelayZeroStillWaitsAFrame", [] { return Delay(0); }, 0.016, 1},
                      WaitCase{"Delay70At10ms", [] { return Delay(70); }, 0.010, 7},
                      WaitCase{"Delay50At16ms", [] { return Delay(50); }, 0.016, 4},
                      WaitCase{"WaitUntilTestedOncePerUpdate",
                               [] {
                                   // Reset so that a repeated run counts from zero. The predicate
                                   // holds only at its third call, so testing it twice in one
                                   // update would end the wait early and fail the case.
                                   sCounter = 0;
                                   return WaitUntil([] { return ++sCounter == 3; });
                               },
                               0.016, 3},
                      WaitCase{"FixedUpdateAt50ms", [] { return WaitForFixedUpdate(); }, 0.050, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTest, TimeScaleStretchesDelays) {
    Time::SetTimeScale(0.5);
    bool done = false;
    auto task = StartTask([&]() -> Task<> {
        co_await Delay(100);
        done = true;
    });
    // At half speed 19 frames of 10 ms are 95 ms of scaled time; the twentieth reaches 100.
    loop.Steps(19, 0.01);
    EXPECT_FALSE(done);
    loop.Step(0.01);
    EXPECT_TRUE(done);
}

// Makes its own loop instead of using the fixture, so that the loop can be destroyed while the
// task handle and the source live on.
TEST(TaskShutdown, LoopShutdownCancelsAndFreesSuspendedFrames) {
    Task<> kept;
    TaskCompletionSource<> neverSet;
    {
        Testing::VirtualLoop loop;
        auto forever = [&]() -> Task<> { co_await WaitUntil([] { return false; }); };
        auto chain = [&]() -> Task<> {
            co_await forever();
            co_await neverSet.GetTask();
        };
        kept = chain();
        StartTask([&]() -> Task<> { co_await neverSet.GetTask(); }).Forget();
        loop.Steps(2);
        // At least the chain, the `forever` it awaits and the forgotten task are unfinished here.
        EXPECT_GE(Scheduler::Instance().UnfinishedTaskCount(), 3u);
    }
    EXPECT_EQ(Scheduler::Instance().UnfinishedTaskCount(), 0u);
    EXPECT_TRUE(kept.IsCanceled());
    EXPECT_TRUE(neverSet.TrySetResult());  // the waiter is gone; nothing resumes
}

}  // namespace
}  // namespace Host
