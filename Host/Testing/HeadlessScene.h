#pragma once
// A whole headless program for tests that look at what is drawn or played: the headless backend
// (an in-memory surface, recorded sound), a virtual loop, a scene host, the draw pass and the
// interface's event system, wired as the game wires its window. Frames move only when the test
// steps them.

#include <string>

#include "Host/Backends/Headless/HeadlessBackend.h"
#include "Host/Graphics/DrawSystem.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Testing/VirtualLoop.h"
#include "Host/Ui/EventSystem.h"

namespace Host::Testing {

// The platform's codecs (pictures: SDL2_image; text: SDL2_ttf) installed while it lives, for tests
// with a loop of their own: a headless backend of one pixel.
class PlatformCodecs {
public:
    PlatformCodecs() : backend_({1, 1}) {}

private:
    Backends::HeadlessBackend backend_;
};

class HeadlessScene {
public:
    explicit HeadlessScene(std::string scenesDir, Vector2Int screenSize = {540, 960});
    ~HeadlessScene();
    HeadlessScene(const HeadlessScene&) = delete;
    HeadlessScene& operator=(const HeadlessScene&) = delete;

    // Runs `frames` frames of `seconds` each.
    void Step(int frames = 1, double seconds = 1.0 / 60.0) { loop.Steps(frames, seconds); }
    // What the surface shows after the last frame.
    Image Screenshot() const { return backend.Screenshot(); }
    // A new surface size, reported to the host at the next frame's input phase.
    void Resize(Vector2Int size) { backend.Resize(size); }

    // In this order: the backend installs the codecs that scene loads use; the backend's pump
    // runs in the input phase before the event system dispatches what it queued.
    Backends::HeadlessBackend backend;
    VirtualLoop loop;
    SceneHost host;

private:
    Loop::HandlerId pump_;

public:
    DrawSystem draw;
    Ui::EventSystem events;

private:
    Loop::HandlerId present_;
};

}  // namespace Host::Testing
