// Screen fitting: the camera size rule on narrow, wide, portrait and landscape screens, the canvas
// scaler switch, and the two anchor components.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Commons/Runtime/Anchors/FlexTransform.h"
#include "Commons/Runtime/Anchors/FlexTransformLegacy.h"
#include "Commons/Runtime/Components/ComponentTypes.h"
#include "Commons/Runtime/Components/SizePerfectCamera.h"
#include "Commons/Runtime/Components/SizePerfectCanvas.h"
#include "Host/Graphics/Camera.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Ui/Canvas.h"

namespace {

using Brenn::Commons::Anchors::FlexTransform;
using Brenn::Commons::Anchors::FlexTransformLegacy;
using Brenn::Commons::Components::SizePerfectCamera;
using Brenn::Commons::Components::SizePerfectCanvas;
using Host::Vector2;
using Host::Vector2Int;
using Host::Vector3;

// Receives what the event lists pass on.
class Receiver : public Host::Component {
public:
    std::vector<Vector2> sizes;
    std::vector<std::pair<Vector3, Vector3>> flexes;
    // Both methods only record their arguments, so the tests can check how many events came as
    // well as what they carried.
    void OnViewport(Vector2 size) { sizes.push_back(size); }
    void OnFlex(Vector3 position, Vector3 size) { flexes.emplace_back(position, size); }
};

class ScreenFittingTest : public ::testing::Test {
protected:
    // The receiver's methods are registered by name because Bind looks them up by name. The
    // component is added only once its type is known to the registry.
    ScreenFittingTest() {
        Brenn::Commons::Components::RegisterComponentTypes();
        Host::ComponentRegistry::Instance()
            .Register<Receiver>("Tests.ScreenFitting.Receiver")
            .Method("OnViewport", &Receiver::OnViewport)
            .Method("OnFlex", &Receiver::OnFlex);
        receiver = fixture.host.CreateObject("Receiver")->AddComponent<Receiver>();
    }
    // Adds the shared receiver as a listener to an event list. The type pointer is used unchecked,
    // so Receiver has to be registered first, and the method must be one of the two names given in
    // the constructor.
    template <class... A>
    void Bind(Host::EventList<A...>& list, const char* method) {
        const auto* type = Host::ComponentRegistry::Instance().Find(typeid(Receiver));
        list.Add({Host::Ref<Host::Component>(receiver), type->FindMethod(method), std::nullopt});
    }

    // The screen starts in portrait at 1080x1920. The first camera case and the FlexTransform test
    // depend on this.
    Host::Testing::SceneFixture fixture{COMMONS_TEST_SCENES_DIR, {1080, 1920}};
    Host::Ref<Receiver> receiver;
};

// The orthographic size is half the visible height. On 1080x2400 the aspect is 0.45, so a width of
// 3.6 needs a height of 3.6 / 0.45 = 8 and a size of 4. On landscape screens the range is turned
// to 6.4 by 3.6: 2400x1080 keeps the height of 3.6, size 1.8, and shows a width of 8.
TEST_F(ScreenFittingTest, TheCameraKeepsTheSizeRangeVisibleOnEveryScreen) {
    auto object = fixture.host.CreateObject("Camera");
    auto camera = object->AddComponent<Host::Camera>();
    auto fitter = object->AddComponent<SizePerfectCamera>();
    Bind(fitter->onViewportSizeChanged, "OnViewport");
    const struct {
        Vector2Int screen;
        float size;
        Vector2 viewport;
    } cases[] = {
        {{1080, 1920}, 3.2f, {3.6f, 6.4f}},                // the range's own aspect
        {{1080, 2400}, 4.0f, {3.6f, 8.0f}},                // narrower: the width is 3.6
        {{2400, 1080}, 1.8f, {3.6f * 2400 / 1080, 3.6f}},  // wider: the height is 3.6
        {{1920, 1080}, 1.8f, {6.4f, 3.6f}},                // landscape: the width is 6.4
    };
    fixture.loop.Step();  // scene start: the first refresh
    ASSERT_EQ(receiver->sizes.size(), 1u);
    for (const auto& c : cases) {
        receiver->sizes.clear();
        fixture.host.SetScreenSize(c.screen);
        fixture.host.SetScreenSize(c.screen);  // unchanged: no second refresh
        // The first case repeats the starting screen, so the resize event is sent by hand. The
        // fitter must compare the screen size itself and raise nothing.
        if (c.screen == Vector2Int{1080, 1920}) fitter->OnLayoutResized();
        EXPECT_NEAR(camera->OrthographicSize(), c.size, 1e-5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(fitter->ViewportSize().x, c.viewport.x, 1e-4f);
        EXPECT_NEAR(fitter->ViewportSize().y, c.viewport.y, 1e-4f);
        const std::size_t expected = c.screen == Vector2Int{1080, 1920} ? 0u : 1u;
        EXPECT_EQ(receiver->sizes.size(), expected) << "one event per changed screen size";
    }
    // An edited range waits for the next change of the screen.
    fitter->sizeRange = {10, 10};
    // Regaining focus makes the fitter look at the screen again, but the size is still 1920x1080,
    // so the old 1.8 stays.
    fitter->OnAppFocus(true);
    EXPECT_NEAR(camera->OrthographicSize(), 1.8f, 1e-5f);
    fixture.host.SetScreenSize({1000, 1000});
    // A square screen shows the 10 by 10 range exactly: height 10, size 5.
    EXPECT_NEAR(camera->OrthographicSize(), 5, 1e-5f);
}

// The fitter must remember the screen size even though its refresh fails. Otherwise the later
// resize event would run into the missing camera again and log a second exception.
TEST_F(ScreenFittingTest, ACameraFitterWithoutACameraFailsOnceAndThenWaits) {
    Host::Testing::LogCapture log;
    auto fitter = fixture.host.CreateObject("NoCamera")->AddComponent<SizePerfectCamera>();
    fixture.loop.Step();
    EXPECT_EQ(log.Count(Host::LogType::Exception), 1u) << "the null reference of the start";
    fixture.host.Broadcast(&Host::Component::OnLayoutResized);
    EXPECT_EQ(log.Count(Host::LogType::Exception), 1u) << "the same screen: nothing to do";
    // The refresh fails before a viewport size is stored.
    EXPECT_EQ(fitter->ViewportSize(), (Vector2{0, 0}));
}

// The aspect of the screen is compared with that of the reference, 1080 / 1920 = 0.5625. Both
// 1080x2400 and 720x1600 have 0.45 and match the width, 0; an equal or wider aspect matches the
// height, 1.
TEST_F(ScreenFittingTest, TheCanvasMatchesTheWidthOnNarrowScreensAndTheHeightOtherwise) {
    auto object = fixture.host.CreateObject("Canvas");
    object->AddComponent<Host::Ui::Canvas>();
    auto scaler = object->AddComponent<Host::Ui::CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    object->AddComponent<SizePerfectCanvas>();
    fixture.loop.Step();
    const struct {
        Vector2Int screen;
        float match;
    } cases[] = {{{1080, 2400}, 0}, {{1920, 1080}, 1}, {{1080, 1920}, 1}, {{720, 1600}, 0}};
    for (const auto& c : cases) {
        fixture.host.SetScreenSize(c.screen);
        EXPECT_EQ(scaler->MatchWidthOrHeight(), c.match) << c.screen.x << "x" << c.screen.y;
    }
    // The capture starts only now, so the counts below belong to the object without a scaler.
    Host::Testing::LogCapture log;
    fixture.host.CreateObject("Bare")->AddComponent<SizePerfectCanvas>();
    fixture.loop.Step();
    EXPECT_EQ(log.Count(Host::LogType::Exception), 1u) << "no scaler: a null reference at start";
    fixture.host.SetScreenSize({500, 500});
    // Unlike the camera fitter, which stays quiet on an unchanged screen, this is a real change of
    // size, so the refresh runs and fails again.
    EXPECT_EQ(log.Count(Host::LogType::Exception), 2u) << "and at every change of the screen";
}

// The rule holds from the first frame, on a screen that never changes size.
TEST(ScreenFittingFromTheStart, TheCanvasMatchesTheWidthOnTheFirstFrameOfANarrowScreen) {
    Brenn::Commons::Components::RegisterComponentTypes();
    const struct {
        Vector2Int screen;
        // Set to the opposite of the expected match, so a component that did nothing on the first
        // frame would fail each case.
        float before;  // the scene data's match
        float match;
    } cases[] = {
        {{1080, 2400}, 1, 0},
        {{720, 1600}, 1, 0},
        {{1080, 1920}, 0, 1},
        {{1920, 1080}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        // The screen size is fixed when the fixture is built, so each case gets a new one and
        // SetScreenSize is never called.
        Host::Testing::SceneFixture fixture{COMMONS_TEST_SCENES_DIR, c.screen};
        auto object = fixture.host.CreateObject("Canvas");
        object->AddComponent<Host::Ui::Canvas>();
        auto scaler = object->AddComponent<Host::Ui::CanvasScaler>();
        scaler->SetReferenceResolution({1080, 1920});
        scaler->SetMatchWidthOrHeight(c.before);
        object->AddComponent<SizePerfectCanvas>();
        fixture.loop.Step();
        EXPECT_EQ(scaler->MatchWidthOrHeight(), c.match);
    }
}

// In portrait (x, y, z) is placed at (y, -x, z), so (1, 2, 3) becomes (2, -1, 3). In landscape it
// is used as it stands. Without invertYAxis the sign is kept, and (4, 5, 0) becomes (5, 4, 0).
TEST_F(ScreenFittingTest, FlexTransformTurnsItsPositionOnPortraitScreens) {
    auto object = fixture.host.CreateObject("Flex");
    // The object is inactive while the component is added, so the position can be set before
    // activation uses it.
    object->SetActive(false);
    auto flex = object->AddComponent<FlexTransform>();
    flex->position = {1, 2, 3};
    object->SetActive(true);  // activation places it
    EXPECT_EQ(object->LocalPosition(), (Vector3{2, -1, 3}));
    // The start of the scene must not turn the position a second time; it is worked out from the
    // stored field, not from the current placement.
    fixture.loop.Step();
    EXPECT_EQ(object->LocalPosition(), (Vector3{2, -1, 3}));
    fixture.host.SetScreenSize({1920, 1080});
    EXPECT_EQ(object->LocalPosition(), (Vector3{1, 2, 3}));
    flex->invertYAxis = false;
    // Placement follows a change of the screen, so the new value shows only after the next
    // SetScreenSize.
    flex->SetPosition({4, 5, 0});  // the same screen: stored, not applied
    EXPECT_EQ(object->LocalPosition(), (Vector3{1, 2, 3}));
    fixture.host.SetScreenSize({1080, 1920});
    EXPECT_EQ(object->LocalPosition(), (Vector3{5, 4, 0}));
}

// A final size is the sum of size, sizeMs, weight times the parent's size and weightMs times the
// parent's size. The two Ms pairs swap x and y in portrait.
TEST_F(ScreenFittingTest, FlexTransformLegacySizesItselfFromItsParentAndPassesItDown) {
    auto rootObject = fixture.host.CreateObject("Root");
    auto root = rootObject->AddComponent<FlexTransformLegacy>();
    auto childObject = fixture.host.CreateObject("Child");
    childObject->SetParent(rootObject);
    auto child = childObject->AddComponent<FlexTransformLegacy>();
    Bind(child->onFlexTransformChanged, "OnFlex");
    // Re-activation rebuilds the lists now that the child is in place.
    rootObject->SetActive(false);
    rootObject->SetActive(true);

    child->weight = {0.5f, 0.25f};
    child->weightMs = {0.1f, 0};  // along the longer side: y in portrait
    child->size = {10, -5};       // clamped to 0
    child->sizeMs = {4, 0};
    child->positionMs = {2, 3, 1};
    child->anchor = {0.5f, 0.5f, 0};
    // Setting the root's size is enough to lay out the child: all the child's fields were written
    // directly before, and none of them takes effect until this call.
    root->SetSize({200, 400});  // portrait (width < height)

    EXPECT_EQ(root->Orientation(), FlexTransformLegacy::OrientationPortrait);
    // The third component is the geometric mean of width and height, here about 282.8.
    EXPECT_EQ(root->SizeFinal(), (Vector3{200, 400, std::sqrt(200.0f * 400.0f)}));
    EXPECT_EQ(child->Orientation(), FlexTransformLegacy::OrientationPortrait) << "inherited";
    // The clamped value is written back to the field, so the negative height is gone for good.
    EXPECT_EQ(child->size, (Vector2{10, 0}));
    // Portrait: sizeMs (4, 0) -> (0, 4); weightMs (0.1, 0) -> (0, 0.1).
    const float sx = 10 + 0 + 0.5f * 200 + 0 * 200;
    // The width comes to 10 + 100 = 110 and the height to 4 + 100 + 40 = 144.
    const float sy = 0 + 4 + 0.25f * 400 + 0.1f * 400;
    EXPECT_FLOAT_EQ(child->SizeFinal().x, sx);
    EXPECT_FLOAT_EQ(child->SizeFinal().y, sy);
    // Portrait units (1, -1): positionMs (2, 3, 1) -> (3, -2, 1).
    const Vector3 expected{3 + 0.5f * sx, -2 + 0.5f * sy, 1};
    // With these sizes the position is 3 + 55 = 58 and -2 + 72 = 70. The anchor adds half the
    // child's own final size, not the parent's.
    EXPECT_EQ(childObject->LocalPosition(), expected);
    // The listener was bound before the re-activation, so this also shows that the re-activation
    // raised no event.
    ASSERT_EQ(receiver->flexes.size(), 1u);
    EXPECT_EQ(receiver->flexes[0].first, expected);

    // Without inheritance the child reads its parent's final size; a destroyed parent counts as
    // none.
    child->inheritOrientation = false;
    root->SetSize({400, 200});
    EXPECT_EQ(child->Orientation(), FlexTransformLegacy::OrientationLandscape);
    // Only the component is destroyed. The root object is still the child's parent in the scene,
    // but it no longer supplies a size or an orientation.
    fixture.host.Destroy(Host::Ref<Host::Component>(root));
    child->SetSize({1, 2});
    // Without a parent the child's own size decides, and 1 is less than 2.
    EXPECT_EQ(child->Orientation(), FlexTransformLegacy::OrientationPortrait);
    EXPECT_FLOAT_EQ(child->SizeFinal().x, 1);
    // sizeMs (4, 0) is still swapped to (0, 4) in portrait, which makes the height 6.
    EXPECT_FLOAT_EQ(child->SizeFinal().y, 2 + 4) << "no weights without a parent";
    // A size that is not a number compares false: portrait.
    child->SetSize({std::nanf(""), 1});
    EXPECT_EQ(child->size.x, 0) << "clamped";
}

}  // namespace
