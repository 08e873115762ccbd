// The on-screen log over a still scene: a frame without a new line is not drawn again, a line
// that arrives is.

#include <gtest/gtest.h>

#include "Commons/Runtime/LogGui.h"
#include "Host/Graphics/Camera.h"
#include "Host/Log/HostLog.h"
#include "Host/Testing/HeadlessScene.h"

namespace {

TEST(OnScreenLogFrameTest, ANewLineIsDrawnAndAnUnchangedLogIsNot) {
    Brenn::Commons::RegisterLogGuiType();
    Host::Testing::HeadlessScene program(BLOCKFALL_SHOWCASE_SCENES_DIR, {360, 640});
    program.host.CreateObject("Camera")->AddComponent<Host::Camera>();
    program.host.CreateObject("Log")->AddComponent<Brenn::Commons::LogGui>();
    program.Step(3);
    program.Step();
    EXPECT_FALSE(program.draw.LastFrameDrawn()) << "nothing changed";
    const Host::Image before = program.Screenshot();

    Host::HostLog::Info("a new line");
    program.Step();
    EXPECT_TRUE(program.draw.LastFrameDrawn());
    EXPECT_FALSE(program.Screenshot().pixels == before.pixels) << "the line shows";
    program.Step();
    EXPECT_FALSE(program.draw.LastFrameDrawn());
}

}  // namespace
