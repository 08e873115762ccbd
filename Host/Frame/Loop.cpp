/*
 * Drives a frame: it advances the scheduler's clock by a clamped delta, then runs the handlers
 * phase by phase and lets the scheduler resume waiting coroutines in the fixed-step and update
 * phases. Constructing a loop resets the shared clock and makes its thread the main one;
 * destroying it shuts the scheduler down.
 */
#include "Host/Frame/Loop.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "Host/Frame/Scheduler.h"
#include "Host/Log/HostLog.h"

namespace Host {
namespace {
Loop* sCurrent = nullptr;
}

Loop::Loop(ClockKind clock) : kind_(clock) {
    assert(sCurrent == nullptr && "Only one Host::Loop may exist at a time");
    sCurrent = this;
    auto& scheduler = Scheduler::Instance();
    scheduler.Clock() = FrameClock{};
    scheduler.SetVirtualRealtime(clock == ClockKind::Virtual);
    scheduler.SetMainThread();
    HostLog::SetMainThread();
}

Loop::~Loop() {
    auto& scheduler = Scheduler::Instance();
    scheduler.SetInLoop(false);
    // Shutdown comes before the clock reset, so destructors it triggers still read this loop's
    // time.
    scheduler.Shutdown();
    scheduler.SetVirtualRealtime(false);
    scheduler.Clock() = FrameClock{};
    if (sCurrent == this) sCurrent = nullptr;
}

Loop* Loop::Current() {
    return sCurrent;
}

Loop::HandlerId Loop::AddHandler(LoopPhase phase, std::function<void()> handler) {
    const auto id = nextId_++;
    handlers_[static_cast<int>(phase)].push_back({id, std::move(handler)});
    return id;
}

void Loop::RemoveHandler(HandlerId id) {
    for (auto& list : handlers_) {
        std::erase_if(list, [id](const Handler& h) { return h.id == id; });
    }
}

void Loop::RunPhase(LoopPhase phase) {
    // A handler may add or remove handlers; run the list as it stood.
    auto list = handlers_[static_cast<int>(phase)];
    for (auto& h : list) h.run();
}

void Loop::Frame(Nanoseconds unscaledDelta) {
    auto& scheduler = Scheduler::Instance();
    auto& clock = scheduler.Clock();

    // realtime takes the whole raw delta and game time the clamped one, so a long pause shows in
    // full only in realtime.
    const Nanoseconds raw = std::max<Nanoseconds>(unscaledDelta, 0);
    const Nanoseconds delta = std::min(raw, kMaximumDeltaTime);
    ++clock.frameCount;
    scheduler.BeginFrame();
    clock.realtime += raw;
    clock.unscaledDeltaTime = delta;
    clock.unscaledTime += delta;
    const double scale = clock.timeScale >= 0 ? clock.timeScale : 0;
    clock.deltaTime = static_cast<Nanoseconds>(std::llround(static_cast<double>(delta) * scale));
    clock.time += clock.deltaTime;
    const Nanoseconds step = clock.fixedDeltaTime;
    // A 20 ms step gives 250 / 20 = 12 steps; a step above 250 ms still gets one, and a step of 0
    // or less turns the fixed phase off.
    const Nanoseconds maxSteps =
        step > 0 ? std::max<Nanoseconds>(1, kMaximumFixedCatchUp / step) : 0;

    scheduler.SetInLoop(true);
    RunPhase(LoopPhase::SceneChange);
    RunPhase(LoopPhase::Input);
    for (Nanoseconds steps = 0; step > 0 && clock.fixedTime + step <= clock.time; ++steps) {
        // With no earlier lag, a 333.3 ms frame runs 12 steps of 20 ms, leaving 93.3 ms; 80 ms is
        // skipped here and 13.3 ms carries over.
        if (steps == maxSteps) {
            // The rest of the lag is dropped in whole steps, so the step grid stays.
            clock.fixedTime += (clock.time - clock.fixedTime) / step * step;
            break;
        }
        clock.fixedTime += step;
        clock.inFixedStep = true;
        RunPhase(LoopPhase::FixedStep);
        scheduler.RunFixedContinuations();
        clock.inFixedStep = false;
    }
    RunPhase(LoopPhase::Update);
    scheduler.RunUpdateContinuations();
    RunPhase(LoopPhase::Late);
    RunPhase(LoopPhase::Draw);
    RunPhase(LoopPhase::EndOfFrame);
    HostLog::DeliverQueued();
    scheduler.SetInLoop(false);
}

void Loop::FrameNow() {
    const auto now = Scheduler::Instance().Realtime();
    // The first call has no earlier reading (-1), so its frame has length 0.
    const auto delta = lastRealtime_ < 0 ? 0 : now - lastRealtime_;
    lastRealtime_ = now;
    Frame(delta);
}

}  // namespace Host
