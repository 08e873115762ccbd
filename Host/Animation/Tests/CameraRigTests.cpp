// The camera rig: stages 0 to 3 in order every frame with one state passed along, and what stage
// 3 leaves is what the camera draws with.

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Host/Animation/CameraRig.h"
#include "Host/Animation/Tests/AnimationTestSupport.h"
#include "Host/Graphics/Camera.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/LogCapture.h"

namespace {

using Host::Camera;
using Host::RigCamera;
using Host::RigStageContext;
using ::testing::ElementsAre;

// The list is a function-local static, so every StageJournal in the process writes to the same one
// and it outlives a test; the fixture clears it before each scene load.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Notes every stage it is called for, with the lens size it was handed; doubles the size at
// stage 1 and, when finalSize is set, writes it at the last stage.
class StageJournal : public Host::CameraRigExtension {
public:
    std::string tag;
    float finalSize = 0;

    // The entry is pushed before any change, so it shows the size as handed over: A doubles 5 to
    // 10 at stage 1, yet logs "A1:5", and the 10 first appears in "B1:10".
    void OnRigStage(RigStageContext& context) override {
        Calls().push_back(
            fmt::format("{0}{1}:{2}", tag, context.stage, context.state.lens.orthographicSize));
        if (context.stage == 1 && tag == "A") context.state.lens.orthographicSize *= 2;
        // A finalSize of 0 leaves the lens alone. B's write of 2.5 comes after its own entry, so
        // "B3:10" is logged and the new size shows only on the camera or in the next frame.
        if (context.stage == Host::kFinalRigStage && finalSize > 0)
            context.state.lens.orthographicSize = finalSize;
        lastDelta = context.deltaTime;
        rig = &context.camera;
    }
    float lastDelta = 0;
    RigCamera* rig = nullptr;
};

class CameraRigTest : public ::testing::Test {
protected:
    // Types are registered before the load because the tests never set tag or finalSize on the
    // rig's journals: those values come with the "Rig" scene.
    CameraRigTest() {
        AnimationTests::RegisterTestTypes();
        Host::ComponentRegistry::Instance()
            .Register<StageJournal>("Tests.StageJournal")
            .Field("tag", &StageJournal::tag)
            .Field("finalSize", &StageJournal::finalSize);
        Calls().clear();
        scene.host.LoadSceneNow("Rig");
        camera = Camera::Main();
    }

    // Declared before camera, so the reference is destroyed first and the scene after it.
    Host::Testing::HeadlessScene scene{HOST_TEST_ANIMATION_SCENES_DIR, {1080, 1920}};
    Host::Ref<Camera> camera;
};

TEST_F(CameraRigTest, CallsStagesZeroToThreeInOrderEveryFrame) {
    scene.Step(1, 0.125);
    EXPECT_THAT(Calls(),
                ElementsAre("A0:5", "B0:5", "A1:5", "B1:10", "A2:10", "B2:10", "A3:10", "B3:10"))
        << "each stage calls every extension in component order, with the state the last left";
    const auto a = camera->GetComponent<StageJournal>();
    EXPECT_FLOAT_EQ(a->lastDelta, 0.125f);
    EXPECT_EQ(a->rig, camera->GetComponent<RigCamera>().Get());
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 2.5f);

    // Without this the eight entries of the first frame would precede the second frame's. The size
    // starts at 2.5 this time, is doubled to 5 and ends at 2.5 again.
    Calls().clear();
    scene.Step(1, 0.125);
    EXPECT_THAT(Calls(),
                ElementsAre("A0:2.5", "B0:2.5", "A1:2.5", "B1:5", "A2:5", "B2:5", "A3:5", "B3:5"))
        << "the next frame starts from the camera as the last one left it";
}

TEST_F(CameraRigTest, TheLastStagesLensIsWhatTheCameraDrawsWith) {
    scene.Step(1);
    // Size 2.5 on 1920 pixels: 384 a unit, so the unit square spans 540 +- 192.
    const auto shot = scene.Screenshot();
    AnimationTests::KeepScreenshot(shot, "rig-size");
    // 170 pixels from the centre lies within the 192 of size 2.5, and 200 lies outside. At size 5
    // the square would reach only 96 pixels, so an ignored last stage fails here.
    EXPECT_TRUE(AnimationTests::Near(shot.At(540 + 170, 960), {255, 0, 0, 255}));
    EXPECT_TRUE(AnimationTests::Near(shot.At(540 + 200, 960), {0, 0, 0, 255}));
    EXPECT_TRUE(camera->GetComponent<RigCamera>()->LastState().lens.orthographic);
    EXPECT_FLOAT_EQ(camera->GetComponent<RigCamera>()->LastState().lens.orthographicSize, 2.5f);
}

TEST_F(CameraRigTest, OnlyActiveExtensionsOfActiveRigsAreCalled) {
    // Index 1 is B, the second journal in component order and the one that writes the final size.
    camera->Object().GetComponents<StageJournal>()[1]->SetEnabled(false);
    scene.Step(1);
    EXPECT_THAT(Calls(), ElementsAre("A0:5", "A1:5", "A2:10", "A3:10"));
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 10) << "what stage 3 left, without B";

    Calls().clear();
    camera->GetComponent<RigCamera>()->SetEnabled(false);
    // Set once the rig is off, to a size no stage produces, so a rig still running would show in
    // the next two frames.
    camera->SetOrthographicSize(4);
    scene.Step(2);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 4) << "without a rig the camera keeps its lens";
}

TEST_F(CameraRigTest, ARigWithoutACameraWarnsOnceAndDoesNothing) {
    Host::Testing::LogCapture log;
    auto object = scene.host.CreateObject("Loose");
    object->AddComponent<RigCamera>();
    object->AddComponent<StageJournal>()->tag = "L";
    scene.Step(3);
    EXPECT_EQ(log.Count(Host::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("RigCamera on 'Loose' has no Host.Camera"));
    // Only entries tagged "L" are counted, since the scene's own rig goes on logging A and B in
    // the same list.
    EXPECT_EQ(std::count_if(Calls().begin(), Calls().end(),
                            [](const std::string& c) { return c.starts_with("L"); }),
              0);
}

}  // namespace
