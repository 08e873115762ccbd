#pragma once
// A loop of an asynchronous action followed by an asynchronous interval, until stopped.
//
// Each beat awaits the action, measures how long it took on the monotonic clock (whole
// milliseconds), and awaits the interval told that duration. Stop takes effect at the top of the
// next beat: an await in progress is never interrupted. Whatever completes at once runs inside
// the caller of Run or Start. Each beat must yield to the frame loop at least once, in the action
// or in the interval; debug builds write an assertion entry to the host log when 10,000 beats in
// a row did not.
//
// Make heartbeats with Run (or std::make_shared): a running loop keeps its heartbeat alive.
//
// A heartbeat made inside a component's host event (or one of its tasks) belongs to that
// component: its loop is one of the component's tasks whoever calls Start, it ends cancelled at
// the await in progress when the component is destroyed, and Start does nothing after that.

#include <functional>
#include <memory>

#include "Host/Frame/Task.h"

namespace Brenn::Commons {

class Heartbeat : public std::enable_shared_from_this<Heartbeat> {
public:
    using Action = std::function<Host::Task<>()>;
    // Told the whole milliseconds the beat's action took; the next beat starts when it completes.
    using Interval = std::function<Host::Task<>(int elapsedMills)>;

    // Beats in a row without a suspension after which debug builds report a hang.
    static constexpr int kMaxBeatsWithoutYield = 10000;

    Heartbeat(Action action, Interval interval);

    // Makes a heartbeat and starts its loop.
    static std::shared_ptr<Heartbeat> Run(Action action, Interval interval);
    // Beats start at least `minDelayMills` of scaled game time apart; the pause after a beat
    // lasts at least until the next frame update.
    static std::shared_ptr<Heartbeat> Run(Action action, int minDelayMills);

    // Starts the loop again (for a heartbeat whose loop has ended).
    void Start();
    // The loop ends at the top of its next beat.
    void Stop() { _isRunning = false; }
    bool IsRunning() const { return _isRunning; }

    // The loop itself.
    Host::Task<> StartHeartbeat();

private:
    Action _action;
    Interval _interval;
    Host::OwnerScope _owner;
    bool _isRunning = false;
};

}  // namespace Brenn::Commons
