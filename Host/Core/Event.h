#pragma once
// Comparable callbacks and ordered handler lists.
//
// A Delegate is a callable with an identity: two delegates compare equal when they were made from
// the same free function, or from the same member function of the same object, or when one is a
// copy of the other. That identity is what Event::Remove looks for.
//
// An Event keeps its handlers in subscription order. Add appends; Remove takes out the last handler
// equal to the given one (nothing happens when there is none); Raise calls every handler of the
// list as it stood when Raise began, in order, and does nothing without handlers. The list is an
// immutable snapshot replaced by compare-and-swap, so Add and Remove are safe from any thread and
// from inside a handler.

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Host {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;

    // A free function (or a captureless lambda converted to one).
    Delegate(R (*function)(Args...))  // NOLINT(google-explicit-constructor)
        : call_(function), object_(nullptr), key_(reinterpret_cast<const void*>(function)) {}

    // Any other callable; equal only to copies of this delegate.
    template <class F, class = std::enable_if_t<!std::is_convertible_v<F, R (*)(Args...)> &&
                                                !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F&& callable)  // NOLINT(google-explicit-constructor)
        : call_(std::forward<F>(callable)), token_(std::make_shared<char>()) {
        key_ = token_.get();
    }

    // A member function bound to an object: Delegate<void()>::Bind<&Foo::OnTick>(foo).
    template <auto Method, class T>
    static Delegate Bind(T* object) {
        Delegate d;
        d.call_ = [object](Args... args) -> R {
            return (object->*Method)(std::forward<Args>(args)...);
        };
        d.object_ = object;
        d.key_ = &MethodKey<Method>;
        return d;
    }

    R operator()(Args... args) const { return call_(std::forward<Args>(args)...); }
    explicit operator bool() const noexcept { return static_cast<bool>(call_); }

    friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
        return a.object_ == b.object_ && a.key_ == b.key_;
    }

private:
    template <auto Method>
    static inline const char MethodKey = 0;

    std::function<R(Args...)> call_;
    const void* object_ = nullptr;
    const void* key_ = nullptr;
    std::shared_ptr<char> token_;
};

template <class... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Add(Handler handler) {
        Update([&](const List& old) {
            auto next = std::make_shared<List>(old);
            next->push_back(handler);
            return next;
        });
    }

    void Remove(const Handler& handler) {
        Update([&](const List& old) -> std::shared_ptr<List> {
            for (auto i = old.size(); i-- > 0;) {
                if (old[i] == handler) {
                    auto next = std::make_shared<List>(old);
                    next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                    return next;
                }
            }
            return nullptr;
        });
    }

    Event& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    // Calls the handlers subscribed when the call began, in subscription order.
    void Raise(Args... args) const {
        auto list = handlers_.load();
        if (!list) return;
        for (const auto& h : *list) h(args...);
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    bool HasHandlers() const {
        auto list = handlers_.load();
        return list && !list->empty();
    }
    std::size_t Count() const {
        auto list = handlers_.load();
        return list ? list->size() : 0;
    }

private:
    using List = std::vector<Handler>;

    // Read, combine, compare-and-swap, retry on conflict. The combiner returns null for "no change".
    template <class Combine>
    void Update(Combine combine) {
        static const List kEmpty;
        auto current = handlers_.load();
        for (;;) {
            std::shared_ptr<const List> next = combine(current ? *current : kEmpty);
            if (!next) return;
            if (handlers_.compare_exchange_weak(current, next)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> handlers_;
};

}  // namespace Host
