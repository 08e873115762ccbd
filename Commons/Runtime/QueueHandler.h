#pragma once
// Hands items one at a time to an asynchronous job.
//
// An item handed to an idle handler goes to the job at once. While a job runs, new items wait in
// a first-in-first-out queue bounded twice: by a number of items (a new item at a full queue
// drops the oldest) and by an age in seconds of fixed-step time (an item older than that when its
// turn comes is skipped). When the queue runs dry the handler turns idle and raises
// OnHandleClear; a subscriber already sees it idle.
//
// A job that fails is written to the host log as an exception entry, and the handler goes on
// with the next waiting item exactly as after a completed job.
//
// A run in progress keeps a handler made with std::make_shared alive. Main thread only, except
// OnHandleClear's Add and Remove.
//
// A handler made inside a component's host event (or one of its tasks) belongs to that component:
// its runs are the component's tasks wherever Handle is called from. When the component is
// destroyed the running job is cancelled, the waiting items are dropped without a job and without
// OnHandleClear, and later items are ignored.

#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "Host/Core/Errors.h"
#include "Host/Core/Event.h"
#include "Host/Frame/Clock.h"
#include "Host/Frame/Task.h"
#include "Host/Log/HostLog.h"

namespace Brenn::Commons {

template <class TItem>
class IQueueHandler {
public:
    virtual ~IQueueHandler() = default;
    virtual void Handle(TItem item) = 0;
    virtual void Clear() = 0;
};

// A component that reports whether its queue handler is busy.
class IQueueHandlerView {
public:
    virtual ~IQueueHandlerView() = default;
    virtual bool IsHandling() const = 0;
};

template <class TItem>
class QueueHandler : public IQueueHandler<TItem>,
                     public std::enable_shared_from_this<QueueHandler<TItem>> {
public:
    using Job = std::function<Host::Task<>(TItem)>;
    using OnHandleClearDelegate = Host::Delegate<void()>;

    explicit QueueHandler(Job handler, int bufferSize = std::numeric_limits<int>::max(),
                          float bufferTime = std::numeric_limits<float>::max())
        : handler_(std::move(handler)), bufferSize_(bufferSize), bufferTime_(bufferTime) {
        if (!handler_) throw Host::ArgumentNullError("handler");
    }

    // Starts a run with `item` when idle (returning when the run first suspends, or after it when
    // every job completed at once); queues it when busy.
    void Handle(TItem item) override {
        if (owner_.HasEnded()) return;
        if (isHandling_) {
            Enqueue(std::move(item));
            return;
        }
        isHandling_ = true;
        owner_.Run(
            [&] { HandleInternal(std::move(item), this->weak_from_this().lock()).Forget(); });
    }

    // Drops every waiting item; the running job goes on and the handler stays busy until it ends.
    void Clear() override { items_.clear(); }

    bool IsHandling() const { return isHandling_; }
    std::size_t WaitingCount() const { return items_.size(); }

    // Raised each time the handler turns idle.
    Host::Event<> OnHandleClear;

private:
    struct ItemWrapper {
        TItem item;
        float time;  // fixed-step time when queued
    };

    // Runs jobs until the queue is dry. `keepAlive` holds a shared handler for the whole run.
    Host::Task<> HandleInternal(TItem first, std::shared_ptr<QueueHandler> keepAlive) {
        (void)keepAlive;
        std::optional<TItem> item(std::move(first));
        while (item) {
            try {
                co_await handler_(*item);  // the item stays alive here until its job ends
            } catch (const Host::OperationCanceledError&) {
                if (owner_.HasEnded()) {
                    items_.clear();
                    isHandling_ = false;
                    co_return;
                }
            } catch (...) {
                Host::HostLog::Exception(std::current_exception());
            }
            item = Dequeue();
        }
        isHandling_ = false;
        OnHandleClear.Raise();
    }

    void Enqueue(TItem item) {
        if (bufferSize_ < 1) return;
        while (items_.size() >= static_cast<std::size_t>(bufferSize_)) Dequeue();
        items_.push_back({std::move(item), static_cast<float>(Host::Time::fixedTime())});
    }

    std::optional<TItem> Dequeue() {
        const auto now = static_cast<float>(Host::Time::fixedTime());
        while (!items_.empty()) {
            ItemWrapper entry = std::move(items_.front());
            items_.pop_front();
            if (entry.time + bufferTime_ < now) continue;
            return std::move(entry.item);
        }
        return std::nullopt;
    }

    std::deque<ItemWrapper> items_;
    Job handler_;
    int bufferSize_;
    float bufferTime_;
    bool isHandling_ = false;
    Host::OwnerScope owner_;
};

}  // namespace Brenn::Commons
