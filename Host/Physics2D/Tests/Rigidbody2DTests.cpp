// The 2D body: moves asked between fixed steps take effect at the next fixed step, before the
// fixed-step continuations, and the object follows.

#include <gtest/gtest.h>

#include <optional>

#include "Host/Frame/Awaitables.h"
#include "Host/Physics2D/Rigidbody2D.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using Host::Rigidbody2D;
using Host::Vector2;
using Host::Vector3;

class Rigidbody2DTest : public ::testing::Test {
protected:
    // Frames of 10 ms against the default fixed step of 20 ms: every second frame has one step.
    void FrameWithoutFixedStep() {
        const auto before = Host::Time::Clock().fixedTime;
        fixture.loop.StepMillis(10);
        ASSERT_EQ(Host::Time::Clock().fixedTime, before);
    }
    void FrameWithFixedStep() {
        const auto before = Host::Time::Clock().fixedTime;
        fixture.loop.StepMillis(10);
        ASSERT_EQ(Host::Time::Clock().fixedTime, before + Host::kDefaultFixedStep);
    }

    Host::Ref<Rigidbody2D> NewBody(const std::string& name, Vector3 position) {
        auto object = fixture.host.CreateObject(name);
        object->SetPosition(position);
        return object->AddComponent<Rigidbody2D>();
    }

    Host::Testing::SceneFixture fixture{HOST_TEST_SCENES_DIR};
};

TEST_F(Rigidbody2DTest, MoveTakesEffectAtTheNextFixedStepAndTheObjectFollows) {
    auto parent = fixture.host.CreateObject("Parent");
    parent->SetPosition({1, 2, 0});
    auto body = NewBody("Body", {});
    body->Object().SetParent(parent);
    body->Object().SetPosition({3, 4, 5});
    EXPECT_EQ(body->Position(), (Vector2{3, 4}));

    body->MovePosition({-6, 7.5f});
    EXPECT_EQ(body->Position(), (Vector2{3, 4}));
    FrameWithoutFixedStep();
    EXPECT_EQ(body->Position(), (Vector2{3, 4}));

    FrameWithFixedStep();
    EXPECT_EQ(body->Position(), (Vector2{-6, 7.5f}));
    EXPECT_EQ(body->Object().Position(), (Vector3{-6, 7.5f, 5}));
    EXPECT_EQ(body->Object().LocalPosition(), (Vector3{-7, 5.5f, 5}));

    // Moved once: a later step leaves a body that was moved by hand where it is.
    body->Object().SetPosition({0, 0, 5});
    FrameWithoutFixedStep();
    FrameWithFixedStep();
    EXPECT_EQ(body->Position(), (Vector2{0, 0}));
}

TEST_F(Rigidbody2DTest, LastMoveBeforeAStepWinsAndEachBodyMovesOnItsOwn) {
    auto first = NewBody("First", {});
    auto second = NewBody("Second", {1, 1, 0});
    first->MovePosition({1, 0});
    first->MovePosition({2, 0});
    second->MovePosition({0, 3});
    FrameWithoutFixedStep();
    FrameWithFixedStep();
    EXPECT_EQ(first->Position(), (Vector2{2, 0}));
    EXPECT_EQ(second->Position(), (Vector2{0, 3}));
}

TEST_F(Rigidbody2DTest, FixedStepContinuationsSeeTheStepsMoveAndTheirMovesWaitForTheNext) {
    auto body = NewBody("Body", {});
    std::optional<Vector2> seenInStep;
    auto flow = Host::StartTask([&]() -> Host::Task<> {
        body->MovePosition({1, 1});
        co_await Host::WaitForFixedUpdate();
        seenInStep = body->Position();
        body->MovePosition({2, 2});
    });
    FrameWithoutFixedStep();
    FrameWithFixedStep();
    ASSERT_TRUE(flow.IsCompletedSuccessfully());
    // The step moved the body before the continuation ran; the continuation's move is the next
    // step's, so no move asked between steps is ever skipped.
    EXPECT_EQ(seenInStep, (Vector2{1, 1}));
    EXPECT_EQ(body->Position(), (Vector2{1, 1}));
    FrameWithoutFixedStep();
    FrameWithFixedStep();
    EXPECT_EQ(body->Position(), (Vector2{2, 2}));
}

TEST_F(Rigidbody2DTest, InactiveBodyKeepsItsMoveUntilActiveAgain) {
    auto body = NewBody("Body", {});
    body->Object().SetActive(false);
    body->MovePosition({4, 0});
    FrameWithoutFixedStep();
    FrameWithFixedStep();
    EXPECT_EQ(body->Position(), (Vector2{0, 0}));

    body->Object().SetActive(true);
    FrameWithoutFixedStep();
    EXPECT_EQ(body->Position(), (Vector2{0, 0}));
    FrameWithFixedStep();
    EXPECT_EQ(body->Position(), (Vector2{4, 0}));

    body->SetEnabled(false);
    body->MovePosition({5, 0});
    FrameWithoutFixedStep();
    FrameWithFixedStep();
    EXPECT_EQ(body->Position(), (Vector2{4, 0}));
}

TEST_F(Rigidbody2DTest, DestroyedBodyLeavesTheStepAndOthersMoveOn) {
    auto gone = NewBody("Gone", {});
    auto kept = NewBody("Kept", {});
    gone->MovePosition({1, 0});
    kept->MovePosition({2, 0});
    Host::Destroy(gone->GameObject());
    FrameWithoutFixedStep();
    FrameWithFixedStep();
    EXPECT_FALSE(gone);
    EXPECT_EQ(kept->Position(), (Vector2{2, 0}));

    // Once the last body is gone, fixed steps go on without one; a new body is stepped again.
    Host::Destroy(kept->GameObject());
    FrameWithoutFixedStep();
    FrameWithFixedStep();
    auto fresh = NewBody("Fresh", {});
    fresh->MovePosition({3, 0});
    FrameWithoutFixedStep();
    FrameWithFixedStep();
    EXPECT_EQ(fresh->Position(), (Vector2{3, 0}));
}

}  // namespace
