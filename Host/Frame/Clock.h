#pragma once
// The frame clock: scaled game time, unscaled time, the fixed step and the frame count.
//
// Time is kept in whole nanoseconds so that a virtual clock advanced by exact steps compares
// exactly ("70 ms after the step" is 70,000,000 ns, not 0.069999...). The loop owns the clock and
// advances it; everything else reads it through Host::Time.

#include <cstdint>

namespace Host {

using Nanoseconds = std::int64_t;

constexpr Nanoseconds kNanosPerSecond = 1'000'000'000;
constexpr Nanoseconds kNanosPerMilli = 1'000'000;
// Default fixed step: 0.02 s of game time.
constexpr Nanoseconds kDefaultFixedStep = 20 * kNanosPerMilli;
// A frame longer than this counts as this long (a debugger pause must not replay minutes of game).
constexpr Nanoseconds kMaximumDeltaTime = kNanosPerSecond / 3;
// The fixed step catches up at most this much scaled game time in one frame: one frame runs at most
// 0.25 s / fixedDeltaTime steps (at least one). A longer lag, after a stall or under a large time
// scale, is dropped in whole steps after those.
constexpr Nanoseconds kMaximumFixedCatchUp = kNanosPerSecond / 4;

inline double ToSeconds(Nanoseconds ns) {
    return static_cast<double>(ns) / kNanosPerSecond;
}
Nanoseconds FromSeconds(double seconds);

struct FrameClock {
    Nanoseconds time = 0;               // scaled game time at the start of this frame
    Nanoseconds deltaTime = 0;          // scaled length of this frame
    Nanoseconds unscaledTime = 0;       // unscaled time at the start of this frame
    Nanoseconds unscaledDeltaTime = 0;  // unscaled length of this frame
    Nanoseconds fixedTime = 0;          // scaled game time at the start of the latest fixed step
    Nanoseconds fixedDeltaTime = kDefaultFixedStep;
    Nanoseconds realtime = 0;     // monotonic time since start-up (virtual clocks fake it)
    double timeScale = 1.0;       // >= 0; the loop reads a negative or NaN value as 0
    std::int64_t frameCount = 0;  // frames begun so far; the first frame is 1
    bool inFixedStep = false;     // true while the fixed-step phase runs
};

// Read access to the running loop's clock, in seconds. Without a loop every value is zero (and the
// time scale 1).
class Time {
public:
    // Scaled game time at the start of this frame (the fixed step's time during a fixed step).
    static double time();
    static double deltaTime();
    static double unscaledTime();
    static double unscaledDeltaTime();
    // Scaled game time at the start of the latest fixed step.
    static double fixedTime();
    static double fixedDeltaTime();
    static void SetFixedDeltaTime(double seconds);
    static double timeScale();
    // How fast game time runs against unscaled time: 1 normal, 0 stopped. A negative or NaN scale
    // is set as 0 (time never runs backwards).
    static void SetTimeScale(double scale);
    static std::int64_t frameCount();
    // Monotonic seconds since start-up; a virtual loop advances it with its frames.
    static double realtimeSinceStartup();

    static const FrameClock& Clock();
    static FrameClock& MutableClock();
};

}  // namespace Host
