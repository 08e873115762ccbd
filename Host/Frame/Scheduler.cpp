#include "Host/Frame/Scheduler.h"

#include <chrono>

#include "Host/Frame/Task.h"

namespace Host {
Scheduler& Scheduler::Instance() {
    static Scheduler scheduler;
    return scheduler;
}

Nanoseconds Scheduler::Realtime() const {
    if (virtualRealtime_) return clock_.realtime;
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

void Scheduler::WaitNextFrame(std::coroutine_handle<> h) { nextFrame_.push_back({clock_.frameCount, h}); }

void Scheduler::WaitDelay(Nanoseconds duration, std::coroutine_handle<> h) {
    delays_.push_back({clock_.frameCount, clock_.time + duration, h});
}

void Scheduler::WaitUntil(std::function<bool()> predicate, std::coroutine_handle<> h) {
    waitUntils_.push_back({clock_.frameCount, std::move(predicate), h});
}

void Scheduler::WaitFixedUpdate(std::coroutine_handle<> h) { fixedUpdate_.push_back(h); }

void Scheduler::Resume(std::coroutine_handle<> h, std::uint64_t epoch) {
    if (!OnMainThread()) {
        std::lock_guard lock(crossThreadMutex_);
        crossThreadPosted_.emplace_back(h, epoch);
        return;
    }
    if (epoch != epoch_) return;
    if (inLoop_) {
        h.resume();
    } else {
        posted_.push_back(h);
    }
}

void Scheduler::RunUpdateContinuations() {
    const auto frame = clock_.frameCount;
    const auto epoch = epoch_;

    auto posted = std::move(posted_);
    posted_.clear();
    {
        std::lock_guard lock(crossThreadMutex_);
        for (const auto& [h, postedEpoch] : crossThreadPosted_) {
            if (postedEpoch == epoch_) posted.push_back(h);
        }
        crossThreadPosted_.clear();
    }
    for (auto h : posted) {
        if (epoch_ != epoch) return;
        h.resume();
    }

    // Each list is taken whole; waiters added while it runs wait for a later frame.
    auto delays = std::move(delays_);
    delays_.clear();
    std::vector<Timed> keptDelays;
    for (auto& w : delays) {
        if (epoch_ != epoch) return;
        if (w.frame < frame && clock_.time >= w.due) {
            w.handle.resume();
        } else {
            keptDelays.push_back(w);
        }
    }
    keptDelays.insert(keptDelays.end(), delays_.begin(), delays_.end());
    delays_ = std::move(keptDelays);

    auto untils = std::move(waitUntils_);
    waitUntils_.clear();
    std::vector<Conditional> keptUntils;
    for (auto& w : untils) {
        if (epoch_ != epoch) return;
        bool ready = false;
        if (w.frame < frame) {
            try {
                ready = w.predicate();
            } catch (...) {
                // A throwing predicate would otherwise stop every later waiter; it resumes its
                // coroutine, which then finds the same state again on its own.
                ready = true;
            }
        }
        if (ready) {
            w.handle.resume();
        } else {
            keptUntils.push_back(std::move(w));
        }
    }
    for (auto& w : waitUntils_) keptUntils.push_back(std::move(w));
    waitUntils_ = std::move(keptUntils);

    auto next = std::move(nextFrame_);
    nextFrame_.clear();
    std::vector<Framed> keptNext;
    for (auto& w : next) {
        if (epoch_ != epoch) return;
        if (w.frame < frame) {
            w.handle.resume();
        } else {
            keptNext.push_back(w);
        }
    }
    keptNext.insert(keptNext.end(), nextFrame_.begin(), nextFrame_.end());
    nextFrame_ = std::move(keptNext);
}

void Scheduler::RunFixedContinuations() {
    const auto epoch = epoch_;
    auto waiting = std::move(fixedUpdate_);
    fixedUpdate_.clear();
    for (auto h : waiting) {
        if (epoch_ != epoch) return;
        h.resume();
    }
}

std::size_t Scheduler::WaitingCount() const {
    return posted_.size() + delays_.size() + waitUntils_.size() + nextFrame_.size() +
           fixedUpdate_.size();
}

std::size_t Scheduler::UnfinishedTaskCount() const { return liveCount_; }

void Scheduler::PushFront(detail::PromiseBase*& head, detail::PromiseBase* p) {
    p->prev_ = nullptr;
    p->next_ = head;
    p->list_ = &head;
    if (head) head->prev_ = p;
    head = p;
    p->linked_ = true;
}

void Scheduler::Register(detail::PromiseBase* p) {
    PushFront(live_, p);
    ++liveCount_;
}

void Scheduler::Unregister(detail::PromiseBase* p) {
    if (!p->linked_) return;
    if (p->prev_) {
        p->prev_->next_ = p->next_;
    } else {
        *p->list_ = p->next_;
    }
    if (p->next_) p->next_->prev_ = p->prev_;
    if (p->list_ == &live_) --liveCount_;
    p->prev_ = p->next_ = nullptr;
    p->list_ = nullptr;
    p->linked_ = false;
}

void Scheduler::Shutdown() {
    ++epoch_;
    posted_.clear();
    {
        std::lock_guard lock(crossThreadMutex_);
        crossThreadPosted_.clear();
    }
    delays_.clear();
    waitUntils_.clear();
    nextFrame_.clear();
    fixedUpdate_.clear();
    // Abandoning a frame can free it, and freeing it releases the tasks its locals held, so always
    // take the head of the live list again.
    while (live_) {
        detail::PromiseBase* p = live_;
        Unregister(p);
        PushFront(abandoned_, p);
        p->Abandon();
    }
}

}  // namespace Host
