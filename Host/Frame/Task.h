#pragma once
// Host::Task<T>: the awaitable task of the game.
//
// - Eager: calling a coroutine that returns Task<T> runs its body inside the call up to the first
//   real suspension. Awaiting a task that has already ended goes on in the same call.
// - A suspended task resumes only on the main thread inside the loop (Host::Scheduler).
// - A task ends succeeded, faulted (the thrown exception) or canceled (OperationCanceledError).
// - A started task runs to its end whether or not anyone keeps its Task handle. Its frame is freed
//   once it has ended and no handle refers to it; frames still suspended when the loop shuts down
//   are cancelled and freed then.
// - Task handles are cheap to copy (a reference count); several coroutines may await one task.
//
// Two pitfalls to keep in mind when writing coroutines here:
// - Calling a capturing coroutine lambda as a temporary, `[&]() -> Task<> { ... }()`, leaves the
//   coroutine running on a destroyed closure. Keep the lambda alive (a std::function member) or
//   use StartTask, which keeps it in the task's frame.
// - g++ 12 destroys twice an aggregate temporary that has a destructor when it stands inside a
//   co_await expression: a lambda that captures by copy (`co_await WaitUntil([state] {...})`), a
//   braced struct (`co_await Awaiter{sharedPtr}`, `co_await F({a, b})`). Name it first
//   (`auto ready = [state] {...}; co_await WaitUntil(ready);`). Captures by reference and of
//   `this` are safe. scripts/check-coawait (run by the test suite) finds these.

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Host/Core/Errors.h"
#include "Host/Frame/Scheduler.h"

namespace Host {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace detail {

class PromiseBase {
public:
    PromiseBase() { Scheduler::Instance().Register(this); }
    ~PromiseBase() {
        if (linked_) Scheduler::Instance().Unregister(this);
    }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    std::suspend_never initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> self) noexcept {
            return promise->Finish(self);
        }
        void await_resume() const noexcept {}
        PromiseBase* promise;
    };
    FinalAwaiter final_suspend() noexcept { return {this}; }

    void unhandled_exception() noexcept {
        error_ = std::current_exception();
        try {
            std::rethrow_exception(error_);
        } catch (const OperationCanceledError&) {
            status_ = TaskStatus::Canceled;
        } catch (...) {
            status_ = TaskStatus::Faulted;
        }
    }

    TaskStatus Status() const noexcept { return status_; }
    bool IsDone() const noexcept { return status_ != TaskStatus::Pending; }
    const std::exception_ptr& Error() const noexcept { return error_; }
    void RethrowIfFailed() const {
        if (error_) std::rethrow_exception(error_);
    }

    void AddRef() noexcept { ++refs_; }
    void Release() noexcept {
        if (--refs_ == 0) frame_.destroy();
    }

    // Resumes `awaiter` when the task ends (the first awaiter by symmetric transfer, later ones
    // from the completion callbacks).
    void SetContinuation(std::coroutine_handle<> awaiter) {
        if (!continuation_) {
            continuation_ = awaiter;
        } else {
            callbacks_.emplace_back([awaiter] { awaiter.resume(); });
        }
    }
    // Calls `callback` when the task ends, or at once when it has ended.
    void OnDone(std::function<void()> callback) {
        if (IsDone()) {
            callback();
        } else {
            callbacks_.push_back(std::move(callback));
        }
    }

    // Called by Scheduler::Shutdown for a frame that will never resume.
    void Abandon() noexcept;

protected:
    void SetFrame(std::coroutine_handle<> frame) noexcept { frame_ = frame; }

private:
    friend class Host::Scheduler;
    std::coroutine_handle<> Finish(std::coroutine_handle<> self) noexcept;

    std::coroutine_handle<> frame_;
    std::coroutine_handle<> continuation_;
    std::vector<std::function<void()>> callbacks_;
    std::exception_ptr error_;
    TaskStatus status_ = TaskStatus::Pending;
    int refs_ = 1;  // the running body holds one reference until it ends
    bool linked_ = false;
    PromiseBase* prev_ = nullptr;
    PromiseBase* next_ = nullptr;
    PromiseBase** list_ = nullptr;
};

}  // namespace detail

template <class T = void>
class Task;

namespace detail {

template <class T>
class Promise : public PromiseBase {
public:
    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    T& Value() {
        RethrowIfFailed();
        return *value_;
    }

private:
    std::optional<T> value_;
};

template <>
class Promise<void> : public PromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void Value() { RethrowIfFailed(); }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    Task(const Task& other) noexcept : handle_(other.handle_) {
        if (handle_) handle_.promise().AddRef();
    }
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~Task() {
        if (handle_) handle_.promise().Release();
    }

    bool IsValid() const noexcept { return static_cast<bool>(handle_); }
    TaskStatus Status() const noexcept {
        return handle_ ? handle_.promise().Status() : TaskStatus::Canceled;
    }
    bool IsCompleted() const noexcept { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const noexcept { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const noexcept { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const noexcept { return Status() == TaskStatus::Canceled; }
    // The failure of a faulted or canceled task, else null.
    std::exception_ptr Exception() const noexcept {
        return handle_ ? handle_.promise().Error() : nullptr;
    }

    // The result of a succeeded task; rethrows the failure of a failed one. Only valid once ended.
    decltype(auto) Result() const {
        if (!handle_) throw OperationCanceledError();
        if (!IsCompleted()) throw InvalidOperationError("The task has not completed.");
        return handle_.promise().Value();
    }

    // Calls `callback` (on the main thread) once the task has ended; at once when it has.
    void OnCompleted(std::function<void()> callback) const {
        if (!handle_) {
            callback();
            return;
        }
        handle_.promise().OnDone(std::move(callback));
    }

    // Drops the handle; the task runs on, and a failure becomes an exception entry of the host
    // log. Cancellation is not reported.
    void Forget() &&;
    void Forget() & { Task(*this).Forget(); }

    bool await_ready() const noexcept { return !handle_ || handle_.promise().IsDone(); }
    void await_suspend(std::coroutine_handle<> awaiter) const {
        handle_.promise().SetContinuation(awaiter);
    }
    decltype(auto) await_resume() const {
        if (!handle_) throw OperationCanceledError();
        if constexpr (std::is_void_v<T>) {
            handle_.promise().Value();
        } else {
            return std::move(handle_.promise().Value());
        }
    }

private:
    friend class detail::Promise<T>;
    explicit Task(Handle handle) noexcept : handle_(handle) { handle_.promise().AddRef(); }
    Handle handle_;
};

namespace detail {

void ReportForgotten(const std::exception_ptr& error);

template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
    auto handle = std::coroutine_handle<Promise<T>>::from_promise(*this);
    SetFrame(handle);
    return Task<T>(handle);
}

inline Task<void> Promise<void>::get_return_object() noexcept {
    auto handle = std::coroutine_handle<Promise<void>>::from_promise(*this);
    SetFrame(handle);
    return Task<void>(handle);
}

}  // namespace detail

template <class T>
void Task<T>::Forget() && {
    if (!handle_) return;
    Task self = std::move(*this);
    self.handle_.promise().OnDone([p = &self.handle_.promise()] {
        if (p->Status() == TaskStatus::Faulted) detail::ReportForgotten(p->Error());
    });
}

// Calls a coroutine lambda and keeps the lambda itself in the new task's frame, so that its
// captures outlive the call. Calling a capturing coroutine lambda directly,
// `[&]() -> Task<> { ... }()`, leaves the running coroutine with a destroyed closure.
template <class F>
auto StartTask(F body) -> decltype(body()) {
    co_return co_await body();
}

// A task that has already succeeded.
Task<> CompletedTask();
template <class T>
Task<T> FromResult(T value) {
    co_return value;
}
// A task that has already failed with `error`.
template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    co_await std::suspend_never{};
    std::rethrow_exception(error);
}

}  // namespace Host
