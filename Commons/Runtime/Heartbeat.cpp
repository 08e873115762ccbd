/*
 * Repeats an action and a pause in one coroutine. Run builds the shared object and calls Start,
 * which launches StartHeartbeat through the owner scope; the loop then goes on until it finds the
 * flag cleared by Stop.
 */
#include "Commons/Runtime/Heartbeat.h"

#include <algorithm>
#include <cstdint>

#include "Host/Core/Errors.h"
#include "Host/Frame/Awaitables.h"
#include "Host/Frame/Scheduler.h"
#include "Host/Log/HostLog.h"

namespace Brenn::Commons {

Heartbeat::Heartbeat(Action action, Interval interval)
    : _action(std::move(action)), _interval(std::move(interval)) {
    if (!_action) throw Host::ArgumentNullError("action");
    if (!_interval) throw Host::ArgumentNullError("interval");
}

std::shared_ptr<Heartbeat> Heartbeat::Run(Action action, Interval interval) {
    auto heartbeat = std::make_shared<Heartbeat>(std::move(action), std::move(interval));
    heartbeat->Start();
    return heartbeat;
}

std::shared_ptr<Heartbeat> Heartbeat::Run(Action action, int minDelayMills) {
    return Run(std::move(action), [minDelayMills](int elapsedMills) {
        // The action's time counts towards the minimum: with 100, an action of 30 ms leaves a
        // delay of 70, and one of 130 leaves 0 instead of a negative delay.
        return Host::Delay(std::max(minDelayMills - elapsedMills, 0));
    });
}

void Heartbeat::Start() {
    if (_owner.HasEnded()) return;
    _owner.Run([this] { StartHeartbeat().Forget(); });
}

Host::Task<> Heartbeat::StartHeartbeat() {
    // Held in the coroutine frame, this reference keeps the members valid across awaits even if
    // the caller drops its own.
    auto keepAlive = weak_from_this().lock();
    auto& scheduler = Host::Scheduler::Instance();
    [[maybe_unused]] int beatsWithoutYield = 0;
    _isRunning = true;
    while (_isRunning) {
        const Host::Nanoseconds start = scheduler.Realtime();
        auto action = _action();
        // Sampled before the await, because afterwards the task has completed either way.
        [[maybe_unused]] const bool actionAtOnce = action.IsCompleted();
        co_await action;
        const auto elapsed = (scheduler.Realtime() - start) / Host::kNanosPerMilli;
        auto interval = _interval(static_cast<std::int32_t>(elapsed));
#ifndef NDEBUG
        if (actionAtOnce && interval.IsCompleted()) {
            // Testing for equality logs once per unbroken streak, not on every later beat.
            if (++beatsWithoutYield == kMaxBeatsWithoutYield) {
                Host::HostLog::Assert(
                    "Heartbeat: 10000 beats in a row completed without yielding to the frame loop; "
                    "the action or the interval must wait (NextFrame, Delay or WaitUntil)");
            }
        } else {
            beatsWithoutYield = 0;
        }
#endif
        co_await interval;
    }
}

}  // namespace Brenn::Commons
