// Cameras: which one is main and draws first, and where screen points land in the world.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "Host/Graphics/Camera.h"
#include "Host/Scene/Tests/TestComponents.h"
#include "Host/Testing/SceneFixture.h"
#include "Host/Testing/TempFolder.h"

namespace {

using Host::Camera;
using Host::Vector2Int;
using Host::Vector3;

// Each test gets a fresh host with a portrait screen of 1080 x 1920 pixels, which the expected
// numbers below rely on.
class CameraTest : public ::testing::Test {
protected:
    Host::Testing::SceneFixture fixture{HOST_TEST_SCENES_DIR, {1080, 1920}};

    Host::Ref<Camera> AddCamera(const char* name, Vector3 position, float size, float depth) {
        auto object = fixture.host.CreateObject(name);
        object->SetLocalPosition(position);
        auto camera = object->AddComponent<Camera>();
        camera->SetOrthographicSize(size);
        camera->depth = depth;
        return camera;
    }
};

TEST_F(CameraTest, MainIsTheActiveCameraOfLowestDepth) {
    // With no camera in the scene, Main gives an empty reference rather than failing.
    EXPECT_FALSE(Camera::Main());
    auto back = AddCamera("Back", {}, 5, 1);
    auto front = AddCamera("Front", {}, 5, -1);
    auto tie = AddCamera("Tie", {}, 5, -1);
    EXPECT_EQ(Camera::Main(), front);
    EXPECT_EQ(Camera::DrawOrder(), (std::vector<Camera*>{front.Get(), tie.Get(), back.Get()}))
        << "equal depths keep creation order";
    // A camera can drop out in two ways, by its object going inactive or by the component being
    // disabled. Each step removes the current main one, so the choice moves from Front to Tie and
    // then to Back, although Back has the highest depth.
    front->GameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), tie);
    tie->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), back);
}

TEST_F(CameraTest, ScreenAndWorldPointsFollowThePositionSizeAndAspect) {
    // The orthographic size is half the visible height, so 10 shows 20 units. The width is 1080 /
    // 96 = 11.25 units, which is where the 5.625 to either side of the camera comes from. Screen z
    // is the distance from the camera: 10 in front of z -10 is world z 0. The last case lies 96
    // pixels right of the centre and 96 above it, hence one unit each way from (2, 1).
    auto camera = AddCamera("Main", {2, 1, -10}, 10, 0);  // 1920 px for 20 units: 96 px a unit
    struct Case {
        Vector3 screen;
        Vector3 world;
    };
    // clang-format off
    const Case cases[] = {
        {{540, 960, 10}, {2, 1, 0}},           // the centre of the screen is the camera
        {{0, 0, 10}, {2 - 5.625f, 11, 0}},      // top left: y up in the world, down on the screen
        {{1080, 1920, 0}, {2 + 5.625f, -9, -10}},
        {{636, 864, 10}, {3, 2, 0}},
    };
    // clang-format on
    for (const auto& c : cases) {
        const Vector3 world = camera->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(world.y, c.world.y, 1e-4f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(world.z, c.world.z, 1e-4f);
        const Vector3 back = camera->WorldToScreenPoint(world);
        // The way back is held to a looser bound because it is measured in pixels: an error of
        // 1e-4 units is already about 1e-2 pixels at 96 pixels a unit.
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
    }
    // A landscape screen keeps the size: the same height in units, more of the world beside.
    fixture.host.SetScreenSize({1920, 1080});
    EXPECT_FLOAT_EQ(camera->View().VisibleSize().y, 20);
    EXPECT_NEAR(camera->View().VisibleSize().x, 20 * 1920.0f / 1080.0f, 1e-4f);
    // The lower left corner: half of the 35.56 visible units left of x 2 is about -15.78, and 10
    // units below y 1 is -9.
    const Vector3 corner = camera->ScreenToWorldPoint({0, 1080, 0});
    EXPECT_NEAR(corner.x, 2 - 20 * 1920.0f / 1080.0f / 2, 1e-4f);
    EXPECT_NEAR(corner.y, -9, 1e-4f);
}

TEST(CameraFields, AnOrthographicSizeThatIsNoPositiveFiniteNumberFailsTheLoad) {
    Host::RegisterCameraType();
    Host::Testing::TempFolder folder("blockfall-camera");
    const struct {
        const char* scene;
        // Kept as text so that the file holds exactly this spelling; the sign of "-0.0" has to
        // reach the reader, whose message shows it as -0.
        const char* size;  // as written in the file
        const char* got;   // nullptr: loads
    } rows[] = {
        {"Zero", "0", "got 0"},
        {"Negative", "-2.5", "got -2.5"},
        {"NegativeZero", "-0.0", "got -0"},
        {"Tiny", "1e-30", nullptr},
        {"Large", "3e38", nullptr},
    };
    std::string list = "{\"scenes\": [\"Start\"";
    for (const auto& r : rows) list += std::string(", \"") + r.scene + "\"";
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the fixture below opens the folder.
    std::ofstream(folder / "scenes.json") << list << "]}";
    std::ofstream(folder / "Start.json") << R"({"objects": []})";
    for (const auto& r : rows) {
        std::ofstream(folder / (std::string(r.scene) + ".json"))
            << R"({"objects": [{"name": "Eye", "components": [{"type": "Host.Camera", "fields": )"
            << R"({"orthographicSize": )" << r.size << "}}]}]}";
    }
    Host::Testing::SceneFixture fixture{folder.Path()};
    fixture.host.LoadSceneNow("Start");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.scene);
        if (!r.got) {
            fixture.host.LoadSceneNow(r.scene);
            // Checking the name proves that the scene really changed; a load that quietly did
            // nothing would leave the previous one active.
            EXPECT_EQ(fixture.host.ActiveSceneName(), r.scene);
            continue;
        }
        try {
            fixture.host.LoadSceneNow(r.scene);
            ADD_FAILURE() << "the load succeeded";
        } catch (const Host::InvalidDataError& e) {
            // The message must lead from the file through object, component and field to the
            // value, so that whoever wrote the scene can find the bad number.
            EXPECT_THAT(e.what(),
                        ::testing::HasSubstr(std::string(r.scene) +
                                             ".json: object 'Eye', component 'Host.Camera', field "
                                             "'orthographicSize': the orthographic size must be a "
                                             "positive finite number, " +
                                             r.got));
        }
    }
}

}  // namespace
