#pragma once
// Comparable callbacks and ordered handler lists.
//
// A Delegate is a callable with an identity: two delegates compare equal when they were made from
// the same free function, or from the same member function of the same object, or when one is a
// copy of the other. That identity is what Event::Remove looks for.
//
// An Event keeps its handlers in subscription order. Add appends; Remove takes out the last handler
// equal to the given one (nothing happens when there is none); Raise calls every handler of the
// list as it stood when Raise began, in order, and does nothing without handlers. An Add or Remove
// during a delivery replaces the list with a changed copy (the delivery goes on over the list it
// began with, which is freed when the outermost delivery ends); otherwise the list changes in
// place. Main thread only, like the rest of the host (other threads post to the main thread).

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

    void Add(Handler handler) { Writable().push_back(std::move(handler)); }

    void Remove(const Handler& handler) {
        if (!list_) return;
        for (auto i = list_->size(); i-- > 0;) {
            if ((*list_)[i] == handler) {
                auto& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                if (list.empty() && raising_ == 0) list_.reset();
                return;
            }
        }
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
        const List* list = list_.get();
        if (!list) return;
        Delivery delivery(*this);
        for (const auto& h : *list) h(args...);
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    bool HasHandlers() const noexcept { return list_ && !list_->empty(); }
    std::size_t Count() const noexcept { return list_ ? list_->size() : 0; }

private:
    using List = std::vector<Handler>;

    // Counts the deliveries in progress; the outermost one frees the lists they read.
    class Delivery {
    public:
        explicit Delivery(const Event& event) noexcept : event_(event) { ++event_.raising_; }
        ~Delivery() {
            if (--event_.raising_ == 0 && !event_.retired_.empty()) event_.retired_.clear();
        }
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;

    private:
        const Event& event_;
    };

    // The list to change: this one, or a copy of it when a delivery may be reading it.
    List& Writable() {
        if (raising_ == 0) {
            if (!list_) list_ = std::make_unique<List>();
            return *list_;
        }
        auto copy = list_ ? std::make_unique<List>(*list_) : std::make_unique<List>();
        if (list_) retired_.push_back(std::move(list_));
        list_ = std::move(copy);
        return *list_;
    }

    std::unique_ptr<List> list_;  // null: no handlers
    mutable std::vector<std::unique_ptr<List>> retired_;
    mutable unsigned raising_ = 0;
};

}  // namespace Host
