#pragma once
// Subscriptions and the bag that holds them.
//
// A subscription is a shared IDisposable: dropping the last reference does not unsubscribe (as in
// every reactive-stream library), Dispose does. Dispose is idempotent.

#include <functional>
#include <memory>
#include <vector>

namespace Host::Rx {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

using DisposablePtr = std::shared_ptr<IDisposable>;

namespace Disposable {
// A disposable that runs `action` on its first Dispose.
DisposablePtr Create(std::function<void()> action);
// A disposable that does nothing.
DisposablePtr Empty();
}  // namespace Disposable

// The subscription bag. Disposing it disposes everything it holds, in the order added; adding to
// a disposed bag disposes the new item at once. Clear disposes the items and keeps the bag usable.
class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    ~CompositeDisposable() override = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    void Add(DisposablePtr item);
    // Removes `item` and disposes it; false when the bag does not hold it.
    bool Remove(const DisposablePtr& item);
    void Clear();
    void Dispose() override;

    bool IsDisposed() const { return disposed_; }
    std::size_t Count() const { return items_.size(); }

private:
    std::vector<DisposablePtr> items_;
    bool disposed_ = false;
};

// Adds `item` to `bag` and returns it, for chaining after Subscribe.
inline DisposablePtr AddTo(DisposablePtr item, CompositeDisposable& bag) {
    bag.Add(item);
    return item;
}

}  // namespace Host::Rx
