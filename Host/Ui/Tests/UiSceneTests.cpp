// The interface from scene data: a canvas, its scaler, a laid-out button whose scene-bound click
// list runs before the listeners added in code; bad fields fail the load and name their place.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Host/Scene/Tests/TestComponents.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/Selectable.h"
#include "Host/Ui/UiTypes.h"

namespace {

using ::testing::HasSubstr;

class UiSceneTest : public ::testing::Test {
protected:
    // Scene data names component types by string, so they are registered before a test loads a
    // scene. The fixture member is already built when this body runs.
    UiSceneTest() {
        HostTests::RegisterTestComponents();
        Host::Ui::RegisterUiTypes();
    }
    Host::Testing::SceneFixture fixture{HOST_UI_TEST_SCENES_DIR, {720, 1280}};
};

// The scale is 1280 / 1920 = 2/3, so the canvas is 720 * 1.5 = 1080 units wide, and a centred
// button of 600 starts at (1080 - 600) / 2 = 240.
TEST_F(UiSceneTest, AButtonFromTheSceneClicksItsBoundMethodsFirst) {
    fixture.host.LoadSceneNow("Menu");
    auto button = Host::FindFirstActive<Host::Ui::Button>();
    ASSERT_TRUE(button);
    auto counter = Host::FindFirstActive<HostTests::Counter>();
    auto canvas = Host::FindFirstActive<Host::Ui::Canvas>();
    EXPECT_EQ(canvas->sortingOrder, 2);
    EXPECT_NEAR(canvas->ScaleFactor(), 1280.0f / 1920, 1e-6f) << "matches the height";
    const Host::Ui::UiRect rect = button->GetComponent<Host::Ui::RectTransform>()->Rect();
    EXPECT_NEAR(rect.x, (720 * 1.5f - 600) / 2, 1e-3f);
    EXPECT_NEAR(rect.y, 300, 1e-3f);
    ASSERT_TRUE(button->targetGraphic);
    EXPECT_FLOAT_EQ(button->targetGraphic->color.g, 0.6f);

    // The listener copies the total at the moment it runs. Had it run before the scene's binding,
    // it would have seen the total without that call's effect; -1 would mean that it never ran.
    int seenTotal = -1;
    button->AddListener([&] { seenTotal = counter->total; });
    button->Press();
    EXPECT_EQ(counter->total, 5);
    EXPECT_EQ(counter->bumps, 1);
    EXPECT_EQ(seenTotal, 5) << "the scene's bindings ran before the code's listener";
}

TEST_F(UiSceneTest, BadInterfaceFieldsFailTheLoadNamingTheirPlace) {
    const struct {
        const char* scene;
        const char* says;
    } cases[] = {
        {"BadAnchor", "object 'Panel', component 'Host.RectTransform', field 'anchorMin'"},
        {"BadGraphic", "object 'Ok', component 'Host.Button', field 'targetGraphic'"},
    };
    for (const auto& c : cases) {
        try {
            fixture.host.LoadSceneNow(c.scene);
            // Reached when the load does not throw. The failure is not fatal, so the remaining
            // scenes are still tried.
            ADD_FAILURE() << c.scene << " loaded";
        } catch (const Host::InvalidDataError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.says)) << c.scene;
            EXPECT_THAT(e.what(), HasSubstr(std::string(c.scene) + ".json")) << c.scene;
        }
    }
}

}  // namespace
