#pragma once
// The main-thread scheduler: the frame clock, the waiting lists of the frame-bound awaitables and
// the queue of work posted from other threads.
//
// Waiters resume only inside the loop, on the main thread: posted work and resumptions first,
// then delays, wait-until predicates and next-frame waiters, in the update phase of a frame after
// the one in which they started waiting; fixed-update waiters resume at the next fixed step, after
// that step's phase handlers. Shutdown() (called when a loop ends) drops every waiting list and
// destroys the frames of the root's unfinished tasks unresumed; a frame that nobody refers to any
// more is freed then, so nothing leaks.
//
// Main thread only, except Post.

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Host/Frame/Clock.h"
#include "Host/Frame/TaskScope.h"

namespace Host {

class Scheduler {
public:
    static Scheduler& Instance() {
        static Scheduler scheduler;
        return scheduler;
    }

    FrameClock& Clock() { return clock_; }
    // Monotonic time now: the virtual clock's value, or the steady clock since start-up.
    Nanoseconds Realtime() const;
    void SetVirtualRealtime(bool isVirtual) { virtualRealtime_ = isVirtual; }

    // True while the loop runs one of its phases; resumptions requested outside are posted.
    bool InLoop() const { return inLoop_; }
    void SetInLoop(bool inLoop) { inLoop_ = inLoop; }

    // Increases at every shutdown; a resumption recorded under an older epoch is dropped.
    std::uint64_t Epoch() const { return epoch_; }

    void WaitNextFrame(std::coroutine_handle<> h) {
        if (nextFrameSince_ != clock_.frameCount) AgeNextFrame();
        nextFrame_.push_back(h);
    }
    void WaitDelay(Nanoseconds duration, std::coroutine_handle<> h);
    void WaitUntil(std::function<bool()> predicate, std::coroutine_handle<> h);
    void WaitFixedUpdate(std::coroutine_handle<> h);
    // Resumes h now when called inside the loop, else at the next update phase; `epoch` is the
    // Epoch() at which h started waiting, and a resumption of an older epoch is dropped.
    void Resume(std::coroutine_handle<> h, std::uint64_t epoch);
    // Drops every wait and resumption of h (its task is being cancelled).
    void Forget(std::coroutine_handle<> h) noexcept;

    // Runs `work` on the main thread at the start of the next update phase. Safe from any thread.
    void Post(std::function<void()> work);

    // The thread on which tasks resume; the loop sets it to the thread that made it.
    void SetMainThread() { mainThread_.store(std::this_thread::get_id(), std::memory_order_relaxed); }
    bool OnMainThread() const {
        return std::this_thread::get_id() == mainThread_.load(std::memory_order_relaxed);
    }

    // Update phase: posted work and resumptions, delays, wait-untils, next-frame waiters, in that
    // order.
    void RunUpdateContinuations();
    // One fixed step: the waiters of WaitForFixedUpdate registered before this step.
    void RunFixedContinuations();

    std::size_t WaitingCount() const;
    std::size_t UnfinishedTaskCount() const;

    // Cancels and frees everything that still waits; see the class comment.
    void Shutdown();

private:
    // Moves the waiters of nextFrame_ to those of earlier frames, for the frame now.
    void AgeNextFrame();
    void RunNextFrame(std::uint64_t epoch);

    struct Timed {
        std::int64_t frame;
        Nanoseconds due;
        std::coroutine_handle<> handle;
    };
    struct Conditional {
        std::int64_t frame;
        std::function<bool()> predicate;
        std::coroutine_handle<> handle;
    };

    FrameClock clock_;
    bool virtualRealtime_ = false;
    bool inLoop_ = false;
    std::uint64_t epoch_ = 0;
    // Waiting lists. A cancelled waiter's handle is cleared in place (the lists may be running)
    // and the entry removed when its list next runs.
    std::vector<std::coroutine_handle<>> posted_;
    std::vector<Timed> delays_;
    std::vector<Conditional> waitUntils_;
    // Next-frame waiters: those that began waiting in frame nextFrameSince_, those of earlier
    // frames (ready at the next update), and those that the update phase is resuming now.
    std::vector<std::coroutine_handle<>> nextFrame_;
    std::int64_t nextFrameSince_ = 0;
    std::vector<std::coroutine_handle<>> nextFrameEarlier_;
    std::vector<std::coroutine_handle<>> nextFrameRunning_;
    std::vector<std::coroutine_handle<>> fixedUpdate_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> crossThreadWork_;
    std::vector<std::function<void()>> runningWork_;
    std::atomic<std::thread::id> mainThread_{std::this_thread::get_id()};
    TaskScope abandoned_;  // frames cancelled by Shutdown that are still referred to
};

}  // namespace Host
