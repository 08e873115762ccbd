#pragma once
// An observable list: every change made through it is sent to its subscribers as
// (previous, current, transition), the transition being a new object of one of the nested
// transition classes that says what happened and where. A new subscriber is first handed a copy
// of the whole contents (a ListTransition), then every later change. Nothing compares values:
// writing an equal value, clearing an empty list and adding a default value all notify.
//
// Two modes, fixed at construction:
// - list mode: the elements live in a shared std::vector, made by the list or the caller's own,
//   wrapped without copying. Reads see the caller's direct changes, which send nothing.
// - delegate mode: the elements live elsewhere, as an array that the list reads through a getter
//   and replaces on every change by handing a new array to a setter. The list never changes an
//   array that the getter returned. A getter that returns null is read as an empty array.
//   Getter and setter calls per operation (exactly these, in this order):
//     Count, operator[], IndexOf, Contains, CopyTo, GetEnumerator, Collect: 1 getter call
//       (Count and Collect make none when there is no getter)
//     Add: 2 getter calls (the new array; Count once the setter returned), 1 setter call
//     Insert: 1 getter call, 1 setter call
//     Remove: 1 getter call for the search; when found 1 more and 1 setter call
//     RemoveAt, SetValue: 2 getter calls (the element; the new array), 1 setter call
//     Clear: no getter call, 1 setter call with an empty array
//   Without a getter, Count is 0, Collect sends a ListTransition without an array, Clear needs
//   only the setter, and everything else throws Host::NullReferenceError before any change.
//   Without a setter, a change throws Host::NullReferenceError where it would call the setter,
//   after the getter calls that come before it; nothing is stored or sent.
//
// The indexer: operator[] reads an element, SetValue(index, value) is the indexer write. The
// list is a range (begin/end) over copies of its elements.
//
// Failures: a bad index throws Host::ArgumentOutOfRangeError("index") before anything changes
// (0 to Count() - 1 for reads, writes and RemoveAt, 0 to Count() for Insert); nothing is sent.
//
// Delivery: synchronous inside the changing call, after the change, to the subscribers in
// subscription order; a subscriber added during a delivery does not receive it. A change made by
// a subscriber during a delivery is applied and sent to every subscriber before the remaining
// subscribers receive the notification in progress. A subscriber that throws is handed to the
// unhandled-error handler (Host/Rx/Errors.h); the change returns normally and the others still
// receive it. Lists are shared objects; they cannot be copied or moved. Main thread only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "Commons/Runtime/ArrayEx.h"
#include "Commons/Runtime/ObjectEx.h"
#include "Host/Core/Errors.h"
#include "Host/Rx/Disposable.h"
#include "Host/Rx/Subject.h"
#include "Reactives/Runtime/Reactive.h"

namespace Brenn::Reactives {

template <class T>
class ReactiveList;

// Root of every ReactiveList; holds the static factories.
class ReactiveListBase {
public:
    virtual ~ReactiveListBase() = default;
    ReactiveListBase(const ReactiveListBase&) = delete;
    ReactiveListBase& operator=(const ReactiveListBase&) = delete;

    // A list-mode list over `list`, not copied. A null `list` gives a list without storage that
    // behaves as a delegate-mode list without getter and setter.
    template <class T>
    static std::shared_ptr<ReactiveList<T>> Of(std::shared_ptr<std::vector<T>> list);
    // A delegate-mode list over `getter` and `setter`; calls neither.
    template <class T>
    static std::shared_ptr<ReactiveList<T>> Delegate(typename ReactiveList<T>::Getter getter,
                                                     typename ReactiveList<T>::Setter setter);

protected:
    ReactiveListBase() = default;
};

template <class T>
class ReactiveList : public ReactiveListBase {
public:
    using Vector = std::vector<T>;
    using ListPtr = std::shared_ptr<std::vector<T>>;
    // Delegate mode: the current elements, or null.
    using Getter = std::function<std::shared_ptr<const Vector>()>;
    // Delegate mode: receives a new array after every change.
    using Setter = std::function<void(std::shared_ptr<Vector>)>;
    using Notification = ReactiveNotification<T>;
    // The callback of subscribers: (previous, current, transition).
    using Action = ReactiveAction<T>;

    // ---- transitions: one new object per notification, told apart by type ----

    // The first call of Collect: a copy of every element, or null (delegate mode without a
    // getter, or a getter that returned null).
    class ListTransition final : public IReactiveTransition {
    public:
        explicit ListTransition(std::shared_ptr<const Vector> array) : array_(std::move(array)) {}
        const std::shared_ptr<const Vector>& Array() const { return array_; }

    private:
        const std::shared_ptr<const Vector> array_;
    };

    // Add: the index of the new element (Count() after the add, minus one) and the element.
    class AddTransition final : public IReactiveTransition {
    public:
        AddTransition(int index, T item) : index_(index), item_(std::move(item)) {}
        int Index() const { return index_; }
        const T& Item() const { return item_; }

    private:
        const int index_;
        const T item_;
    };

    // Insert: where the element went and the element.
    class InsertTransition final : public IReactiveTransition {
    public:
        InsertTransition(int index, T item) : index_(index), item_(std::move(item)) {}
        int Index() const { return index_; }
        const T& Item() const { return item_; }

    private:
        const int index_;
        const T item_;
    };

    // Remove and RemoveAt: where the element was and the element (for Remove, its argument).
    class RemoveTransition final : public IReactiveTransition {
    public:
        RemoveTransition(int index, T item) : index_(index), item_(std::move(item)) {}
        int Index() const { return index_; }
        const T& Item() const { return item_; }

    private:
        const int index_;
        const T item_;
    };

    // SetValue: the index, the element before and the element written.
    class SetTransition final : public IReactiveTransition {
    public:
        SetTransition(int index, T previous, T current)
            : index_(index), previous_(std::move(previous)), current_(std::move(current)) {}
        int Index() const { return index_; }
        const T& Previous() const { return previous_; }
        const T& Current() const { return current_; }

    private:
        const int index_;
        const T previous_;
        const T current_;
    };

    // Clear.
    class ClearTransition final : public IReactiveTransition {};

    // ---- enumeration ----

    // Walks the wrapped list (list mode) or the array that the getter returned when the walk
    // began (delegate mode), handing out copies of the elements. In list mode, a change made
    // through this list while a walk is in progress makes the walk throw
    // Host::InvalidOperationError at its next step. Valid while the list lives.
    class Enumerator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        T operator*() const {
            if (index_ >= items_->size()) throw Host::InvalidOperationError();
            return (*items_)[index_];
        }
        Enumerator& operator++() {
            CheckVersion();
            ++index_;
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const {
            CheckVersion();
            return index_ >= items_->size();
        }

    private:
        friend class ReactiveList;
        Enumerator(std::shared_ptr<const Vector> items, const std::uint64_t* version)
            : items_(std::move(items)), version_(version), expected_(version ? *version : 0) {}
        void CheckVersion() const {
            if (version_ && *version_ != expected_) {
                throw Host::InvalidOperationError(
                    "Collection was modified; enumeration operation may not execute.");
            }
        }

        std::shared_ptr<const Vector> items_;
        const std::uint64_t* version_ = nullptr;
        std::uint64_t expected_ = 0;
        std::size_t index_ = 0;
    };

    // ---- construction ----

    // List mode over a new empty list.
    ReactiveList() : _list(std::make_shared<Vector>()) {}
    // List mode over `list`, not copied; a null `list` leaves the list without storage.
    explicit ReactiveList(ListPtr list) : _list(std::move(list)) {}
    // Delegate mode; calls neither function.
    ReactiveList(Getter getter, Setter setter)
        : _getter(std::move(getter)), _setter(std::move(setter)) {}

    // ---- reads (they send nothing) ----

    int Count() const {
        if (_list) return static_cast<int>(_list->size());
        if (!_getter) return 0;
        const auto array = _getter();
        return array ? static_cast<int>(array->size()) : 0;
    }

    bool IsReadOnly() const { return false; }

    // The element at `index`.
    T operator[](int index) const {
        if (_list) return (*_list)[Checked(*_list, index)];
        const auto array = Elements();
        return (*array)[Checked(*array, index)];
    }

    // The first index whose element equals `item`, or -1.
    int IndexOf(const T& item) const {
        if (_list) return Commons::ArrayEx::IndexOf(*_list, item);
        return Commons::ArrayEx::IndexOf(*Elements(), item);
    }

    bool Contains(const T& item) const { return IndexOf(item) >= 0; }

    // Copies every element, in order, into `array` from `arrayIndex` on. A negative index throws
    // Host::ArgumentOutOfRangeError("arrayIndex"); a destination too short for every element
    // throws Host::ArgumentError. Nothing is sent.
    void CopyTo(std::span<T> array, int arrayIndex) const {
        const std::shared_ptr<const Vector> items = _list ? _list : Elements();
        if (arrayIndex < 0) throw Host::ArgumentOutOfRangeError("arrayIndex");
        if (array.size() < static_cast<std::size_t>(arrayIndex) + items->size()) {
            throw Host::ArgumentError(
                "Destination array was not long enough. Check the destination index, length, "
                "and the array's lower bounds. (Parameter 'array')");
        }
        std::copy(items->begin(), items->end(), array.begin() + arrayIndex);
    }

    Enumerator GetEnumerator() const {
        if (_list) return Enumerator(_list, &version_);
        return Enumerator(Elements(), nullptr);
    }
    Enumerator begin() const { return GetEnumerator(); }
    std::default_sentinel_t end() const { return {}; }

    // ---- changes (each returns after its notification reached every subscriber) ----

    // Appends `item`; sends (default, item, AddTransition(Count() - 1, item)).
    void Add(T item) {
        if (_list) {
            _list->push_back(item);
            ++version_;
        } else {
            const auto old = Elements();
            auto next = std::make_shared<Vector>();
            next->reserve(old->size() + 1);
            next->insert(next->end(), old->begin(), old->end());
            next->push_back(item);
            Store(std::move(next));
        }
        const int index = Count() - 1;
        Send(T{}, item, std::make_shared<AddTransition>(index, item));
    }

    // Inserts `item` at `index` (Count() appends); sends (default, item, InsertTransition).
    void Insert(int index, T item) {
        if (_list) {
            Checked(*_list, index, /*allowEnd=*/true);
            _list->insert(_list->begin() + index, item);
            ++version_;
        } else {
            Replace(*Elements(), [&](Vector& copy) {
                Checked(copy, index, /*allowEnd=*/true);
                copy.insert(copy.begin() + index, item);
            });
        }
        Send(T{}, item, std::make_shared<InsertTransition>(index, item));
    }

    // Removes the first element equal to `item` and sends (item, default,
    // RemoveTransition(its index, item)); false, and nothing sent, when there is none.
    bool Remove(const T& item) {
        const int index = IndexOf(item);
        if (index < 0) return false;
        RemoveFromStorage(index);
        Send(item, T{}, std::make_shared<RemoveTransition>(index, item));
        return true;
    }

    // Removes the element at `index`; sends (element, default, RemoveTransition(index, element)).
    void RemoveAt(int index) {
        T removed = (*this)[index];
        RemoveFromStorage(index);
        Send(removed, T{}, std::make_shared<RemoveTransition>(index, removed));
    }

    // The indexer write: replaces the element at `index` by `value`; sends
    // (element before, value, SetTransition(index, element before, value)).
    void SetValue(int index, T value) {
        T previous = (*this)[index];
        if (_list) {
            (*_list)[static_cast<std::size_t>(index)] = value;
            ++version_;
        } else {
            Replace(*Elements(), [&](Vector& copy) { copy[Checked(copy, index)] = value; });
        }
        Send(previous, value, std::make_shared<SetTransition>(index, previous, value));
    }

    // Removes every element; sends (default, default, ClearTransition). Delegate mode hands the
    // setter an empty array without calling the getter.
    void Clear() {
        if (_list) {
            _list->clear();
            ++version_;
        } else {
            Store(std::make_shared<Vector>());
        }
        Send(T{}, T{}, std::make_shared<ClearTransition>());
    }

    // ---- subscription ----

    // Calls action(default, default, ListTransition(copy of the elements)) at once, then
    // subscribes it to every later change. A failure of that first call reaches the caller and
    // subscribes nothing; a change made inside it is not sent to this action. Throws
    // NullReferenceError for an empty action.
    Host::Rx::DisposablePtr Collect(Action action) {
        if (!action) throw Host::NullReferenceError();
        std::shared_ptr<const Vector> snapshot;
        if (_list) {
            snapshot = std::make_shared<const Vector>(*_list);
        } else if (_getter) {
            if (const auto array = _getter()) snapshot = std::make_shared<const Vector>(*array);
        }
        action(T{}, T{}, std::make_shared<ListTransition>(std::move(snapshot)));
        return _transitionSubject.Subscribe([action = std::move(action)](const Notification& n) {
            action(n.previous, n.current, n.transition);
        });
    }

private:
    // The getter's array, null read as empty; NullReferenceError without a getter.
    std::shared_ptr<const Vector> Elements() const {
        if (!_getter) throw Host::NullReferenceError();
        return Commons::ObjectEx::Let(_getter(), [](std::shared_ptr<const Vector> array) {
            return array ? array : std::make_shared<const Vector>();
        });
    }

    // `index` as a vector position; ArgumentOutOfRangeError outside 0 to size - 1 (or to size).
    static std::size_t Checked(const Vector& array, int index, bool allowEnd = false) {
        const std::size_t limit = array.size() + (allowEnd ? 1 : 0);
        if (index < 0 || static_cast<std::size_t>(index) >= limit) {
            throw Host::ArgumentOutOfRangeError("index");
        }
        return static_cast<std::size_t>(index);
    }

    void Store(std::shared_ptr<Vector> next) {
        if (!_setter) throw Host::NullReferenceError();
        _setter(std::move(next));
    }

    // Delegate mode: applies `change` to a copy of `old` and hands the copy to the setter.
    template <class Change>
    void Replace(const Vector& old, Change&& change) {
        Store(Commons::ObjectEx::Also(std::make_shared<Vector>(old),
                                      [&](const std::shared_ptr<Vector>& copy) { change(*copy); }));
    }

    void RemoveFromStorage(int index) {
        if (_list) {
            _list->erase(_list->begin() + static_cast<std::ptrdiff_t>(Checked(*_list, index)));
            ++version_;
        } else {
            Replace(*Elements(), [&](Vector& copy) {
                copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(Checked(copy, index)));
            });
        }
    }

    void Send(T previous, T current, ReactiveTransitionPtr transition) {
        _transitionSubject.OnNext(
            Notification{std::move(previous), std::move(current), std::move(transition)});
    }

    const ListPtr _list;
    const Getter _getter;
    const Setter _setter;
    Host::Rx::Subject<Notification> _transitionSubject;
    // Changes made through this list in list mode; a walk in progress checks it.
    std::uint64_t version_ = 0;
};

template <class T>
std::shared_ptr<ReactiveList<T>> ReactiveListBase::Of(std::shared_ptr<std::vector<T>> list) {
    return std::make_shared<ReactiveList<T>>(std::move(list));
}

template <class T>
std::shared_ptr<ReactiveList<T>> ReactiveListBase::Delegate(
    typename ReactiveList<T>::Getter getter, typename ReactiveList<T>::Setter setter) {
    return std::make_shared<ReactiveList<T>>(std::move(getter), std::move(setter));
}

}  // namespace Brenn::Reactives
