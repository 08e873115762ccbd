#pragma once
// Frame-bound waits, WhenAll and the completion source. Each wait is a Task so that it can be
// returned, stored and awaited like any other.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "Host/Frame/Task.h"

namespace Host {

// Resumes in the update phase of the next frame.
Task<> NextFrame();
// Resumes in the first update phase, of a later frame, at which `milliseconds` of scaled game time
// have passed since the frame in which the wait began. Never completes at once, also for 0.
Task<> Delay(int milliseconds);
// Tests `predicate` once per frame update, from the next frame on; resumes when it holds.
Task<> WaitUntil(std::function<bool()> predicate);
// Resumes at the next fixed step.
Task<> WaitForFixedUpdate();

// Succeeds when every task has succeeded; fails (or is canceled) as soon as one of them fails,
// while the others run on.
Task<> WhenAll(std::vector<Task<>> tasks);
template <class... Tasks>
Task<> WhenAll(Tasks... tasks) {
    return WhenAll(std::vector<Task<>>{std::move(tasks)...});
}

// The producer side of a task, for callback-based work: whoever holds the source completes the
// task once. A waiting coroutine resumes inside the completing call when that call runs on the
// main thread inside the loop, else at the next frame update. Completing is safe from any thread.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<State>()) { task_ = Wait(state_); }

    Task<T> GetTask() const { return task_; }

    template <class... U>
    bool TrySetResult(U&&... value) {
        std::unique_lock lock(state_->mutex);
        if (state_->done) return false;
        if constexpr (!std::is_void_v<T>) state_->value.emplace(std::forward<U>(value)...);
        Complete(lock);
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        std::unique_lock lock(state_->mutex);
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
    struct Awaiter {
        State* state;
        bool await_ready() const noexcept { return false; }
        // Resumes at once (returns false) when the source completed meanwhile.
        bool await_suspend(std::coroutine_handle<> h) {
            std::lock_guard lock(state->mutex);
            if (state->done) return false;
            state->waiter = h;
            state->epoch = Scheduler::Instance().Epoch();
            return true;
        }
        void await_resume() const {}
    };

    static Task<T> Wait(std::shared_ptr<State> state) {
        Awaiter awaiter{state.get()};
        co_await awaiter;
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (std::is_void_v<T>) {
            co_return;
        } else {
            co_return std::move(*state->value);
        }
    }

    void Complete(std::unique_lock<std::mutex>& lock) {
        state_->done = true;
        auto waiter = std::exchange(state_->waiter, {});
        const auto epoch = state_->epoch;
        lock.unlock();
        if (waiter) Scheduler::Instance().Resume(waiter, epoch);
    }

    std::shared_ptr<State> state_;
    Task<T> task_;
};

}  // namespace Host
