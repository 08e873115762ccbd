#pragma once
// A loop on a virtual clock for tests: time moves only when the test steps a frame.

#include <functional>

#include "Host/Frame/Loop.h"

namespace Host::Testing {

class VirtualLoop : public Loop {
public:
    VirtualLoop() : Loop(ClockKind::Virtual) {}

    // Runs one frame of `seconds` (1/60 s by default).
    void Step(double seconds = 1.0 / 60.0) { Frame(seconds); }
    void StepMillis(int milliseconds) {
        Frame(static_cast<Nanoseconds>(milliseconds) * kNanosPerMilli);
    }
    // Runs `frames` frames of `seconds` each.
    void Steps(int frames, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) Frame(seconds);
    }
    // Runs frames until `done` holds or `maxFrames` have run; true when `done` held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 10000,
                   double seconds = 1.0 / 60.0) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame(seconds);
        }
        return done();
    }
};

}  // namespace Host::Testing
