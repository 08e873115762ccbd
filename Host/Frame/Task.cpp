#include "Host/Frame/Task.h"

#include "Host/Frame/Awaitables.h"
#include "Host/Log/HostLog.h"

namespace Host {
namespace detail {

std::coroutine_handle<> PromiseBase::Finish(std::coroutine_handle<>) noexcept {
    if (status_ == TaskStatus::Pending) status_ = TaskStatus::Succeeded;
    Scheduler::Instance().Unregister(this);
    auto continuation = std::exchange(continuation_, {});
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks) {
        try {
            callback();
        } catch (...) {
            HostLog::Exception(std::current_exception());
        }
    }
    Release();  // may free this frame; touch nothing of it below
    return continuation ? continuation : std::noop_coroutine();
}

void PromiseBase::Abandon() noexcept {
    status_ = TaskStatus::Canceled;
    error_ = std::make_exception_ptr(OperationCanceledError());
    continuation_ = {};
    AddRef();  // the callbacks may hold the last other references to this frame
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    callbacks.clear();
    Release();  // the running body's reference
    Release();
}

void ReportForgotten(const std::exception_ptr& error) { HostLog::Exception(error); }

}  // namespace detail

Task<> CompletedTask() { co_return; }

namespace {

// Suspends the awaiting coroutine and hands its handle to `registerWaiter`.
template <class Register>
struct FrameAwaiter {
    Register registerWaiter;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { registerWaiter(h); }
    void await_resume() const noexcept {}
};
template <class Register>
FrameAwaiter(Register) -> FrameAwaiter<Register>;

}  // namespace

Task<> NextFrame() {
    FrameAwaiter wait{[](std::coroutine_handle<> h) { Scheduler::Instance().WaitNextFrame(h); }};
    co_await wait;
}

Task<> Delay(int milliseconds) {
    const Nanoseconds duration = static_cast<Nanoseconds>(milliseconds < 0 ? 0 : milliseconds) * kNanosPerMilli;
    FrameAwaiter wait{[duration](std::coroutine_handle<> h) { Scheduler::Instance().WaitDelay(duration, h); }};
    co_await wait;
}

Task<> WaitUntil(std::function<bool()> predicate) {
    if (!predicate) throw ArgumentNullError("predicate");
    FrameAwaiter wait{[&predicate](std::coroutine_handle<> h) {
        Scheduler::Instance().WaitUntil(std::move(predicate), h);
    }};
    co_await wait;
}

Task<> WaitForFixedUpdate() {
    FrameAwaiter wait{[](std::coroutine_handle<> h) { Scheduler::Instance().WaitFixedUpdate(h); }};
    co_await wait;
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    struct Join {
        TaskCompletionSource<> source;
        std::size_t remaining;
    };
    if (tasks.empty()) co_return;
    auto join = std::make_shared<Join>(Join{{}, tasks.size()});
    for (auto& task : tasks) {
        task.OnCompleted([join, task]() {
            if (task.IsCompletedSuccessfully()) {
                if (--join->remaining == 0) join->source.TrySetResult();
            } else {
                join->source.TrySetException(task.Exception());
            }
        });
    }
    co_await join->source.GetTask();
}

}  // namespace Host
