/*
 * Ties the backend to the loop: its events are pumped into the host in the input phase, and the
 * finished picture is presented at the end of the frame.
 */
#include "Host/Testing/HeadlessScene.h"

namespace Host::Testing {

HeadlessScene::HeadlessScene(std::string scenesDir, Vector2Int screenSize)
    : backend(screenSize),
      host(loop, SceneHostOptions{std::move(scenesDir), screenSize}),
      pump_(loop.AddHandler(LoopPhase::Input, [this] { backend.PumpEvents(host); })),
      draw(loop, host, [this] { return &backend.Renderer(); }),
      events(loop, host) {
    present_ = loop.AddHandler(LoopPhase::EndOfFrame, [this] { backend.Present(); });
}

HeadlessScene::~HeadlessScene() {
    // Both handlers capture `this`, so they are removed while the backend and host still exist.
    loop.RemoveHandler(pump_);
    loop.RemoveHandler(present_);
}

}  // namespace Host::Testing
