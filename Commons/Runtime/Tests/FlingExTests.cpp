// Fling motion: one step per fixed step, the speed and its cap, the snap to the end point, the
// hooks and the failures that end the motion.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Commons/Runtime/FlingEx.h"
#include "Host/Frame/Awaitables.h"
#include "Host/Physics2D/Rigidbody2D.h"
#include "Host/Testing/SceneFixture.h"

namespace Brenn::Commons::FlingEx {
namespace {

using Host::Vector2;

std::string Show(Vector2 v) {
    return fmt::format("({0}, {1})", v.x, v.y);
}

struct Call {
    std::string hook;
    Vector2 last;
    Vector2 curr;
    friend bool operator==(const Call&, const Call&) = default;
    friend void PrintTo(const Call& c, std::ostream* os) {
        *os << c.hook << " " << Show(c.last) << " -> " << Show(c.curr);
    }
};

// Notes every call in a journal shared by the hooks of one fling; throws at call `throwAt`.
class RecordingHook : public IHook {
public:
    RecordingHook(std::string name, std::vector<Call>& journal, int throwAt = -1)
        : name_(std::move(name)), journal_(journal), throwAt_(throwAt) {}
    void OnFlingUpdate(Vector2 lastPos, Vector2 currPos) override {
        journal_.push_back({name_, lastPos, currPos});
        if (++calls_ == throwAt_) throw Host::InvalidOperationError("hook failed");
    }

private:
    std::string name_;
    std::vector<Call>& journal_;
    int throwAt_;
    int calls_ = 0;
};

struct FlingFixture {
    explicit FlingFixture(Vector2 start) {
        auto object = scene.host.CreateObject("Body");
        object->SetPosition({start.x, start.y, 0});
        body = object->AddComponent<Host::Rigidbody2D>();
    }
    std::vector<std::shared_ptr<IHook>> Hooks(int throwAt = -1) {
        return {std::make_shared<RecordingHook>("a", journal, throwAt),
                std::make_shared<RecordingHook>("b", journal)};
    }
    // The steps that hook "a" saw, in order.
    std::vector<Call> Steps() const {
        std::vector<Call> steps;
        for (const auto& c : journal) {
            if (c.hook == "a") steps.push_back(c);
        }
        return steps;
    }

    Host::Testing::SceneFixture scene{COMMONS_TEST_SCENES_DIR};
    Host::Ref<Host::Rigidbody2D> body;
    std::vector<Call> journal;
};

struct FlingCase {
    const char* name;
    Vector2 start, end;
    float initSpeed, acceleration, maxSpeed;
    bool animate;
    std::vector<Vector2> steps;  // where each step ends
};

// Fixed steps of 0.25 s, so that every position below is exact in binary.
TEST(FlingTest, StepsOncePerFixedStepAndEndsOneStepAfterReachingTheEnd) {
    // clang-format off
    const FlingCase cases[] = {
        // Speeds 3, 4, 5, 6, 7, then capped at 8: steps of 0.75 to 2 units; the last one passes
        // the end and snaps to it.
        {"accelerates up to the cap", {0, 0}, {10, 0}, 2, 4, 8, true,
         {{0.75f, 0}, {1.75f, 0}, {3, 0}, {4.5f, 0}, {6.25f, 0}, {8.25f, 0}, {10, 0}}},
        // The cap applies from the first step on.
        {"maxSpeed below initSpeed", {0, 0}, {0, -2}, 10, 4, 2, true,
         {{0, -0.5f}, {0, -1}, {0, -1.5f}, {0, -2}}},
        {"diagonal", {1, 1}, {4, 5}, 10, 0, 10, true, {{2.5f, 3}, {4, 5}}},
        {"animate false", {1, 1}, {5, 3}, 1, 0, 1, false, {{5, 3}}},
        {"start equals end", {2, 2}, {2, 2}, 1, 1, 5, true, {{2, 2}}},
        // Away from the end until farther from the start than the end is, then snapped to it.
        {"negative speed", {0, 0}, {1, 0}, -4, 0, 8, true, {{-1, 0}, {1, 0}}},
        // 0.9995 units: within 0.001 of the end, so the first step ends on it...
        {"within the snap distance", {0, 0}, {1, 0}, 3.998f, 0, 10, true, {{1, 0}}},
        // ...while 0.998 units stop short of it.
        {"outside the snap distance", {0, 0}, {1, 0}, 3.992f, 0, 10, true,
         {{3.992f * 0.25f, 0}, {1, 0}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlingFixture f(c.start);
        Host::Time::SetFixedDeltaTime(0.25);
        auto fling = DOFling(f.body, c.start, c.end, c.initSpeed, c.acceleration, c.maxSpeed,
                             c.animate, f.Hooks());

        // The first step runs inside the call; the body moves at the next fixed step.
        std::vector<Call> expected;
        Vector2 last = c.animate ? c.start : c.end;
        for (const Vector2 curr : c.steps) {
            expected.push_back({"a", last, curr});
            last = curr;
        }
        ASSERT_EQ(f.Steps().size(), 1u);
        EXPECT_EQ(f.Steps()[0], expected[0]);
        EXPECT_EQ(f.body->Position(), c.start);

        for (std::size_t frame = 1; frame <= c.steps.size(); ++frame) {
            EXPECT_FALSE(fling.IsCompleted()) << "before fixed step " << frame;
            f.scene.loop.StepMillis(250);
            const auto seen = std::min(frame + 1, c.steps.size());
            ASSERT_EQ(f.Steps().size(), seen) << "after fixed step " << frame;
            EXPECT_EQ(f.Steps().back(), expected[seen - 1]);
            // Each fixed step carries out the move asked before it, so the body passes through
            // every step's position.
            EXPECT_EQ(Show(f.body->Position()), Show(c.steps[frame - 1]));
        }
        EXPECT_TRUE(fling.IsCompletedSuccessfully());
        EXPECT_EQ(f.Steps(), expected);
        EXPECT_EQ(f.body->Position(), c.end);
    }
}

TEST(FlingTest, HooksAreCalledInArrayOrderWithTheSamePositions) {
    FlingFixture f({0, 0});
    Host::Time::SetFixedDeltaTime(0.25);
    auto fling = DOFling(f.body, {0, 0}, {2, 0}, 4, 0, 4, true, f.Hooks());
    f.scene.loop.Steps(2, 0.25);
    ASSERT_TRUE(fling.IsCompletedSuccessfully());
    EXPECT_EQ(f.journal, (std::vector<Call>{{"a", {0, 0}, {1, 0}},
                                            {"b", {0, 0}, {1, 0}},
                                            {"a", {1, 0}, {2, 0}},
                                            {"b", {1, 0}, {2, 0}}}));
}

// Frames of mixed lengths hold zero, one or several fixed steps of the default 0.02 s; the
// fling takes exactly one step in each, and ends exactly on an end point that is not a round
// binary number.
TEST(FlingTest, OneStepPerFixedStepWhateverTheFrameLengthAndArrivesExactly) {
    const Vector2 start{0.1f, 0.3f};
    const Vector2 end{3.7f, -2.9f};
    FlingFixture f(start);
    int fixedSteps = 0;
    f.scene.loop.AddHandler(Host::LoopPhase::FixedStep, [&] { ++fixedSteps; });
    auto fling = DOFling(f.body, start, end, 1.3f, 7.1f, 9.7f, true, f.Hooks());
    int fixedStepsAtCompletion = -1;
    fling.OnCompleted([&] { fixedStepsAtCompletion = fixedSteps; });
    const double frames[] = {1.0 / 60, 0.05, 0.001, 0.1, 0.013, 0.07};
    std::set<int> stepsPerFrame;
    int frame = 0;
    while (!fling.IsCompleted() && frame < 1000) {
        const int fixedStepsBefore = fixedSteps;
        f.scene.loop.Step(frames[frame++ % std::size(frames)]);
        if (fling.IsCompleted()) break;
        ASSERT_EQ(static_cast<int>(f.Steps().size()), 1 + fixedSteps) << "frame " << frame;
        // Once a fixed step has run, the body stands where the step before the latest ended (the
        // latest one's move waits for the next fixed step).
        if (fixedSteps > 0) {
            ASSERT_EQ(f.body->Position(), f.Steps()[f.Steps().size() - 2].curr)
                << "frame " << frame;
        }
        stepsPerFrame.insert(fixedSteps - fixedStepsBefore);
    }
    EXPECT_TRUE(stepsPerFrame.contains(0) && stepsPerFrame.contains(1) &&
                *stepsPerFrame.rbegin() > 2);
    ASSERT_TRUE(fling.IsCompletedSuccessfully());
    const auto steps = f.Steps();
    ASSERT_GT(steps.size(), 5u);
    // The step inside the call and one per fixed step; the task completes in the fixed step after
    // the one that reached the end, once that step has moved the body there.
    EXPECT_EQ(static_cast<int>(steps.size()), fixedStepsAtCompletion);
    EXPECT_EQ(steps.back().curr, end);
    EXPECT_EQ(f.body->Position(), end);
    // Each step is longer than the one before until the cap: 9.7 units/s for 0.02 s.
    for (std::size_t i = 1; i + 1 < steps.size(); ++i) {
        const Vector2 d = steps[i].curr - steps[i].last;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        EXPECT_LE(length, 9.7f * 0.02f + 1e-6f) << "step " << i;
        const Vector2 p = steps[i - 1].curr - steps[i - 1].last;
        EXPECT_GE(length, std::sqrt(p.x * p.x + p.y * p.y) - 1e-6f) << "step " << i;
    }
}

TEST(FlingTest, AHookThatThrowsFailsTheTaskAndEndsTheMotion) {
    FlingFixture f({0, 0});
    Host::Time::SetFixedDeltaTime(0.25);
    auto fling = DOFling(f.body, {0, 0}, {10, 0}, 4, 0, 4, true, f.Hooks(/*throwAt=*/2));
    f.scene.loop.StepMillis(250);
    ASSERT_TRUE(fling.IsFaulted());
    EXPECT_THROW(fling.Result(), Host::InvalidOperationError);
    // The second step asked the body to move before its first hook threw; the next hook was not
    // called and no later step runs.
    EXPECT_EQ(f.journal.back(), (Call{"a", {1, 0}, {2, 0}}));
    f.scene.loop.Steps(3, 0.25);
    EXPECT_EQ(f.journal.size(), 3u);
    EXPECT_EQ(f.body->Position(), (Vector2{2, 0}));
}

TEST(FlingTest, AMissingOrDestroyedBodyFailsTheTask) {
    FlingFixture f({0, 0});
    Host::Time::SetFixedDeltaTime(0.25);
    auto withoutBody = DOFling(nullptr, {0, 0}, {1, 0}, 1, 0, 1, true, f.Hooks());
    ASSERT_TRUE(withoutBody.IsFaulted());
    EXPECT_THROW(withoutBody.Result(), Host::NullReferenceError);

    auto fling = DOFling(f.body, {0, 0}, {10, 0}, 4, 0, 4);
    f.scene.loop.StepMillis(250);
    EXPECT_FALSE(fling.IsCompleted());
    Host::Destroy(f.body->GameObject());
    f.scene.loop.StepMillis(250);
    ASSERT_TRUE(fling.IsFaulted());
    EXPECT_THROW(fling.Result(), Host::NullReferenceError);
}

}  // namespace
}  // namespace Brenn::Commons::FlingEx
