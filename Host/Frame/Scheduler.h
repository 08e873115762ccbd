#pragma once
// The main-thread scheduler: the frame clock, the waiting lists of the frame-bound awaitables and
// the registry of coroutine frames that have not finished.
//
// Waiters resume only inside the loop, on the main thread: next-frame and delay waiters and
// wait-until predicates are looked at in the update phase of a frame after the one in which they
// started waiting; fixed-update waiters resume at the next fixed step. Shutdown() (called when a
// loop ends) drops every waiting list and cancels every unfinished coroutine frame; a frame that
// nobody refers to any more is destroyed then, so nothing leaks.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Host/Frame/Clock.h"

namespace Host {

namespace detail {
class PromiseBase;
}

class Scheduler {
public:
    static Scheduler& Instance();

    FrameClock& Clock() { return clock_; }
    // Monotonic time now: the virtual clock's value, or the steady clock since start-up.
    Nanoseconds Realtime() const;
    void SetVirtualRealtime(bool isVirtual) { virtualRealtime_ = isVirtual; }

    // True while the loop runs one of its phases; resumptions requested outside are posted.
    bool InLoop() const { return inLoop_; }
    void SetInLoop(bool inLoop) { inLoop_ = inLoop; }

    // Increases at every shutdown; a resumption recorded under an older epoch is dropped.
    std::uint64_t Epoch() const { return epoch_; }

    void WaitNextFrame(std::coroutine_handle<> h);
    void WaitDelay(Nanoseconds duration, std::coroutine_handle<> h);
    void WaitUntil(std::function<bool()> predicate, std::coroutine_handle<> h);
    void WaitFixedUpdate(std::coroutine_handle<> h);
    // Resumes h now when called on the main thread inside the loop, else at the next update phase
    // (safe from any thread; `epoch` is the Epoch() at which h started waiting, and a resumption of
    // an older epoch is dropped).
    void Resume(std::coroutine_handle<> h, std::uint64_t epoch);

    // The thread on which tasks resume; the loop sets it to the thread that made it.
    void SetMainThread() { mainThread_ = std::this_thread::get_id(); }
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Update phase: posted resumptions, delays, wait-untils, next-frame waiters, in that order.
    void RunUpdateContinuations();
    // One fixed step: the waiters of WaitFixedUpdate registered before this step.
    void RunFixedContinuations();

    std::size_t WaitingCount() const;
    std::size_t UnfinishedTaskCount() const;

    // Cancels and frees everything that still waits; see the class comment.
    void Shutdown();

    // Registry of unfinished coroutine frames (used by the promise type).
    void Register(detail::PromiseBase* promise);
    void Unregister(detail::PromiseBase* promise);

private:
    static void PushFront(detail::PromiseBase*& head, detail::PromiseBase* p);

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
    struct Framed {
        std::int64_t frame;
        std::coroutine_handle<> handle;
    };

    FrameClock clock_;
    bool virtualRealtime_ = false;
    bool inLoop_ = false;
    std::uint64_t epoch_ = 0;
    std::vector<std::coroutine_handle<>> posted_;
    std::mutex crossThreadMutex_;
    std::vector<std::pair<std::coroutine_handle<>, std::uint64_t>> crossThreadPosted_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::vector<Timed> delays_;
    std::vector<Conditional> waitUntils_;
    std::vector<Framed> nextFrame_;
    std::vector<std::coroutine_handle<>> fixedUpdate_;
    detail::PromiseBase* live_ = nullptr;  // intrusive list of unfinished frames
    detail::PromiseBase* abandoned_ = nullptr;  // cancelled by Shutdown, still referred to
    std::size_t liveCount_ = 0;
};

}  // namespace Host
