#pragma once
// Host::Task<T>: the awaitable task of the game.
//
// - Eager: calling a coroutine that returns Task<T> runs its body inside the call up to the first
//   real suspension. Awaiting a task that has already ended goes on in the same call.
// - A suspended task resumes only on the main thread inside the loop (Host::Scheduler).
// - A task ends succeeded, faulted (the thrown exception) or canceled (OperationCanceledError).
// - A started task runs to its end whether or not anyone keeps its Task handle. Its frame is freed
//   once it has ended and no handle refers to it.
// - Task handles are cheap to copy (a reference count that is not atomic: handles stay on the main
//   thread); several coroutines may await one task.
//
// Scopes: a task belongs to the TaskScope that is current when it is created (Host/Frame/
// TaskScope.h); the scene host makes a component's scope current around each of its host events.
// The rule when a scope ends (its component, the component's object or its scene is destroyed):
//   the await in which each of its tasks is suspended throws OperationCanceledError into the
//   coroutine at once, inside the destruction and before the component's memory goes, so that
//   catch blocks and destructors of locals run while the component still exists. Every later
//   await of such a task throws OperationCanceledError again (also for an already completed
//   task), so it ends canceled unless it returns without awaiting.
// A task of no scope (the root) keeps the loop's rule: frames still suspended when the loop shuts
// down are destroyed there without resuming (their tasks count as canceled).
//
// A Task coroutine awaits only awaitables that can be cancelled: Task<T>, the frame waits and
// completion sources of Host/Frame/Awaitables.h, or a type with await_cancel(handle) that forgets
// the handle it was given in await_suspend.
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
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

#include "Host/Core/Errors.h"
#include "Host/Frame/TaskScope.h"

namespace Host {

enum class TaskStatus : std::uint8_t { Pending, Succeeded, Faulted, Canceled };

class FrameWait;
class NextFrameWait;
class Scheduler;

namespace detail {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HOST_FRAME_POOL 0  // plain new and delete, so that the sanitizers see every frame
#else
#define HOST_FRAME_POOL 1
#endif

// Coroutine frames come from a per-thread pool of size classes: class c holds blocks of
// (c + 1) * kFrameGrain bytes. A frame may be freed on another thread than the one that made it;
// its block then joins that thread's pool.
inline constexpr std::size_t kFrameGrain = 32;
inline constexpr std::size_t kFrameClasses = 32;  // frames up to 1 KiB are pooled

struct FreeBlock {
    FreeBlock* next;
};
// Trivially destructible and constant-initialised, so that the hot path reads it without a
// thread-local init check; the first fresh block of a thread registers the clean-up at thread
// exit.
struct FramePool {
    FreeBlock* free[kFrameClasses];
    bool cleanupRegistered;
};
inline thread_local FramePool framePool{};

// A block for a frame of `size` bytes when its class has no free block (or a plain allocation
// for frames beyond the pooled classes).
void* FreshFrame(std::size_t size);

inline void* AllocateFrame(std::size_t size) {
#if HOST_FRAME_POOL
    const std::size_t c = (size - 1) / kFrameGrain;
    if (c < kFrameClasses) {
        FreeBlock*& head = framePool.free[c];
        if (head) return std::exchange(head, head->next);
    }
    return FreshFrame(size);
#else
    return ::operator new(size);
#endif
}

inline void FreeFrame(void* frame, std::size_t size) noexcept {
#if HOST_FRAME_POOL
    const std::size_t c = (size - 1) / kFrameGrain;
    if (c < kFrameClasses) {
        FreeBlock*& head = framePool.free[c];
        head = ::new (frame) FreeBlock{head};
        return;
    }
#else
    static_cast<void>(size);
#endif
    ::operator delete(frame);
}

// The root's list of unfinished frames (tasks of no scope, and tasks of ended scopes), and the
// number of frames created and not yet ended or abandoned. Main thread only.
inline constinit TaskList rootTasks{};
inline constinit std::size_t unfinishedTasks = 0;

// A scope that has always ended: current while the tasks of an ended scope run their
// cancellation, so that tasks they start are cancelled too.
TaskScope& EndedScope() noexcept;
inline std::size_t UnfinishedCount() noexcept {
    return unfinishedTasks;
}

// Resumes `h` from outside any coroutine and makes the current scope what it was before.
inline void ResumeFromOutside(std::coroutine_handle<> h) {
    TaskScope::Enter keep(TaskScope::Current());
    h.resume();
}

class PromiseBase {
public:
    // Joins the current scope (the root when there is none; the root, cancelled, when the
    // current scope has ended).
    PromiseBase() noexcept {
        ++unfinishedTasks;
        TaskScope* scope = TaskScope::Current();
        if (!scope) {
            LinkInto(rootTasks);
        } else if (!scope->ended_) {
            scope_ = scope;
            LinkInto(scope->tasks_);
        } else {
            JoinEnded();
        }
    }
    ~PromiseBase() {
        if (pprev_) Unlink();
        if (waiters_) DropWaiters();
    }
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    static void* operator new(std::size_t size) { return AllocateFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { FreeFrame(frame, size); }

    std::suspend_never initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept {
            return promise->Finish();
        }
        void await_resume() const noexcept {}
        PromiseBase* promise;
    };
    FinalAwaiter final_suspend() noexcept { return {this}; }

    void unhandled_exception() noexcept;

    // Every co_await of the coroutine goes through here: a cancelled task does not suspend, and
    // its await throws OperationCanceledError.
    template <class A>
    auto await_transform(A&& awaitable) noexcept;

    TaskStatus Status() const noexcept { return status_; }
    bool IsDone() const noexcept { return status_ != TaskStatus::Pending; }
    const std::exception_ptr& Error() const noexcept { return error_; }
    void RethrowIfFailed() const {
        if (error_) [[unlikely]]
            std::rethrow_exception(error_);
    }

    void AddRef() noexcept { ++refs_; }
    // Drops a reference; true when it was the last (the caller destroys the frame then).
    bool DropRef() noexcept { return --refs_ == 0; }
    void Release() noexcept {
        if (DropRef()) frame_.destroy();
    }

    // Resumes `awaiter` when the task ends (the first awaiter by symmetric transfer, later ones
    // before it, in the order they came).
    void AddAwaiter(std::coroutine_handle<> awaiter) {
        if (!continuation_) {
            continuation_ = awaiter;
        } else {
            AddWaiter(awaiter);
        }
    }
    // Forgets an awaiter added by AddAwaiter (it is being cancelled).
    void RemoveAwaiter(std::coroutine_handle<> awaiter) noexcept;
    // Calls `callback` when the task ends, or at once when it has ended.
    void OnDone(std::function<void()> callback);

    // Called by Scheduler::Shutdown for a frame that will never resume.
    void Abandon() noexcept;

protected:
    void SetFrame(std::coroutine_handle<> frame) noexcept { frame_ = frame; }

private:
    friend class Host::Scheduler;
    friend class Host::TaskScope;
    template <class A>
    friend class CancelableAwait;

    struct Waiter;
    using Unhook = void (*)(void* awaiter, std::coroutine_handle<> h) noexcept;

    std::coroutine_handle<> Finish() noexcept {
        if (status_ == TaskStatus::Pending) status_ = TaskStatus::Succeeded;
        --unfinishedTasks;
        Unlink();
        const auto continuation = std::exchange(continuation_, {});
        if (waiters_) RunWaiters();
        Release();  // may free this frame; touch nothing of it below
        return continuation ? continuation : std::noop_coroutine();
    }
    void JoinEnded() noexcept;
    void LinkInto(TaskList& list) noexcept {
        next_ = list.head;
        if (next_) next_->pprev_ = &next_;
        pprev_ = &list.head;
        list.head = this;
    }
    void Unlink() noexcept {
        *pprev_ = next_;
        if (next_) next_->pprev_ = pprev_;
        pprev_ = nullptr;
    }
    void AddWaiter(std::coroutine_handle<> awaiter);
    // Resumes the further awaiters and calls the callbacks, in order (the task has ended).
    void RunWaiters() noexcept;
    void DropWaiters() noexcept;
    // Resumes a suspended task with its await throwing OperationCanceledError.
    void DeliverCancel() noexcept;

    // Touched by every await and resumption; the rest below.
    // While suspended in an await: the awaiter (unless its cancel is static), and how to make it
    // forget this frame.
    void* awaiter_ = nullptr;
    Unhook unhook_ = nullptr;
    TaskScope* scope_ = nullptr;  // made current when the task resumes; null: the root
    int refs_ = 1;                // the running body holds one reference until it ends
    TaskStatus status_ = TaskStatus::Pending;
    bool canceled_ = false;  // the scope ended: every await throws
    std::coroutine_handle<> continuation_;
    Waiter* waiters_ = nullptr;    // further awaiters and OnDone callbacks, in order
    PromiseBase* next_ = nullptr;  // in the list that holds this frame while it is unfinished
    PromiseBase** pprev_ = nullptr;
    std::exception_ptr error_;
    std::coroutine_handle<> frame_;
};

[[noreturn]] void ThrowCanceled();

template <class A>
concept Cancelable = requires(A& a, std::coroutine_handle<> h) { a.await_cancel(h); };
// An awaiter whose await_cancel is static: forgetting the handle needs nothing of the awaiter,
// so the promise does not record where it is.
template <class A>
concept StatelessCancel = requires(std::coroutine_handle<> h) { A::await_cancel(h); };

// The awaiter that await_transform puts around each awaitable. An empty awaiter (the next-frame
// wait) is held by value, which stores nothing; others by reference.
template <class A>
class CancelableAwait {
public:
    CancelableAwait(A& awaiter, PromiseBase& promise) noexcept
        : awaiter_(awaiter), promise_(promise) {}

    bool await_ready() { return promise_.canceled_ || awaiter_.await_ready(); }
    auto await_suspend(std::coroutine_handle<> h) {
        if constexpr (!StatelessCancel<A>)
            promise_.awaiter_ = const_cast<void*>(static_cast<const void*>(&awaiter_));
        promise_.unhook_ = &Unhook;
        using Result = decltype(awaiter_.await_suspend(h));
        if constexpr (std::is_same_v<Result, bool>) {
            const bool suspended = awaiter_.await_suspend(h);
            if (!suspended) promise_.unhook_ = nullptr;
            return suspended;
        } else {
            static_assert(std::is_void_v<Result>,
                          "an awaiter of a Host::Task returns void or bool");
            awaiter_.await_suspend(h);
        }
    }
    decltype(auto) await_resume() {
        promise_.unhook_ = nullptr;
        detail::currentScope = promise_.scope_;
        if (promise_.canceled_) [[unlikely]]
            ThrowCanceled();
        return awaiter_.await_resume();
    }

private:
    static void Unhook([[maybe_unused]] void* awaiter, std::coroutine_handle<> h) noexcept {
        if constexpr (StatelessCancel<A>) {
            A::await_cancel(h);
        } else {
            static_cast<A*>(awaiter)->await_cancel(h);
        }
    }
    using Held = std::conditional_t<std::is_empty_v<A> && std::is_trivially_copyable_v<A>,
                                    std::remove_cv_t<A>, A&>;
    [[no_unique_address]] Held awaiter_;
    PromiseBase& promise_;
};

template <class A>
auto PromiseBase::await_transform(A&& awaitable) noexcept {
    using Awaiter = std::remove_reference_t<A>;
    static_assert(
        Cancelable<Awaiter>,
        "a Host::Task coroutine awaits Task<T>, the frame waits and completion sources of "
        "Host/Frame/Awaitables.h, or an awaiter with await_cancel(handle)");
    static_assert((!std::is_same_v<std::remove_cv_t<Awaiter>, FrameWait> &&
                   !std::is_same_v<std::remove_cv_t<Awaiter>, NextFrameWait>) ||
                      std::is_rvalue_reference_v<A&&>,
                  "await a frame wait where it is made (co_await Delay(ms)); store it as a Task<>");
    return CancelableAwait<Awaiter>(awaitable, *this);
}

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
        if (handle_ && handle_.promise().DropRef()) handle_.destroy();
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
        handle_.promise().AddAwaiter(awaiter);
    }
    void await_cancel(std::coroutine_handle<> awaiter) const noexcept {
        handle_.promise().RemoveAwaiter(awaiter);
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
namespace detail {
// An await that never suspends.
struct Ready {
    bool await_ready() const noexcept { return true; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
    void await_cancel(std::coroutine_handle<>) const noexcept {}
};
}  // namespace detail

// A task that has already failed with `error`.
template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    detail::Ready ready;
    co_await ready;
    std::rethrow_exception(error);
}

}  // namespace Host
