/*
 * Builds disposables that run a callback or do nothing, and the bag that holds a group of them.
 * The bag takes items out of its list before disposing them, so a disposal that calls back into
 * the bag never meets a half-processed list.
 */
#include "Host/Rx/Disposable.h"

#include <algorithm>
#include <utility>

namespace Host::Rx {
namespace {

class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}
    void Dispose() override {
        // The member is emptied before the call, so a second Dispose, even one made by the action
        // itself, finds nothing to run.
        if (auto action = std::exchange(action_, nullptr)) action();
    }

private:
    std::function<void()> action_;
};

class EmptyDisposable final : public IDisposable {
public:
    void Dispose() override {}
};

}  // namespace

DisposablePtr Disposable::Create(std::function<void()> action) {
    return std::make_shared<ActionDisposable>(std::move(action));
}

DisposablePtr Disposable::Empty() {
    static const auto empty = std::make_shared<EmptyDisposable>();
    return empty;
}

void CompositeDisposable::Add(DisposablePtr item) {
    if (!item) return;
    if (disposed_) {
        item->Dispose();
        return;
    }
    items_.push_back(std::move(item));
}

bool CompositeDisposable::Remove(const DisposablePtr& item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return false;
    auto removed = std::move(*it);
    items_.erase(it);
    removed->Dispose();
    return true;
}

void CompositeDisposable::Clear() {
    auto items = std::move(items_);
    items_.clear();
    for (auto& item : items) item->Dispose();
}

void CompositeDisposable::Dispose() {
    if (disposed_) return;
    // Set before Clear, so an item added by a disposal under way is disposed at once instead of
    // stored.
    disposed_ = true;
    Clear();
}

}  // namespace Host::Rx
