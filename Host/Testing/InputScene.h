#pragma once
// A whole headless program with player input, for tests: the headless backend, a virtual loop, a
// scene host, and in the input phase the backend's pump, the input system (devices and action
// maps), the interface's event system and the touch-gesture system, in the game's order; then the
// draw pass. Device events are injected through the backend as SDL events, now or scripted
// before a chosen frame, and are handled in the input phase of that frame.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Host/Backends/Headless/HeadlessBackend.h"
#include "Host/Graphics/DrawSystem.h"
#include "Host/Input/InputSystem.h"
#include "Host/Input/TouchGestures.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Testing/VirtualLoop.h"
#include "Host/Ui/EventSystem.h"

namespace Host::Testing {

class InputScene {
public:
    using Injection = std::function<void(Backends::HeadlessBackend&)>;

    explicit InputScene(std::string scenesDir, Vector2Int screenSize = {540, 960});
    ~InputScene();
    InputScene(const InputScene&) = delete;
    InputScene& operator=(const InputScene&) = delete;

    // Runs `frames` frames of `seconds` each; before each one, the injections scripted for it.
    void Step(int frames = 1, double seconds = 1.0 / 60.0);
    // Scripts `inject` to run just before frame `frame` (1 is the first frame stepped).
    void BeforeFrame(int frame, Injection inject);
    // Frames stepped so far; during a frame, that frame's number.
    int Frame() const noexcept { return frame_; }
    // What the surface shows after the last frame.
    Image Screenshot() const { return backend.Screenshot(); }

    Backends::HeadlessBackend backend;
    VirtualLoop loop;
    SceneHost host;

private:
    Loop::HandlerId pump_;

public:
    Input::InputSystem input;
    DrawSystem draw;
    Ui::EventSystem events;
    Input::TouchGestureSystem gestures;

private:
    Loop::HandlerId present_;
    std::multimap<int, Injection> script_;
    int frame_ = 0;
};

}  // namespace Host::Testing
