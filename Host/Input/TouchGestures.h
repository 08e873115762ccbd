#pragma once
// The touch-gesture package: Host::Input::TouchGestures ("Host.TouchGestures" in scene files)
// follows one finger and raises event lists bound in the scene data, with world positions through
// the main camera (screen point at depth 0):
//
//   onFingerDown(Vector3)    the finger went down
//   onFingerUpdate(Vector3)  it moved (once per move the device reported)
//   onFingerUp(Vector3)      it lifted
//   onTap()                  it lifted within tapMaxMs of going down, never farther than
//                            tapMaxDistance world units from where it went down
//   onSwipe(Vector3)         it lifted within swipeThresholdMs, farther than tapMaxDistance away
//                            (the argument is the world offset from down to up)
//   onFlickDown()            it lifted moving down faster than flickSpeed world units per second
//                            (speed over the last kFlickWindowSeconds), mostly downward
//
// Events of one lift go in the order up, tap, swipe, flick. The first finger down is the one
// followed until it lifts; others are ignored meanwhile. The mouse's left button counts as a
// finger when mouseAsFinger is on (desktop play). Without a main camera finger events are
// dropped. Ages are game time (Host::Time::time), read at the input phase of the frame in which
// the device event arrived.
//
// Gestures are recognised by the TouchGestureSystem's handler of the input phase, made after the
// interface's event system (the loop's order: devices, input actions, pointer events, gestures).
// Main thread only.

#include <array>
#include <cstdint>

#include "Host/Frame/Loop.h"
#include "Host/Input/InputDevice.h"
#include "Host/Math/Math.h"
#include "Host/Scene/Component.h"
#include "Host/Scene/EventList.h"

namespace Host::Input {

class TouchGestures : public Component {
public:
    static constexpr int kDefaultSwipeThresholdMs = 200;
    static constexpr double kFlickWindowSeconds = 0.1;

    // Scene fields.
    int swipeThresholdMs = kDefaultSwipeThresholdMs;  // milliseconds
    int tapMaxMs = 300;                               // milliseconds
    float tapMaxDistance = 0.5f;                      // world units
    float flickSpeed = 20;                            // world units per second, downward
    bool mouseAsFinger = true;
    EventList<Vector3> onFingerDown;
    EventList<Vector3> onFingerUpdate;
    EventList<Vector3> onFingerUp;
    EventList<> onTap;
    EventList<Vector3> onSwipe;
    EventList<> onFlickDown;

    // The swipe threshold of the first active gesture component, or the default.
    static int SwipeThresholdMs();

    void OnActivate() override;
    void OnDeactivate() override;

    // Feeds one finger change (the TouchGestureSystem calls it).
    void Handle(const FingerEvent& event, double time);

private:
    struct Sample {
        double time = 0;
        Vector3 position;
    };
    void Lift(Vector3 world, double time);

    bool tracking_ = false;
    bool trackingMouse_ = false;
    std::int64_t finger_ = 0;
    double downTime_ = 0;
    Vector3 downPosition_;
    float farthest_ = 0;  // world distance from the down point, the most so far
    std::array<Sample, 8> samples_{};
    std::size_t sampleCount_ = 0;  // samples written, the latest at (count - 1) % size
};

// Hands the frame's finger events (Host/Input/InputSystem.h) to the active gesture components.
class TouchGestureSystem {
public:
    explicit TouchGestureSystem(Loop& loop);
    ~TouchGestureSystem();
    TouchGestureSystem(const TouchGestureSystem&) = delete;
    TouchGestureSystem& operator=(const TouchGestureSystem&) = delete;

    void Dispatch();

private:
    Loop& loop_;
    Loop::HandlerId handler_;
};

// Registers Host.TouchGestures.
void RegisterInputTypes();

}  // namespace Host::Input
