// Values at and beyond the int range, infinities and NaN through the three input components: NaN
// moves nothing, everything else saturates at the int range.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Host/Graphics/Camera.h"
#include "Host/Testing/InputScene.h"
#include "Host/Testing/LogCapture.h"
#include "Scripts/Inputs/InputManager.h"
#include "Scripts/Inputs/InputTypes.h"
#include "Scripts/Inputs/Tests/InputTesting.h"
#include "Scripts/Inputs/TouchInputManager.h"
#include "Scripts/Inputs/TouchInputManagerV1.h"

namespace {

using Host::Input::CallbackContext;
using Host::Input::InputActionPhase;
using Inputs::InputManager;
using Inputs::Testing::EventLog;
using Strings = std::vector<std::string>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
// The largest float below 2^31, and 2^31 itself.
constexpr float kBelowLimit = 2147483520.0f;
constexpr float kLimit = 2147483648.0f;

struct Extreme {
    const char* what;
    float value;
    int units;  // the value in whole units; 0 stands for "no movement" where value is NaN
};
const Extreme kExtremes[] = {
    {"NaN", kNaN, 0},
    {"+inf", kInf, kMax},
    {"-inf", -kInf, kMin},
    {"+3e9", 3e9f, kMax},
    {"-3e9", -3e9f, kMin},
    {"the largest float below 2^31", kBelowLimit, 2147483520},
    {"its negative", -kBelowLimit, -2147483520},
    {"2^31", kLimit, kMax},
    {"-2^31", -kLimit, kMin},
};

TEST(ExtremeValues, RoundingSaturatesAtTheIntRangeAndNaNIsZero) {
    const struct {
        double value;
        int expected;
    } rows[] = {
        {std::nan(""), 0},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {3e9, kMax},
        {-3e9, kMin},
        {2147483647.0, kMax},
        {2147483647.4, kMax},
        {2147483646.5, 2147483646},  // half to even
        {2147483647.5, kMax},
        {-2147483648.0, kMin},
        {-2147483647.5, kMin},  // half to even: -2147483648
        {-2147483648.5, kMin},
        {-2147483646.5, -2147483646},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(InputManager::RoundHalfToEven(row.value), row.expected);
    }
}

class ExtremeInput : public ::testing::Test {
protected:
    ExtremeInput() {
        Inputs::RegisterComponentTypes();
        Host::RegisterCameraType();
    }
    Host::Testing::LogCapture log;
    Host::Testing::InputScene scene{INPUTS_TEST_SCENES_DIR};
    EventLog events;
};

TEST_F(ExtremeInput, TheActionValuesOfTheInputManager) {
    scene.host.LoadSceneNow("Keys");
    auto manager = InputManager::Instance();
    events.Watch(*manager);
    auto player = manager->InputActions()->Player();
    for (const auto& e : kExtremes) {
        SCOPED_TRACE(e.what);
        CallbackContext c;
        c.phase = InputActionPhase::Performed;
        c.value = {e.value};
        c.action = &player.Move();
        manager->OnMove(c);
        c.action = &player.Rotate();
        manager->OnRotate(c);
        EXPECT_EQ(events.Take(), (Strings{fmt::format("transform ({0}, 0)", e.units),
                                          fmt::format("transform (0, {0})", e.units)}));
    }
}

// A pointer event at a pixel of the pointer scene (its camera: 48 pixels a unit about (270, 480)).
Host::Ui::PointerEventData At(float px, float py) {
    Host::Ui::PointerEventData event;
    event.position = {px, py};
    return event;
}

TEST_F(ExtremeInput, ThePointerDragOfTheInputManager) {
    scene.host.LoadSceneNow("Pointer");
    auto manager = InputManager::Instance();
    events.Watch(*manager);
    manager->SetGestureInputEnabled(true);
    // Pointer pixels whose world distance from the first press is NaN, infinite or 3e9 units
    // and more (the pixel's float rounding leaves the last ones beyond the int range).
    const struct {
        const char* what;
        float pixel;  // both axes: sideways right, upward
        const char* event;
    } rows[] = {
        {"NaN", kNaN, nullptr},
        {"+inf", kInf, "transform (2147483647, 2147483647)"},
        {"-inf", -kInf, "transform (-2147483648, -2147483648)"},
        {"+3e9 units", 48 * 3e9f, "transform (2147483647, 2147483647)"},
        {"-3e9 units", -48 * 3e9f, "transform (-2147483648, -2147483648)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto down = At(270, 480);
        manager->OnPointerDown(down);
        auto move = At(270 + row.pixel, 480 - row.pixel);
        manager->OnPointerMove(move);
        EXPECT_EQ(events.Take(), row.event ? Strings{row.event} : Strings{});
        manager->OnPointerUp(move);
    }

    // A camera of size 0 (set at run time; scene data cannot) puts every point at infinity or
    // NaN: the drag moves nothing.
    Host::Camera::Main()->SetOrthographicSize(0);
    auto down = At(270, 480);
    manager->OnPointerDown(down);
    for (auto move : {At(400, 300), At(100, 700), At(270, 480)}) manager->OnPointerMove(move);
    EXPECT_TRUE(events.Take().empty());

    // A drag from one end of the range to the other: the change saturates too.
    manager->OnGestureConsume({kMax, kMin});
    manager->OnGestureConsume({kMin, kMax});
    EXPECT_EQ(events.Take(), (Strings{"transform (2147483647, -2147483648)",
                                      "transform (-2147483648, 2147483647)"}));
}

TEST_F(ExtremeInput, TheFingerDragsOfTheTouchComponent) {
    auto touch = scene.host.CreateObject("Touch")->AddComponent<Inputs::TouchInputManager>();
    events.Watch(*touch);
    for (const auto& e : kExtremes) {
        SCOPED_TRACE(e.what);
        const bool nan = std::isnan(e.value);
        // Sideways.
        touch->OnFingerDown({0, 0, 0});
        touch->OnFingerUpdate({e.value, 0, 0});
        EXPECT_EQ(events.Take(),
                  nan ? Strings{} : Strings{fmt::format("transform ({0}, 0)", e.units)});
        // Down: the rows dropped are the distance's size, INT_MIN rows included.
        touch->OnFingerDown({0, 0, 0});
        touch->OnFingerUpdate({0, -std::fabs(e.value), 0});
        const int rows = e.units == kMin ? kMax : std::abs(e.units);
        EXPECT_EQ(events.Take(), nan ? Strings{} : Strings{fmt::format("drop {0}", rows)});
        // Up.
        touch->OnFingerDown({0, 0, 0});
        touch->OnFingerUpdate({0, std::fabs(e.value), 0});
        const int up = e.units == kMin ? kMax : std::abs(e.units);
        EXPECT_EQ(events.Take(), nan ? Strings{} : Strings{fmt::format("shift {0}", up)});
    }
}

TEST_F(ExtremeInput, TheFingerDragsOfTheOlderTouchComponent) {
    scene.host.LoadSceneNow("OlderTouch");
    auto older = scene.host.FindFirstActive<Inputs::TouchInputManagerV1>();
    ASSERT_TRUE(older);
    events.Watch(*older);
    auto drag = [&](Host::Vector3 to) {
        older->OnFingerDown({0, 0, 0});
        scene.Step(5, 0.05);  // older than the swipe threshold
        older->OnFingerUpdate(to);
        older->OnFingerUp({});
        return events.Take();
    };
    for (const auto& e : kExtremes) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(drag({e.value, 0, 0}), std::isnan(e.value)
                                             ? Strings{}
                                             : Strings{fmt::format("transform ({0}, 0)", e.units)});
    }
    // Upward: 1.5 units a quarter turn.
    const struct {
        float y;
        const char* event;
    } turns[] = {
        {kNaN, nullptr},
        {kInf, "transform (0, 2147483647)"},
        {-kInf, "transform (0, -2147483648)"},
        {4.5e9f, "transform (0, 2147483647)"},
        {-4.5e9f, "transform (0, -2147483648)"},
        {3e9f, "transform (0, 2000000000)"},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.y);
        EXPECT_EQ(drag({0, t.y, 0}), t.event ? Strings{t.event} : Strings{});
    }
    // A NaN point in the middle of a drag leaves the consumed part where it was.
    older->OnFingerDown({0, 0, 0});
    scene.Step(5, 0.05);
    older->OnFingerUpdate({3, 0, 0});
    older->OnFingerUpdate({kNaN, kNaN, 0});
    older->OnFingerUpdate({4, 0, 0});
    EXPECT_EQ(events.Take(), (Strings{"transform (3, 0)", "transform (1, 0)"}));
}

}  // namespace
