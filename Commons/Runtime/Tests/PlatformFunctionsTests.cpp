// The library's functions over the host's shapes, animation players, pointer events and camera
// rig: shape sizes, playing only existing states, drag positions in a box's local space, the
// rig's size rule, and the anchors' guides.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Commons/Runtime/Anchors/FlexTransform.h"
#include "Commons/Runtime/AnimationEx.h"
#include "Commons/Runtime/Components/CameraRigSizePerfect.h"
#include "Commons/Runtime/Components/ComponentTypes.h"
#include "Commons/Runtime/Drag2DHandler.h"
#include "Commons/Runtime/Shape2DEx.h"
#include "Host/Animation/Animator.h"
#include "Host/Animation/AnimatorController.h"
#include "Host/Animation/CameraRig.h"
#include "Host/Graphics/Camera.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using Host::Vector2;
using Host::Vector3;

// The scene fixture is a member, so it is built before the constructor body registers the
// component types. Both are ready when a test body starts adding components. The screen starts in
// portrait, which the rig test relies on for its first size.
class PlatformFunctionsTest : public ::testing::Test {
protected:
    PlatformFunctionsTest() { Brenn::Commons::Components::RegisterComponentTypes(); }
    Host::Testing::SceneFixture fixture{COMMONS_TEST_SCENES_DIR, {1080, 1920}};
};

TEST_F(PlatformFunctionsTest, BoundarySizeKnowsBoxesAndCirclesOnly) {
    auto object = fixture.host.CreateObject("Shapes");
    auto box = object->AddComponent<Host::BoxCollider2D>();
    box->size = {2, 3};
    auto circle = object->AddComponent<Host::CircleCollider2D>();
    circle->radius = 0.5f;
    auto polygon = object->AddComponent<Host::PolygonCollider2D>();
    namespace Shape2DEx = Brenn::Commons::Shape2DEx;
    EXPECT_EQ(Shape2DEx::BoundarySize(box), (Vector2{2, 3}));
    // A circle's boundary is the square around it, so each side is the diameter: 2 * 0.5 = 1.
    EXPECT_EQ(Shape2DEx::BoundarySize(circle), (Vector2{1, 1}));
    try {
        Shape2DEx::BoundarySize(polygon);
        FAIL() << "a polygon has no boundary size";
    } catch (const Host::NotImplementedError& e) {
        // The message is compared byte for byte, so this literal and the library's text must stay
        // identical, encoding included.
        EXPECT_STREQ(e.what(), "Shape2DEx.BoundarySize() 未实现 PolygonCollider2D 类型的边界计算");
    }
    // Null has its own error, distinct from the one for a shape type without a size rule.
    EXPECT_THROW(Shape2DEx::BoundarySize(nullptr), Host::ArgumentNullError);
}

TEST_F(PlatformFunctionsTest, PlayIfExistsPlaysOnlyStatesOfTheFirstLayer) {
    auto controller = std::make_shared<Host::AnimatorController>();
    auto clip = std::make_shared<Host::AnimationClip>();
    clip->length = 1;
    // Name and hash are derived from the same string. They must agree, because the test plays
    // states by hash and then checks them by name.
    auto state = [&](const char* name) {
        return Host::AnimatorState{name, Host::Animator::StringToHash(name), clip, 1, true};
    };
    controller->layers.push_back({"Base", {state("Idle"), state("Show")}, 0});
    // Idle is on both layers, Show only on the first and Blink only on the second. This split lets
    // the calls below tell the layer that is searched from the layer that is played.
    controller->layers.push_back({"Overlay", {state("Idle"), state("Blink")}, 0});
    auto animator = fixture.host.CreateObject("Player")->AddComponent<Host::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    const auto hash = [](const char* name) {
        return static_cast<std::int32_t>(Host::Animator::StringToHash(name));
    };
    namespace AnimationEx = Brenn::Commons::AnimationEx;

    AnimationEx::PlayIfExists(animator, hash("Show"));
    fixture.loop.Step();
    EXPECT_TRUE(animator->CurrentState(0).IsName("Show"));
    // Blink is only on the second layer, and the test looks at the first: nothing plays, also on
    // the layer named.
    AnimationEx::PlayIfExists(animator, hash("Blink"), 1, 0.5f);
    fixture.loop.Step();
    EXPECT_TRUE(animator->CurrentState(1).IsName("Idle")) << "the layer's first state stays";
    EXPECT_FALSE(animator->CurrentState(1).IsName("Blink"));
    // Idle is on both: the second form plays it on the layer it names, from its time.
    AnimationEx::PlayIfExists(animator, hash("Idle"), 1, 0.5f);
    // Hash 0 names none of these states and the next call has no animator. Both must be ignored
    // without undoing the Idle request made just before, as the checks after the step confirm.
    AnimationEx::PlayIfExists(animator, 0);
    AnimationEx::PlayIfExists(nullptr, hash("Show"));
    fixture.loop.Step();
    EXPECT_TRUE(animator->CurrentState(0).IsName("Show"));
    EXPECT_TRUE(animator->CurrentState(1).IsName("Idle"));
    // The start time is normalized, so 0.5 is the middle of the clip. The step that applies the
    // request must not advance it noticeably, or this tolerance would fail.
    EXPECT_NEAR(animator->CurrentState(1).normalizedTime, 0.5f, 1e-5f);
    auto bare = fixture.host.CreateObject("Bare")->AddComponent<Host::Animator>();
    AnimationEx::PlayIfExists(bare, hash("Show"));  // no controller: nothing, no failure
}

TEST_F(PlatformFunctionsTest, TheRigExtensionSizesOnlyTheLastStageOfAnOrthographicLens) {
    auto object = fixture.host.CreateObject("Rig");
    auto camera = object->AddComponent<Host::Camera>();
    object->AddComponent<Host::RigCamera>();
    auto fit = object->AddComponent<Brenn::Commons::Components::CameraRigSizePerfect>();
    Host::CameraState state;
    // 7 is a marker: it differs from both sizes the rule produces below, 3.2 and 1.8, so an
    // unwanted write would show.
    state.lens.orthographicSize = 7;
    // Runs the stages before the final one. The state is shared by the whole loop, so a change
    // made at one stage would also be seen at the later ones.
    for (int stage = 0; stage < Host::kFinalRigStage; ++stage) {
        Host::RigStageContext context{*object->GetComponent<Host::RigCamera>(), stage, state, 0};
        fit->OnRigStage(context);
        EXPECT_EQ(state.lens.orthographicSize, 7) << "stage " << stage;
    }
    state.lens.orthographic = false;
    // Right stage, wrong lens: with the stage condition now met, only the orthographic flag can
    // keep the size at 7.
    Host::RigStageContext last{*object->GetComponent<Host::RigCamera>(), Host::kFinalRigStage,
                               state, 0};
    fit->OnRigStage(last);
    EXPECT_EQ(state.lens.orthographicSize, 7) << "a perspective lens is left alone";
    // Through the rig, every frame: the camera draws with the rule's size.
    fixture.loop.Step();
    // The orthographic size is half the visible height. In portrait 3.2 shows 6.4 units of height
    // and 6.4 * 1080 / 1920 = 3.6 of width; in landscape 1.8 shows 3.6 of height. The shorter side
    // spans 3.6 units in both.
    EXPECT_NEAR(camera->OrthographicSize(), 3.2f, 1e-5f);
    fixture.host.SetScreenSize({1920, 1080});
    fixture.loop.Step();
    EXPECT_NEAR(camera->OrthographicSize(), 1.8f, 1e-5f);
}

// Records the positions it is sent, in order of arrival, so a test can check both how many events
// got through and what they carried.
class Positions : public Host::Component {
public:
    std::vector<Vector3> seen;
    void Take(Vector3 p) { seen.push_back(p); }
};

TEST(DragHandlerTest, PassesPointerPositionsInTheBoxLocalSpace) {
    Brenn::Commons::Components::RegisterComponentTypes();
    // The event lists call Take through the registry, so the type and its method must be
    // registered before Find and FindMethod look them up. Each drag test registers them itself and
    // can therefore run alone.
    Host::ComponentRegistry::Instance()
        .Register<Positions>("Tests.Drag.Positions")
        .Method("Take", &Positions::Take);
    Host::Testing::HeadlessScene program(COMMONS_TEST_SCENES_DIR, {1000, 1000});
    auto cameraObject = program.host.CreateObject("Camera");
    cameraObject->SetLocalPosition({0, 0, -10});
    cameraObject->AddComponent<Host::Camera>()->SetOrthographicSize(5);  // 100 px a unit
    auto area = program.host.CreateObject("Area");
    area->SetLocalPosition({2, 1, 0});
    area->SetLocalScale({2, 2, 1});
    auto box = area->AddComponent<Host::BoxCollider2D>();
    // The scale doubles the box to 4 x 4 world units around (2, 1). On screen it covers x from 500
    // to 900 and y from 200 to 600, so the whole drag below stays inside it.
    box->size = {2, 2};
    auto handler = area->AddComponent<Brenn::Commons::Drag2DHandler>();
    handler->cd = box;
    auto positions = program.host.CreateObject("Positions")->AddComponent<Positions>();
    const auto* type = Host::ComponentRegistry::Instance().Find(typeid(Positions));
    // One recorder listens to all three events, so the order in seen is press, drag, release.
    for (auto* list : {&handler->onPointerDown, &handler->onDrag, &handler->onPointerUp}) {
        list->Add({Host::Ref<Host::Component>(positions), type->FindMethod("Take"), std::nullopt});
    }
    program.Step();

    // The area's origin, world (2, 1), is pixel (700, 400).
    using Kind = Host::Ui::PointerInput::Kind;
    program.backend.InjectTouch(Kind::Down, 1, {700, 400});
    program.backend.InjectTouch(Kind::Move, 1, {760, 400});  // past the drag threshold
    program.backend.InjectTouch(Kind::Up, 1, {800, 300});
    // The three touches are queued first and a single step delivers them all, as separate events.
    program.Step();
    ASSERT_EQ(positions->seen.size(), 3u);
    EXPECT_EQ(positions->seen[0], (Vector3{0, 0, 0}));
    EXPECT_NEAR(positions->seen[1].x, 0.3f, 1e-5f);  // 0.6 world units at scale 2
    // The camera stands at z -10, yet the position handed on lies in the box's own plane.
    EXPECT_EQ(positions->seen[1].z, 0);
    EXPECT_NEAR(positions->seen[2].x, 0.5f, 1e-5f);
    // Pixel y grows downwards, world y upwards: (800, 300) is world (3, 2). Less the area's origin
    // (2, 1) that is (1, 1), and divided by the scale 2 it is (0.5, 0.5).
    EXPECT_NEAR(positions->seen[2].y, 0.5f, 1e-5f);
    // A press beside the box reaches nothing.
    program.backend.InjectTouch(Kind::Down, 1, {100, 100});
    program.backend.InjectTouch(Kind::Up, 1, {100, 100});
    program.Step();
    EXPECT_EQ(positions->seen.size(), 3u);
}

TEST(DragHandlerTest, WithoutAMainCameraOrABoxEveryEventIsANullReference) {
    Brenn::Commons::Components::RegisterComponentTypes();
    Host::ComponentRegistry::Instance()
        .Register<Positions>("Tests.Drag.Positions")
        .Method("Take", &Positions::Take);
    Host::Testing::SceneFixture fixture{COMMONS_TEST_SCENES_DIR, {1000, 1000}};
    auto area = fixture.host.CreateObject("Area");
    auto box = area->AddComponent<Host::BoxCollider2D>();
    auto handler = area->AddComponent<Brenn::Commons::Drag2DHandler>();
    auto positions = fixture.host.CreateObject("Positions")->AddComponent<Positions>();
    const auto* type = Host::ComponentRegistry::Instance().Find(typeid(Positions));
    for (auto* list : {&handler->onPointerDown, &handler->onDrag, &handler->onPointerUp}) {
        list->Add({Host::Ref<Host::Component>(positions), type->FindMethod("Take"), std::nullopt});
    }
    using Handler = void (Brenn::Commons::Drag2DHandler::*)(Host::Ui::PointerEventData&);
    // The handlers are called directly instead of through injected touches, so the error reaches
    // the test and no hit test on the box is involved.
    const Handler handlers[] = {&Brenn::Commons::Drag2DHandler::OnPointerDown,
                                &Brenn::Commons::Drag2DHandler::OnDrag,
                                &Brenn::Commons::Drag2DHandler::OnPointerUp};
    auto expectNullReference = [&](const char* what) {
        for (const Handler h : handlers) {
            Host::Ui::PointerEventData event;
            event.position = {500, 500};
            EXPECT_THROW(((*handler).*h)(event), Host::NullReferenceError) << what;
        }
        // The listeners are connected, so an empty list shows that the error comes before any of
        // them is called.
        EXPECT_TRUE(positions->seen.empty()) << what;
    };
    // Each case lacks exactly one thing: first the camera, then an enabled camera, then the box.
    // The final call has them all and must succeed, which rules out another cause for the errors.
    handler->cd = box;
    expectNullReference("no camera in the scene");
    auto cameraObject = fixture.host.CreateObject("Camera");
    auto camera = cameraObject->AddComponent<Host::Camera>();
    camera->SetEnabled(false);
    expectNullReference("a disabled camera is no main camera");
    camera->SetEnabled(true);
    handler->cd = nullptr;
    expectNullReference("no box");
    handler->cd = box;
    Host::Ui::PointerEventData event;
    // The centre of the 1000 x 1000 screen. Camera and area both sit at the origin, so the local
    // position is zero whatever the camera's orthographic size.
    event.position = {500, 500};
    handler->OnPointerDown(event);
    EXPECT_EQ(positions->seen, (std::vector<Vector3>{{0, 0, 0}})) << "both there: it passes on";
}

TEST(AnchorGuidesTest, DrawTheirCubeOnlyWithTheOverlayAndInTheSelectionColour) {
    Brenn::Commons::Components::RegisterComponentTypes();
    Host::Testing::HeadlessScene program(COMMONS_TEST_SCENES_DIR, {400, 400});
    program.host.CreateObject("Camera")->AddComponent<Host::Camera>()->SetOrthographicSize(2);
    auto object = program.host.CreateObject("Anchor");
    object->AddComponent<Brenn::Commons::Anchors::FlexTransform>();  // portrait off: at (0, 0)
    // 100 px a unit: the 1 x 1 cube's left edge is the column x = 150, from y 150 to 250.
    const auto edge = [&] { return program.Screenshot().At(150, 200); };
    program.Step();
    EXPECT_EQ(edge(), (Host::Image::Pixel{0, 0, 0, 255})) << "the overlay is off in the game";
    program.draw.SetGuidesVisible(true);
    program.Step();
    // Without a selection the guide is magenta; selecting its object below changes the same pixel
    // to cyan.
    EXPECT_EQ(edge(), (Host::Image::Pixel{255, 0, 255, 255}));
    program.draw.SetGuidesSelection(object);
    program.Step();
    EXPECT_EQ(edge(), (Host::Image::Pixel{0, 255, 255, 255})) << "drawn over in cyan";
}

}  // namespace
