/*
 * Takes tasks from the allocation of their coroutine frames to their end, whether completed,
 * faulted, cancelled or abandoned. Ending a scope flags its tasks, moves them to the root list and
 * resumes those that can be unhooked from a wait; Scheduler::Shutdown abandons what the root list
 * still holds. Frame waits and WaitUntil hand their coroutine to the scheduler and withdraw it
 * with Forget on cancellation, while WhenAll joins tasks through completion callbacks.
 */
#include "Host/Frame/Task.h"

#include <new>

#include "Host/Frame/Awaitables.h"
#include "Host/Frame/Scheduler.h"
#include "Host/Log/HostLog.h"

namespace Host {
namespace detail {

namespace {

#if HOST_FRAME_POOL
struct FramePoolCleanup {
    ~FramePoolCleanup() {
        for (auto*& head : framePool.free) {
            while (head) ::operator delete(std::exchange(head, head->next));
        }
    }
};
#endif

}  // namespace

void* FreshFrame(std::size_t size) {
#if HOST_FRAME_POOL
    // Sizes 1 to kFrameGrain fall in class 0 and the next byte starts class 1. The block gets the
    // full size of its class, so that another frame of that class can reuse it.
    const std::size_t c = (size - 1) / kFrameGrain;
    if (c < kFrameClasses) {
        if (!framePool.cleanupRegistered) {
            framePool.cleanupRegistered = true;
            static thread_local FramePoolCleanup cleanup;
            (void)cleanup;
        }
        return ::operator new((c + 1) * kFrameGrain);
    }
#endif
    return ::operator new(size);
}

TaskScope& EndedScope() noexcept {
    static TaskScope& ended = []() -> TaskScope& {
        auto* scope = new TaskScope;  // lives as long as frames may refer to it
        scope->End();
        return *scope;
    }();
    return ended;
}

struct PromiseBase::Waiter {
    Waiter* next = nullptr;
    std::coroutine_handle<> awaiter;  // else a callback
    std::function<void()> callback;
};

void ThrowCanceled() {
    throw OperationCanceledError();
}

void PromiseBase::JoinEnded() noexcept {
    canceled_ = true;
    scope_ = &EndedScope();
    // Being in the root list lets Shutdown still reach a task that was cancelled from the outset.
    LinkInto(rootTasks);
}

void PromiseBase::DropWaiters() noexcept {
    while (waiters_) delete std::exchange(waiters_, waiters_->next);
}

void PromiseBase::unhandled_exception() noexcept {
    error_ = std::current_exception();
    try {
        std::rethrow_exception(error_);
    } catch (const OperationCanceledError&) {
        status_ = TaskStatus::Canceled;
    } catch (...) {
        status_ = TaskStatus::Faulted;
    }
}

void PromiseBase::AddWaiter(std::coroutine_handle<> awaiter) {
    Waiter** tail = &waiters_;
    while (*tail) tail = &(*tail)->next;
    *tail = new Waiter{nullptr, awaiter, {}};
}

void PromiseBase::RemoveAwaiter(std::coroutine_handle<> awaiter) noexcept {
    if (continuation_ == awaiter) {
        continuation_ = {};
        return;
    }
    for (Waiter** at = &waiters_; *at; at = &(*at)->next) {
        if ((*at)->awaiter == awaiter) {
            delete std::exchange(*at, (*at)->next);
            return;
        }
    }
}

void PromiseBase::OnDone(std::function<void()> callback) {
    // On a finished task the callback runs right here and its exception reaches the caller; a
    // queued one runs from RunWaiters, which logs the exception instead.
    if (IsDone()) {
        callback();
        return;
    }
    Waiter** tail = &waiters_;
    while (*tail) tail = &(*tail)->next;
    *tail = new Waiter{nullptr, {}, std::move(callback)};
}

void PromiseBase::RunWaiters() noexcept {
    // The list is detached first and the loop then uses only its own nodes, so it can go on if a
    // callback releases this promise.
    for (Waiter* w = std::exchange(waiters_, nullptr); w;) {
        if (w->awaiter) {
            ResumeFromOutside(w->awaiter);
        } else {
            try {
                w->callback();
            } catch (...) {
                HostLog::Exception(std::current_exception());
            }
        }
        delete std::exchange(w, w->next);
    }
}

void PromiseBase::DeliverCancel() noexcept {
    // The caller must have checked that unhook_ is set. It is cleared before the resumption
    // because the body may wait again, and the old wait is undone first so that it cannot resume
    // the frame a second time.
    const auto unhook = std::exchange(unhook_, nullptr);
    unhook(awaiter_, frame_);
    ResumeFromOutside(frame_);
}

// Ends the task without resuming its body; its waiters are deleted, not run. If the body's
// reference is the only one, the count goes 1, 2, 1, 0 and the last Release frees the frame.
void PromiseBase::Abandon() noexcept {
    --unfinishedTasks;
    status_ = TaskStatus::Canceled;
    error_ = std::make_exception_ptr(OperationCanceledError());
    continuation_ = {};
    unhook_ = nullptr;
    AddRef();  // the callbacks may hold the last other references to this frame
    DropWaiters();
    Release();  // the running body's reference
    Release();
}

void ReportForgotten(const std::exception_ptr& error) {
    HostLog::Exception(error);
}

}  // namespace detail

TaskScope::~TaskScope() {
    if (!ended_) End();
}

void TaskScope::End() {
    if (ended_) return;
    ended_ = true;
    // All are flagged before the first is resumed, so a task that runs early already finds its
    // siblings cancelled.
    for (auto* p = tasks_.head; p; p = p->next_) p->canceled_ = true;
    // Resuming one task can end or start others; always take the head again.
    while (tasks_.head) {
        detail::PromiseBase* p = tasks_.head;
        p->Unlink();
        p->LinkInto(detail::rootTasks);
        // The task may outlive this scope, so its pointer moves to one that is never destroyed.
        p->scope_ = &detail::EndedScope();
        if (p->unhook_) p->DeliverCancel();
    }
}

std::size_t TaskScope::TaskCount() const noexcept {
    std::size_t count = 0;
    for (auto* p = tasks_.head; p; p = p->next_) ++count;
    return count;
}

Task<> CompletedTask() {
    co_return;
}

// ---- frame waits --------------------------------------------------------------------------

void FrameWait::WaitTimed(std::coroutine_handle<> h) const {
    auto& scheduler = Scheduler::Instance();
    switch (kind_) {
        case Kind::NextFrame:
            scheduler.WaitNextFrame(h);
            break;
        case Kind::Delay:
            scheduler.WaitDelay(duration_, h);
            break;
        case Kind::FixedUpdate:
            scheduler.WaitFixedUpdate(h);
            break;
    }
}

void FrameWait::await_cancel(std::coroutine_handle<> h) noexcept {
    Scheduler::Instance().Forget(h);
}

namespace {
// Taken by value, the wait lives in the coroutine frame and does not depend on the original.
Task<> AwaitFrameWait(FrameWait wait) {
    co_await std::move(wait);
}
}  // namespace

FrameWait::operator Task<>() const {
    return AwaitFrameWait(*this);
}

// Delay(50) falls due after 50,000,000 ns of scaled game time, so a time scale of 0 holds it back.
FrameWait Delay(int milliseconds) {
    return FrameWait(
        FrameWait::Kind::Delay,
        static_cast<Nanoseconds>(milliseconds < 0 ? 0 : milliseconds) * kNanosPerMilli);
}

FrameWait WaitForFixedUpdate() {
    return FrameWait(FrameWait::Kind::FixedUpdate, 0);
}

namespace {

// Hands the awaiting coroutine to the scheduler's wait-until list.
struct UntilAwaiter {
    std::function<bool()>* predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        Scheduler::Instance().WaitUntil(std::move(*predicate), h);
    }
    void await_resume() const noexcept {}
    void await_cancel(std::coroutine_handle<> h) const noexcept { Scheduler::Instance().Forget(h); }
};

}  // namespace

Task<> WaitUntil(std::function<bool()> predicate) {
    // Thrown inside the coroutine body, so the error is kept in the task rather than thrown at the
    // caller.
    if (!predicate) throw ArgumentNullError("predicate");
    UntilAwaiter wait{&predicate};
    co_await wait;
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    struct Join {
        TaskCompletionSource<> source;
        std::size_t remaining;
    };
    if (tasks.empty()) co_return;
    // The full count is set before any callback is registered, so tasks finishing during the loop
    // cannot bring it to 0 early. Three successes count 3, 2, 1, 0.
    auto join = std::make_shared<Join>(Join{{}, tasks.size()});
    for (auto& task : tasks) {
        task.OnCompleted([join, task]() {
            if (task.IsCompletedSuccessfully()) {
                if (--join->remaining == 0) join->source.TrySetResult();
            } else {
                // A failed or cancelled task ends the join without waiting for the rest. It does
                // not lower remaining, so the count can no longer reach 0.
                join->source.TrySetException(task.Exception());
            }
        });
    }
    auto joined = join->source.GetTask();
    co_await joined;
}

}  // namespace Host
