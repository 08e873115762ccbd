#include "Host/Frame/Scheduler.h"

#include <algorithm>
#include <chrono>

#include "Host/Frame/Task.h"

namespace Host {

using detail::ResumeFromOutside;

namespace detail {

HandleList::~HandleList() {
    ::operator delete(begin_);
}

void HandleList::Reserve(std::size_t capacity) {
    auto* fresh = static_cast<std::coroutine_handle<>*>(
        ::operator new(capacity * sizeof(std::coroutine_handle<>)));
    const std::size_t size = Size();
    std::copy(begin_, end_, fresh);
    ::operator delete(begin_);
    begin_ = fresh;
    end_ = fresh + size;
    capacity_ = fresh + capacity;
}

void HandleList::GrowAndPushBack(std::coroutine_handle<> h) {
    const auto capacity = static_cast<std::size_t>(capacity_ - begin_);
    Reserve(capacity < 16 ? 16 : capacity * 2);
    *end_++ = h;
}

void HandleList::Append(const HandleList& other) {
    const std::size_t size = Size() + other.Size();
    if (size > static_cast<std::size_t>(capacity_ - begin_)) Reserve(size);
    end_ = std::copy(other.begin_, other.end_, end_);
}

}  // namespace detail

void Scheduler::ClaimMainThread() noexcept {
    const void* none = nullptr;
    mainThread_.compare_exchange_strong(none, detail::ThisThreadTag(), std::memory_order_relaxed);
}

Nanoseconds Scheduler::Realtime() const {
    if (virtualRealtime_) return clock_.realtime;
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                start)
        .count();
}

void Scheduler::AgeNextFrame() {
    if (nextFrameEarlier_.Empty()) {
        nextFrameEarlier_.Swap(nextFrame_);
    } else {
        nextFrameEarlier_.Append(nextFrame_);
        nextFrame_.Clear();
    }
}

void Scheduler::WaitDelay(Nanoseconds duration, std::coroutine_handle<> h) {
    delays_.push_back({clock_.frameCount, clock_.time + duration, h});
}

void Scheduler::WaitUntil(std::function<bool()> predicate, std::coroutine_handle<> h) {
    waitUntils_.push_back({clock_.frameCount, std::move(predicate), h});
}

void Scheduler::WaitFixedUpdate(std::coroutine_handle<> h) {
    fixedUpdate_.push_back(h);
}

void Scheduler::Resume(std::coroutine_handle<> h, std::uint64_t epoch) {
    if (epoch != epoch_) return;
    if (inLoop_) {
        ResumeFromOutside(h);
    } else {
        posted_.push_back(h);
    }
}

void Scheduler::Forget(std::coroutine_handle<> h) noexcept {
    for (auto& p : posted_) {
        if (p == h) p = {};
    }
    for (auto& w : delays_) {
        if (w.handle == h) w.handle = {};
    }
    for (auto& w : waitUntils_) {
        if (w.handle == h) w.handle = {};
    }
    for (auto* list : {&nextFrame_, &nextFrameEarlier_, &nextFrameRunning_}) {
        for (auto& w : *list) {
            if (w == h) w = std::noop_coroutine();
        }
    }
    for (auto& f : fixedUpdate_) {
        if (f == h) f = {};
    }
}

void Scheduler::Post(std::function<void()> work) {
    std::lock_guard lock(postMutex_);
    crossThreadWork_.push_back(std::move(work));
}

namespace {

std::coroutine_handle<> HandleOf(std::coroutine_handle<> h) {
    return h;
}
template <class W>
std::coroutine_handle<> HandleOf(const W& w) {
    return w.handle;
}

// Runs `ready` waiters of `list` that were there when the run began; entries added meanwhile stay
// for a later run. Stops when a resumption shuts the scheduler down (the epoch changes).
template <class List, class Ready>
void RunList(List& list, const std::uint64_t& epoch, std::uint64_t startEpoch, Ready ready) {
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && epoch == startEpoch; ++i) {
        if (!HandleOf(list[i]) || !ready(list[i])) continue;
        std::coroutine_handle<> h = HandleOf(list[i]);
        if constexpr (std::is_same_v<typename List::value_type, std::coroutine_handle<>>) {
            list[i] = {};
        } else {
            list[i].handle = {};
        }
        ResumeFromOutside(h);
    }
    if (epoch == startEpoch) std::erase_if(list, [](const auto& w) { return !HandleOf(w); });
}

}  // namespace

void Scheduler::RunUpdateContinuations() {
    const auto frame = clock_.frameCount;
    const auto epoch = epoch_;

    {
        std::lock_guard lock(postMutex_);
        runningWork_.swap(crossThreadWork_);
    }
    for (auto& work : runningWork_) {
        if (epoch_ != epoch) break;
        work();
    }
    runningWork_.clear();
    RunList(posted_, epoch_, epoch, [](std::coroutine_handle<>) { return true; });
    RunList(delays_, epoch_, epoch,
            [&](const Timed& w) { return w.frame < frame && clock_.time >= w.due; });
    // A predicate may start waits of its own: it runs moved out of the list, which can grow.
    const std::size_t untils = waitUntils_.size();
    for (std::size_t i = 0; i < untils && epoch_ == epoch; ++i) {
        if (!waitUntils_[i].handle || waitUntils_[i].frame >= frame) continue;
        auto predicate = std::move(waitUntils_[i].predicate);
        bool ready = false;
        try {
            ready = predicate();
        } catch (...) {
            // A throwing predicate would otherwise stop every later waiter; it resumes its
            // coroutine, which then finds the same state again on its own.
            ready = true;
        }
        if (epoch_ != epoch) return;
        auto& w = waitUntils_[i];
        if (!w.handle) continue;  // cancelled by the predicate
        if (ready) {
            ResumeFromOutside(std::exchange(w.handle, {}));
        } else {
            w.predicate = std::move(predicate);
        }
    }
    if (epoch_ != epoch) return;
    std::erase_if(waitUntils_, [](const Conditional& w) { return !w.handle; });
    RunNextFrame();
}

void Scheduler::RunNextFrame() {
    if (walkingNextFrame_) return;  // a resumption runs the update phase again
    walkingNextFrame_ = true;
    nextFrameRunning_.Swap(nextFrameEarlier_);
    // Nothing but resumptions runs between these resumptions, and each resumed task makes its own
    // scope current: the scope is made what it was once, after the last.
    TaskScope::Enter keep(TaskScope::Current());
    // Nothing is added to the running list while it runs. A resumed or cancelled entry holds the
    // no-op coroutine, which the walk resumes harmlessly; a resumption that shuts the scheduler
    // down sets every entry so.
    const std::coroutine_handle<> done = std::noop_coroutine();
    for (auto *at = nextFrameRunning_.begin(), *end = nextFrameRunning_.end(); at != end; ++at) {
        std::exchange(*at, done).resume();
    }
    walkingNextFrame_ = false;
    nextFrameRunning_.Clear();
}

void Scheduler::RunFixedContinuations() {
    RunList(fixedUpdate_, epoch_, epoch_, [](std::coroutine_handle<>) { return true; });
}

std::size_t Scheduler::WaitingCount() const {
    const auto live = [](const auto& list) {
        return static_cast<std::size_t>(std::count_if(
            list.begin(), list.end(), [](const auto& w) { return bool(HandleOf(w)); }));
    };
    const std::coroutine_handle<> done = std::noop_coroutine();
    const auto waiting = [done](const detail::HandleList& list) {
        return static_cast<std::size_t>(
            std::count_if(list.begin(), list.end(), [done](auto h) { return h != done; }));
    };
    return live(posted_) + live(delays_) + live(waitUntils_) + waiting(nextFrame_) +
           waiting(nextFrameEarlier_) + waiting(nextFrameRunning_) + live(fixedUpdate_);
}

std::size_t Scheduler::UnfinishedTaskCount() const {
    return detail::UnfinishedCount();
}

void Scheduler::Shutdown() {
    ++epoch_;
    posted_.clear();
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(postMutex_);
        dropped.swap(crossThreadWork_);
    }
    dropped.clear();  // releases what the work held, here on the main thread
    delays_.clear();
    waitUntils_.clear();
    nextFrame_.Clear();
    nextFrameEarlier_.Clear();
    if (walkingNextFrame_) {
        // The walk goes on over the list: its entries must not resume the frames freed below.
        for (auto& h : nextFrameRunning_) h = std::noop_coroutine();
    } else {
        nextFrameRunning_.Clear();
    }
    fixedUpdate_.clear();
    // Abandoning a frame can free it, and freeing it releases the tasks its locals held, so always
    // take the head of the root list again.
    auto& root = detail::rootTasks;
    while (root.head) {
        detail::PromiseBase* p = root.head;
        p->Unlink();
        p->LinkInto(abandoned_.tasks_);
        p->Abandon();
    }
}

}  // namespace Host
