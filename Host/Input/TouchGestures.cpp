/*
 * Turns the frame's finger events into gesture callbacks. The input phase handler passes each
 * event, in order, to the components that entered the active list on activation. Each component
 * follows one finger from down to up, keeping its farthest distance and a ring of recent samples,
 * and judges tap, swipe and flick when it lifts. Positions are converted to world space first, so
 * the distance and speed limits are in world units, whatever the screen resolution.
 */
#include "Host/Input/TouchGestures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Host/Core/ProcessLocal.h"
#include "Host/Frame/Clock.h"
#include "Host/Graphics/Camera.h"
#include "Host/Input/InputSystem.h"
#include "Host/Scene/ComponentRegistry.h"

namespace Host::Input {

namespace {

std::vector<TouchGestures*>& Active() {
    static ProcessLocal<std::vector<TouchGestures*>> active;
    return active.Get();
}

float Distance(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

// The front of the list is the component that has been active the longest.
int TouchGestures::SwipeThresholdMs() {
    const auto& active = Active();
    return active.empty() ? kDefaultSwipeThresholdMs : active.front()->swipeThresholdMs;
}

void TouchGestures::OnActivate() {
    auto& active = Active();
    // A component stands in the list once at most; a second entry would hand it each event twice.
    if (std::find(active.begin(), active.end(), this) == active.end()) active.push_back(this);
}

void TouchGestures::OnDeactivate() {
    auto& active = Active();
    active.erase(std::remove(active.begin(), active.end(), this), active.end());
    // Forgets a finger still held: after reactivation its moves and its lift are ignored until a
    // new down arrives.
    tracking_ = false;
}

void TouchGestures::Handle(const FingerEvent& event, double time) {
    if (event.fromMouse && !mouseAsFinger) return;
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const Vector3 world = camera->ScreenToWorldPoint({event.position.x, event.position.y, 0});
    // Source and number together identify the finger, so a mouse event cannot continue a touch
    // that has the same number.
    const bool mine = tracking_ && trackingMouse_ == event.fromMouse && finger_ == event.finger;
    switch (event.kind) {
        case FingerEvent::Kind::Down:
            if (tracking_) return;
            tracking_ = true;
            trackingMouse_ = event.fromMouse;
            finger_ = event.finger;
            downTime_ = time;
            downPosition_ = world;
            farthest_ = 0;
            sampleCount_ = 0;
            // The index wraps over the 8 slots: the ninth sample lands in slot 0 again, while the
            // count keeps growing until the next down.
            samples_[sampleCount_++ % samples_.size()] = {time, world};
            onFingerDown.Invoke(world);
            return;
        case FingerEvent::Kind::Move:
            if (!mine) return;
            farthest_ = std::max(farthest_, Distance(world, downPosition_));
            samples_[sampleCount_++ % samples_.size()] = {time, world};
            onFingerUpdate.Invoke(world);
            return;
        case FingerEvent::Kind::Up:
            if (!mine) return;
            Lift(world, time);
            return;
    }
}

void TouchGestures::Lift(Vector3 world, double time) {
    // Tracking ends before the callbacks run, so they find the component ready for another finger.
    tracking_ = false;
    farthest_ = std::max(farthest_, Distance(world, downPosition_));
    const double age = time - downTime_;
    // The speed over the last flick window: from the newest sample at least that old, or from
    // the oldest one kept.
    const std::size_t kept = std::min(sampleCount_, samples_.size());
    // Starts with the oldest sample kept. After 10 samples, 8 are kept and the oldest is in slot
    // (10 - 8) % 8 = 2.
    Sample from = samples_[(sampleCount_ - kept) % samples_.size()];
    for (std::size_t i = 0; i < kept; ++i) {
        // Walks from the newest sample back. For a lift at 1.00 s with samples at 0.80, 0.88 and
        // 0.95, it stops at 0.88, the first that is at least 0.1 s old.
        const Sample& s = samples_[(sampleCount_ - 1 - i) % samples_.size()];
        if (time - s.time >= kFlickWindowSeconds) {
            from = s;
            break;
        }
    }
    const float dt = static_cast<float>(time - from.time);
    const Vector3 moved = world - from.position;

    onFingerUp.Invoke(world);
    // The distance test makes tap and swipe exclude each other, and a finger that strayed and came
    // back is no tap. By default a lift after 250 ms that went 2 units away is neither.
    if (age * 1000.0 <= tapMaxMs && farthest_ <= tapMaxDistance) onTap.Invoke();
    if (age * 1000.0 <= swipeThresholdMs && farthest_ > tapMaxDistance)
        onSwipe.Invoke(world - downPosition_);
    // Downward is negative y. Moving (1, -3) in 0.1 s gives 30 units per second, above the default
    // 20, and 3 exceeds 1, so it is a flick. Down and up within one frame share one time, which
    // leaves dt at 0 and raises no flick.
    if (dt > 0 && -moved.y / dt > flickSpeed && std::fabs(moved.y) > std::fabs(moved.x))
        onFlickDown.Invoke();
}

TouchGestureSystem::TouchGestureSystem(Loop& loop)
    : loop_(loop), handler_(loop.AddHandler(LoopPhase::Input, [this] { Dispatch(); })) {}

TouchGestureSystem::~TouchGestureSystem() {
    // The handler captures this object, so it must not stay in the loop after it.
    loop_.RemoveHandler(handler_);
}

void TouchGestureSystem::Dispatch() {
    InputSystem* input = InputSystem::Current();
    if (!input || input->FingerEvents().empty() || Active().empty()) return;
    const double now = Time::time();
    // A handler may deactivate a gesture component (or activate one): go over a copy and skip the
    // ones that left.
    const std::vector<TouchGestures*> components = Active();
    for (const FingerEvent& e : input->FingerEvents()) {
        for (TouchGestures* g : components) {
            const auto& active = Active();
            // The pointer is looked up in the live list before it is used, so a component that
            // left is never dereferenced.
            if (std::find(active.begin(), active.end(), g) != active.end()) g->Handle(e, now);
        }
    }
}

void RegisterInputTypes() {
    // Scene data finds the component and its fields by these strings, so they must stay the same
    // when a member is renamed.
    ComponentRegistry::Instance()
        .Register<TouchGestures>("Host.TouchGestures")
        .Field("swipeThresholdMs", &TouchGestures::swipeThresholdMs)
        .Field("tapMaxMs", &TouchGestures::tapMaxMs)
        .Field("tapMaxDistance", &TouchGestures::tapMaxDistance)
        .Field("flickSpeed", &TouchGestures::flickSpeed)
        .Field("mouseAsFinger", &TouchGestures::mouseAsFinger)
        .Field("onFingerDown", &TouchGestures::onFingerDown)
        .Field("onFingerUpdate", &TouchGestures::onFingerUpdate)
        .Field("onFingerUp", &TouchGestures::onFingerUp)
        .Field("onTap", &TouchGestures::onTap)
        .Field("onSwipe", &TouchGestures::onSwipe)
        .Field("onFlickDown", &TouchGestures::onFlickDown);
}

}  // namespace Host::Input
