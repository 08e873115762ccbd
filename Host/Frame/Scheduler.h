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
// Main thread only, except Post and OnMainThread.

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

namespace detail {

// One byte per thread: its address tells the threads apart (like std::thread::id, it may be
// reused by a thread started after this one ended).
inline constinit thread_local char threadTag = 0;
inline const void* ThisThreadTag() noexcept {
    return &threadTag;
}

// A growable array of coroutine handles whose append is a store and a bounds check inline (the
// growth is out of line), for the next-frame lists that every waiter touches.
class HandleList {
public:
    constexpr HandleList() noexcept = default;
    ~HandleList();
    HandleList(const HandleList&) = delete;
    HandleList& operator=(const HandleList&) = delete;

    void PushBack(std::coroutine_handle<> h) {
        if (end_ == capacity_) [[unlikely]]
            return GrowAndPushBack(h);
        *end_++ = h;
    }
    // Appends every handle of `other`.
    void Append(const HandleList& other);
    void Swap(HandleList& other) noexcept {
        std::swap(begin_, other.begin_);
        std::swap(end_, other.end_);
        std::swap(capacity_, other.capacity_);
    }
    void Clear() noexcept { end_ = begin_; }
    bool Empty() const noexcept { return end_ == begin_; }
    std::size_t Size() const noexcept { return static_cast<std::size_t>(end_ - begin_); }
    std::coroutine_handle<>* begin() noexcept { return begin_; }
    std::coroutine_handle<>* end() noexcept { return end_; }
    const std::coroutine_handle<>* begin() const noexcept { return begin_; }
    const std::coroutine_handle<>* end() const noexcept { return end_; }

private:
    void Reserve(std::size_t capacity);
    void GrowAndPushBack(std::coroutine_handle<> h);
    std::coroutine_handle<>* begin_ = nullptr;
    std::coroutine_handle<>* end_ = nullptr;
    std::coroutine_handle<>* capacity_ = nullptr;
};

}  // namespace detail

class Scheduler {
public:
    // The scheduler of the program: constant-initialised, so that the waits reach it without an
    // initialisation check.
    static Scheduler& Instance() noexcept;

    FrameClock& Clock() { return clock_; }
    // Monotonic time now: the virtual clock's value, or the steady clock since start-up.
    Nanoseconds Realtime() const;
    void SetVirtualRealtime(bool isVirtual) { virtualRealtime_ = isVirtual; }

    // True while the loop runs one of its phases; resumptions requested outside are posted.
    bool InLoop() const { return inLoop_; }
    void SetInLoop(bool inLoop) { inLoop_ = inLoop; }

    // Increases at every shutdown; a resumption recorded under an older epoch is dropped.
    std::uint64_t Epoch() const { return epoch_; }

    void WaitNextFrame(std::coroutine_handle<> h) { nextFrame_.PushBack(h); }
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

    // The thread on which tasks resume. The loop sets it to the thread that makes the loop;
    // before any loop, the first thread that records it or asks (ClaimMainThread, OnMainThread)
    // becomes the main thread. Safe from any thread.
    void SetMainThread() noexcept {
        mainThread_.store(detail::ThisThreadTag(), std::memory_order_relaxed);
    }
    // Makes the calling thread the main thread unless one is recorded already.
    void ClaimMainThread() noexcept;
    bool OnMainThread() noexcept {
        const void* main = mainThread_.load(std::memory_order_relaxed);
        if (!main) [[unlikely]] {
            ClaimMainThread();
            main = mainThread_.load(std::memory_order_relaxed);
        }
        return main == detail::ThisThreadTag();
    }

    // Start of a frame (the loop calls it once the frame count has moved on): the next-frame
    // waiters so far become ready for this frame's update phase.
    void BeginFrame() { AgeNextFrame(); }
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
    // Moves the waiters of nextFrame_ to those of earlier frames.
    void AgeNextFrame();
    void RunNextFrame();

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
    // and the entry removed when its list next runs; in the next-frame lists it becomes the no-op
    // coroutine, so that their walk needs no test.
    std::vector<std::coroutine_handle<>> posted_;
    std::vector<Timed> delays_;
    std::vector<Conditional> waitUntils_;
    // Next-frame waiters: those that began waiting in this frame (or, outside the loop, since the
    // last frame began), those of earlier frames (ready at this frame's update), and those that
    // the update phase is resuming now.
    detail::HandleList nextFrame_;
    detail::HandleList nextFrameEarlier_;
    detail::HandleList nextFrameRunning_;
    bool walkingNextFrame_ = false;  // RunNextFrame walks nextFrameRunning_
    std::vector<std::coroutine_handle<>> fixedUpdate_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> crossThreadWork_;
    std::vector<std::function<void()>> runningWork_;
    std::atomic<const void*> mainThread_{nullptr};  // a thread tag; null until recorded
    TaskScope abandoned_;  // frames cancelled by Shutdown that are still referred to
};

namespace detail {
inline constinit Scheduler scheduler;
}  // namespace detail

inline Scheduler& Scheduler::Instance() noexcept {
    return detail::scheduler;
}

}  // namespace Host
