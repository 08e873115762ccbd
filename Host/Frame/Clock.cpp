/*
 * Serves the scheduler's single FrameClock to callers in seconds and turns seconds handed in back
 * into whole nanoseconds. Nothing is cached here, so a change made by a setter shows in the next
 * read.
 */
#include "Host/Frame/Clock.h"

#include <cmath>

#include "Host/Frame/Scheduler.h"

namespace Host {

Nanoseconds FromSeconds(double seconds) {
    // Rounding to the nearest nanosecond keeps a product that lands just below a whole number from
    // losing one, as truncation would.
    return static_cast<Nanoseconds>(std::llround(seconds * static_cast<double>(kNanosPerSecond)));
}

const FrameClock& Time::Clock() {
    return Scheduler::Instance().Clock();
}
FrameClock& Time::MutableClock() {
    return Scheduler::Instance().Clock();
}

double Time::time() {
    const auto& c = Clock();
    return ToSeconds(c.inFixedStep ? c.fixedTime : c.time);
}
double Time::deltaTime() {
    const auto& c = Clock();
    return ToSeconds(c.inFixedStep ? c.fixedDeltaTime : c.deltaTime);
}
double Time::unscaledTime() {
    return ToSeconds(Clock().unscaledTime);
}
double Time::unscaledDeltaTime() {
    return ToSeconds(Clock().unscaledDeltaTime);
}
double Time::fixedTime() {
    return ToSeconds(Clock().fixedTime);
}
double Time::fixedDeltaTime() {
    return ToSeconds(Clock().fixedDeltaTime);
}
void Time::SetFixedDeltaTime(double seconds) {
    MutableClock().fixedDeltaTime = FromSeconds(seconds);
}
double Time::timeScale() {
    return Clock().timeScale;
}
void Time::SetTimeScale(double scale) {
    // NaN fails the comparison too, so it becomes 0.
    MutableClock().timeScale = scale >= 0 ? scale : 0;
}
std::int64_t Time::frameCount() {
    return Clock().frameCount;
}
double Time::realtimeSinceStartup() {
    return ToSeconds(Clock().realtime);
}

}  // namespace Host
