#pragma once
// The frame loop. One frame runs these phases in order:
//   SceneChange  pending scene change
//   Input        devices, input actions, pointer events, gestures
//   FixedStep    zero or more fixed steps, catching up at most kMaximumFixedCatchUp of scaled
//                time: each runs the phase's handlers (2D bodies move), then the fixed-step
//                continuations, which so see the step's moves done
//   Update       the phase's handlers (scene start, per-frame callbacks), then task continuations:
//                work posted from other threads, delays, wait-untils, next-frame waiters
//   Late         camera rig stages
//   Draw         drawing
//   EndOfFrame   end of frame; log entries from other threads are delivered here
// Subsystems plug into a phase with AddHandler; handlers of a phase run in the order added. A
// completion source completed on the main thread resumes its awaiters in the phase in which it
// completes.
//
// The loop owns the frame clock while it lives (there is one loop at a time). When it is
// destroyed, every task of the root still waiting is cancelled and its frame freed
// (Scheduler::Shutdown); tasks of component scopes end with their components before that.

#include <cstdint>
#include <functional>
#include <vector>

#include "Host/Frame/Clock.h"

namespace Host {

enum class LoopPhase { SceneChange, Input, FixedStep, Update, Late, Draw, EndOfFrame };
constexpr int kLoopPhaseCount = 7;

enum class ClockKind {
    Real,     // monotonic wall time
    Virtual,  // advanced only by the deltas handed to Frame
};

class Loop {
public:
    explicit Loop(ClockKind clock = ClockKind::Real);
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    // The loop that currently runs, or null.
    static Loop* Current();

    using HandlerId = std::uint64_t;
    HandlerId AddHandler(LoopPhase phase, std::function<void()> handler);
    void RemoveHandler(HandlerId id);

    // Runs one frame that lasted `unscaledDelta` (clamped to kMaximumDeltaTime; the fixed steps
    // catch up at most kMaximumFixedCatchUp of it).
    void Frame(Nanoseconds unscaledDelta);
    void Frame(double unscaledDeltaSeconds) { Frame(FromSeconds(unscaledDeltaSeconds)); }

    // For a real clock: runs one frame whose delta is the wall time since the previous one.
    void FrameNow();

    // Set by the application quit request; the program's main loop stops when it is true.
    bool QuitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    ClockKind Kind() const { return kind_; }

private:
    struct Handler {
        HandlerId id;
        std::function<void()> run;
    };
    void RunPhase(LoopPhase phase);

    ClockKind kind_;
    std::vector<Handler> handlers_[kLoopPhaseCount];
    HandlerId nextId_ = 1;
    Nanoseconds lastRealtime_ = -1;
    bool quitRequested_ = false;
};

}  // namespace Host
