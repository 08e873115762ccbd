#include "Host/Frame/Task.h"

#include <new>

#include "Host/Frame/Awaitables.h"
#include "Host/Frame/Scheduler.h"
#include "Host/Log/HostLog.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HOST_FRAME_POOL 0
#else
#define HOST_FRAME_POOL 1
#endif

namespace Host {
namespace detail {

namespace {

std::size_t sUnfinished = 0;

#if HOST_FRAME_POOL
// Free frames by size class: class c holds blocks of (c + 1) * kFrameGrain bytes.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 16;  // frames up to 1 KiB are pooled

struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so that the hot path reads it without a thread-local init check; the
// first fresh block of a thread registers the clean-up at thread exit.
struct FramePool {
    FreeBlock* free[kFrameClasses];
    bool cleanupRegistered;
};
thread_local FramePool tFramePool{};

struct FramePoolCleanup {
    ~FramePoolCleanup() {
        for (auto*& head : tFramePool.free) {
            while (head) ::operator delete(std::exchange(head, head->next));
        }
    }
};

void* FreshBlock(std::size_t bytes) {
    if (!tFramePool.cleanupRegistered) {
        tFramePool.cleanupRegistered = true;
        static thread_local FramePoolCleanup cleanup;
        (void)cleanup;
    }
    return ::operator new(bytes);
}
#endif

}  // namespace

void* AllocateFrame(std::size_t size) {
#if HOST_FRAME_POOL
    const std::size_t c = size == 0 ? 0 : (size - 1) / kFrameGrain;
    if (c < kFrameClasses) {
        auto& head = tFramePool.free[c];
        if (head) return std::exchange(head, head->next);
        return FreshBlock((c + 1) * kFrameGrain);
    }
#endif
    return ::operator new(size);
}

void FreeFrame(void* frame, std::size_t size) noexcept {
#if HOST_FRAME_POOL
    const std::size_t c = size == 0 ? 0 : (size - 1) / kFrameGrain;
    if (c < kFrameClasses) {
        auto& head = tFramePool.free[c];
        head = new (frame) FreeBlock{head};
        return;
    }
#endif
    ::operator delete(frame);
}

TaskScope& RootScope() noexcept {
    static TaskScope& root = *new TaskScope;  // lives as long as frames may refer to it
    return root;
}

TaskScope& EndedScope() noexcept {
    static TaskScope& ended = [] () -> TaskScope& {
        auto* scope = new TaskScope;
        scope->End();
        return *scope;
    }();
    return ended;
}

std::size_t UnfinishedCount() noexcept { return sUnfinished; }

struct PromiseBase::Waiter {
    Waiter* next = nullptr;
    std::coroutine_handle<> awaiter;  // else a callback
    std::function<void()> callback;
};

PromiseBase::~PromiseBase() {
    if (list_) Unlink();
    while (waiters_) delete std::exchange(waiters_, waiters_->next);
}

void PromiseBase::Link(TaskScope* scope) noexcept {
    ++sUnfinished;
    if (scope && scope->ended_) {
        canceled_ = true;
        scope = &EndedScope();
    }
    scope_ = scope;
    LinkInto(scope && scope != &EndedScope() ? *scope : RootScope());
}

void PromiseBase::LinkInto(TaskScope& list) noexcept {
    prev_ = nullptr;
    next_ = list.head_;
    if (next_) next_->prev_ = this;
    list.head_ = this;
    ++list.count_;
    list_ = &list;
}

void PromiseBase::Unlink() noexcept {
    if (prev_) {
        prev_->next_ = next_;
    } else {
        list_->head_ = next_;
    }
    if (next_) next_->prev_ = prev_;
    --list_->count_;
    prev_ = next_ = nullptr;
    list_ = nullptr;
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

void PromiseBase::AddAwaiter(std::coroutine_handle<> awaiter) {
    if (!continuation_) {
        continuation_ = awaiter;
        return;
    }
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
    if (IsDone()) {
        callback();
        return;
    }
    Waiter** tail = &waiters_;
    while (*tail) tail = &(*tail)->next;
    *tail = new Waiter{nullptr, {}, std::move(callback)};
}

std::coroutine_handle<> PromiseBase::Finish(std::coroutine_handle<>) noexcept {
    if (status_ == TaskStatus::Pending) status_ = TaskStatus::Succeeded;
    --sUnfinished;
    Unlink();
    auto continuation = std::exchange(continuation_, {});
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
    Release();  // may free this frame; touch nothing of it below
    return continuation ? continuation : std::noop_coroutine();
}

void PromiseBase::DeliverCancel() noexcept {
    const auto unhook = std::exchange(unhook_, nullptr);
    unhook(awaiter_, frame_);
    ResumeFromOutside(frame_);
}

void PromiseBase::Abandon() noexcept {
    --sUnfinished;
    status_ = TaskStatus::Canceled;
    error_ = std::make_exception_ptr(OperationCanceledError());
    continuation_ = {};
    unhook_ = nullptr;
    AddRef();  // the callbacks may hold the last other references to this frame
    while (waiters_) delete std::exchange(waiters_, waiters_->next);
    Release();  // the running body's reference
    Release();
}

void ReportForgotten(const std::exception_ptr& error) { HostLog::Exception(error); }

}  // namespace detail

TaskScope::~TaskScope() {
    if (!ended_) End();
}

void TaskScope::End() {
    if (ended_) return;
    ended_ = true;
    for (auto* p = head_; p; p = p->next_) p->canceled_ = true;
    // Resuming one task can end or start others; always take the head again.
    while (head_) {
        detail::PromiseBase* p = head_;
        p->Unlink();
        p->LinkInto(detail::RootScope());
        p->scope_ = &detail::EndedScope();
        if (p->unhook_) p->DeliverCancel();
    }
}

Task<> CompletedTask() { co_return; }

// ---- frame waits --------------------------------------------------------------------------

void FrameWait::await_suspend(std::coroutine_handle<> h) const {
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

void FrameWait::await_cancel(std::coroutine_handle<> h) const noexcept {
    Scheduler::Instance().Forget(h);
}

namespace {
Task<> AwaitFrameWait(FrameWait wait) { co_await std::move(wait); }
}  // namespace

FrameWait::operator Task<>() const { return AwaitFrameWait(*this); }

FrameWait NextFrame() { return FrameWait(FrameWait::Kind::NextFrame, 0); }

FrameWait Delay(int milliseconds) {
    return FrameWait(FrameWait::Kind::Delay,
                     static_cast<Nanoseconds>(milliseconds < 0 ? 0 : milliseconds) * kNanosPerMilli);
}

FrameWait WaitForFixedUpdate() { return FrameWait(FrameWait::Kind::FixedUpdate, 0); }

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
    auto joined = join->source.GetTask();
    co_await joined;
}

}  // namespace Host
