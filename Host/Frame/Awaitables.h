#pragma once
// Frame-bound waits, WhenAll and the completion source.
//
// NextFrame returns a NextFrameWait, Delay and WaitForFixedUpdate a FrameWait: awaited where it
// is made (`co_await Delay(100)`) a wait costs no coroutine frame; it converts to Task<> to be
// stored, returned or combined, and the wait then begins at the conversion. WaitUntil and WhenAll
// return tasks.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "Host/Frame/Clock.h"
#include "Host/Frame/Scheduler.h"
#include "Host/Frame/Task.h"

namespace Host {

class FrameWait {
public:
    enum class Kind : std::uint8_t { NextFrame, Delay, FixedUpdate };
    FrameWait(Kind kind, Nanoseconds duration) noexcept : kind_(kind), duration_(duration) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        if (kind_ == Kind::NextFrame) {
            Scheduler::Instance().WaitNextFrame(h);
        } else {
            WaitTimed(h);
        }
    }
    void await_resume() const noexcept {}
    static void await_cancel(std::coroutine_handle<> h) noexcept;

    // A task that waits as this wait does, from now on.
    operator Task<>() const;

private:
    void WaitTimed(std::coroutine_handle<> h) const;
    Kind kind_;
    Nanoseconds duration_;
};

// The wait of NextFrame: empty, so that the wait that most tasks repeat every frame stores
// nothing but the handle in the scheduler's list.
class NextFrameWait {
public:
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { Scheduler::Instance().WaitNextFrame(h); }
    void await_resume() const noexcept {}
    static void await_cancel(std::coroutine_handle<> h) noexcept { FrameWait::await_cancel(h); }

    // A task that waits for the next frame from now on.
    operator Task<>() const { return FrameWait(FrameWait::Kind::NextFrame, 0); }
};

// Resumes in the update phase of the next frame.
inline NextFrameWait NextFrame() {
    return {};
}
// Resumes in the first update phase, of a later frame, at which `milliseconds` of scaled game time
// have passed since the frame in which the wait began. Never completes at once, also for 0.
FrameWait Delay(int milliseconds);
// Tests `predicate` once per frame update, from the next frame on; resumes when it holds.
Task<> WaitUntil(std::function<bool()> predicate);
// Resumes at the next fixed step, after that step's 2D bodies moved.
FrameWait WaitForFixedUpdate();

// Succeeds when every task has succeeded; fails (or is canceled) as soon as one of them fails,
// while the others run on.
Task<> WhenAll(std::vector<Task<>> tasks);
template <class... Tasks>
Task<> WhenAll(Tasks... tasks) {
    return WhenAll(std::vector<Task<>>{Task<>(std::move(tasks))...});
}

// The producer side of a task, for callback-based work. Move-only: one owner completes it.
//
// Threads: make the source and call GetTask on the main thread; complete it from any thread.
// Completed on the main thread inside the loop, the awaiting coroutine resumes inside the
// completing call (in the phase that completes it); on the main thread outside the loop, at the
// next frame update. Completed on another thread, the result is posted to the main thread's queue
// and the awaiting coroutine resumes on the main thread at the next frame update. A source
// destroyed on another thread hands its task reference to the main thread too, so reference
// counts never cross threads.
//
// A source completes once: TrySet... returns false when it has completed already, Set... throws
// InvalidOperationError then. The task belongs to no component scope: it ends when the source is
// completed, or is cancelled at loop shutdown.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<State>()) {
        Scheduler::Instance().ClaimMainThread();  // made on the main thread, also before any loop
        TaskScope::Enter root(nullptr);
        task_ = Wait(state_);
    }
    TaskCompletionSource(TaskCompletionSource&&) noexcept = default;
    TaskCompletionSource& operator=(TaskCompletionSource&& other) noexcept {
        if (this != &other) {
            ReleaseTask();
            state_ = std::move(other.state_);
            task_ = std::move(other.task_);
        }
        return *this;
    }
    TaskCompletionSource(const TaskCompletionSource&) = delete;
    TaskCompletionSource& operator=(const TaskCompletionSource&) = delete;
    ~TaskCompletionSource() { ReleaseTask(); }

    // Main thread only.
    Task<T> GetTask() const {
        if (!state_) throw InvalidOperationError("The completion source was moved from.");
        return task_;
    }

    template <class... U>
    bool TrySetResult(U&&... value) {
        auto lock = Lock();
        if (state_->done) return false;
        if constexpr (!std::is_void_v<T>) state_->value.emplace(std::forward<U>(value)...);
        Complete(lock);
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        auto lock = Lock();
        if (state_->done) return false;
        state_->error = std::move(error);
        Complete(lock);
        return true;
    }
    bool TrySetCanceled() {
        return TrySetException(std::make_exception_ptr(OperationCanceledError()));
    }
    template <class... U>
    void SetResult(U&&... value) {
        if (!TrySetResult(std::forward<U>(value)...))
            throw InvalidOperationError("The task has already completed.");
    }
    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error)))
            throw InvalidOperationError("The task has already completed.");
    }

private:
    struct State {
        std::mutex mutex;
        bool done = false;
        std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiter;
        std::uint64_t epoch = 0;
    };
    class Awaiter {
    public:
        explicit Awaiter(State& state) noexcept : state_(state) {}
        bool await_ready() const noexcept { return false; }
        // Resumes at once (returns false) when the source completed meanwhile.
        bool await_suspend(std::coroutine_handle<> h) {
            std::lock_guard lock(state_.mutex);
            if (state_.done) return false;
            state_.waiter = h;
            state_.epoch = Scheduler::Instance().Epoch();
            return true;
        }
        void await_resume() const noexcept {}
        void await_cancel(std::coroutine_handle<> h) noexcept {
            std::lock_guard lock(state_.mutex);
            if (state_.waiter == h) state_.waiter = {};
        }

    private:
        State& state_;
    };

    static Task<T> Wait(std::shared_ptr<State> state) {
        Awaiter awaiter(*state);
        co_await awaiter;
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (std::is_void_v<T>) {
            co_return;
        } else {
            co_return std::move(*state->value);
        }
    }

    // Main thread: resumes the waiter, if it still waits and began in this loop.
    static void ResumeWaiter(State& state) {
        std::unique_lock lock(state.mutex);
        auto waiter = std::exchange(state.waiter, {});
        const auto epoch = state.epoch;
        lock.unlock();
        if (waiter) Scheduler::Instance().Resume(waiter, epoch);
    }

    std::unique_lock<std::mutex> Lock() {
        if (!state_) throw InvalidOperationError("The completion source was moved from.");
        return std::unique_lock(state_->mutex);
    }

    void Complete(std::unique_lock<std::mutex>& lock) {
        state_->done = true;
        lock.unlock();
        auto& scheduler = Scheduler::Instance();
        if (scheduler.OnMainThread()) {
            ResumeWaiter(*state_);
        } else {
            // The waiter stays in the state until the main thread takes it, so that a cancel on
            // the main thread and this completion never both resume it.
            scheduler.Post([state = state_] { ResumeWaiter(*state); });
        }
    }

    void ReleaseTask() noexcept {
        if (!task_.IsValid()) return;
        auto& scheduler = Scheduler::Instance();
        if (scheduler.OnMainThread()) {
            task_ = Task<T>();
        } else {
            scheduler.Post([task = std::move(task_)] { (void)task; });
        }
    }

    std::shared_ptr<State> state_;
    Task<T> task_;
};

}  // namespace Host
