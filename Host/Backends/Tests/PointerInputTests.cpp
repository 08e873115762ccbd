// Mouse and touch events injected into the headless backend take the window's path to the
// interface: a press and release on a button click it in the frame they arrive.

#include <gtest/gtest.h>

#include "Host/Testing/HeadlessScene.h"
#include "Host/Ui/Canvas.h"
#include "Host/Ui/Selectable.h"

namespace {

using Host::Ui::PointerButton;
using Kind = Host::Ui::PointerInput::Kind;

class PointerInputTest : public ::testing::Test {
protected:
    PointerInputTest() {
        auto canvas = program.host.CreateObject("Canvas");
        canvas->AddComponent<Host::Ui::Canvas>();
        auto object = program.host.CreateObject("Button");
        object->SetParent(canvas);
        // 100 x 100 pixels at the top left: x and y 0..100.
        auto rect = object->AddComponent<Host::Ui::RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 1};
        rect->pivot = {0, 1};
        object->AddComponent<Host::Ui::Image>();
        button = object->AddComponent<Host::Ui::Button>();
        button->AddListener([this] { ++clicks; });
    }

    Host::Testing::HeadlessScene program{HOST_TEST_SCENES_DIR, {200, 300}};
    Host::Ref<Host::Ui::Button> button;
    int clicks = 0;
};

TEST_F(PointerInputTest, AMouseClickReachesTheButtonInTheFrameItArrives) {
    program.backend.InjectMouseMotion({50, 50});
    program.backend.InjectMouseButton(PointerButton::Left, true, {50, 50});
    program.backend.InjectMouseButton(PointerButton::Left, false, {52, 48});
    program.Step();
    EXPECT_EQ(clicks, 1);
    // Outside the button: nothing.
    program.backend.InjectMouseButton(PointerButton::Left, true, {150, 50});
    program.backend.InjectMouseButton(PointerButton::Left, false, {150, 50});
    program.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerInputTest, FingersArePointersOfTheirOwn) {
    // Two fingers: one taps the button while the other rests outside it and lifts later.
    program.backend.InjectTouch(Kind::Down, 7001, {150, 250});
    program.backend.InjectTouch(Kind::Down, 7002, {40, 60});
    program.backend.InjectTouch(Kind::Up, 7002, {40, 60});
    program.Step();
    EXPECT_EQ(clicks, 1);
    program.backend.InjectTouch(Kind::Move, 7001, {40, 60});
    program.backend.InjectTouch(Kind::Up, 7001, {40, 60});
    program.Step();
    EXPECT_EQ(clicks, 1) << "a press that began off the button is no click";
    // A finger that never went down is ignored.
    program.backend.InjectTouch(Kind::Up, 9, {40, 60});
    program.Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
