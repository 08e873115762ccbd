/*
 * Runs a headless scene whose input is scripted by frame number: BeforeFrame stores an injection,
 * and Step hands it to the backend just before that frame, whose input phase then pumps it into
 * the host.
 */
#include "Host/Testing/InputScene.h"

namespace Host::Testing {

InputScene::InputScene(std::string scenesDir, Vector2Int screenSize)
    : backend(screenSize),
      host(loop, SceneHostOptions{std::move(scenesDir), screenSize}),
      pump_(loop.AddHandler(LoopPhase::Input, [this] { backend.PumpEvents(host); })),
      input(loop),
      draw(loop, host, [this] { return &backend.Renderer(); }),
      events(loop, host),
      gestures(loop) {
    present_ = loop.AddHandler(LoopPhase::EndOfFrame, [this] { backend.Present(); });
}

InputScene::~InputScene() {
    // The handlers capture `this` and must go before the members do.
    loop.RemoveHandler(pump_);
    loop.RemoveHandler(present_);
}

void InputScene::BeforeFrame(int frame, Injection inject) {
    script_.emplace(frame, std::move(inject));
}

void InputScene::Step(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) {
        const int next = frame_ + 1;
        auto [begin, end] = script_.equal_range(next);
        for (auto it = begin; it != end; ++it) it->second(backend);
        // Erased before the frame runs, so an injection is used once. One stored for a frame
        // already past is never reached, because the lookup asks for the next number alone.
        script_.erase(begin, end);
        frame_ = next;
        loop.Frame(seconds);
    }
}

}  // namespace Host::Testing
