#pragma once
// Enumeration functions: per-element loops over a sequence (plain or with a running index), a
// counted for-loop, and loops over every index of a length or of a 2D / 3D size; lazy sequences of
// those indices and of a for-loop's values; queries (average of 2D vectors, element with the
// greatest key, all-equal and no-match tests, a random element); joined text; shallow copies of
// hash sets and dictionaries; the size of a rectangular 2D array.
//
// A sequence argument is any input range, or a pointer, shared_ptr or optional holding one; only
// the latter can be none, and a none sequence fails as each function says (usually
// ArgumentNullError naming "source"). Every function reads its sequence at most once, front to
// back, through one begin()/end() pair, and lets go of the iterator when it returns or throws.
// The loops, None and Unanimous stop reading as soon as the answer or a failure is known and
// never copy the sequence; Random copies the elements it may choose from.
//
// A callable is none when it is a null function pointer or an empty std::function. Functions that
// test their callables throw ArgumentNullError with the parameter's name; the others throw
// NullReferenceError when they first need the none callable.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Commons/Runtime/NoneTraits.h"
#include "Host/Core/Arrays.h"
#include "Host/Core/Errors.h"
#include "Host/Math/Math.h"
#include "Host/Math/Random.h"

namespace Brenn::Commons::EnumerableEx {

namespace detail {

using Commons::detail::IsNoneCallable;
using Commons::detail::IsOptional;

template <class F>
void RequireArgument(const F& f, const char* paramName) {
    if (IsNoneCallable(f)) throw Host::ArgumentNullError(paramName);
}

// Calls `f`; a none callable fails with NullReferenceError.
template <class F, class... Args>
decltype(auto) Call(F& f, Args&&... args) {
    return Commons::detail::CallOrThrow(f, std::forward<Args>(args)...);
}

// A handle to a sequence that can be none: a pointer, shared_ptr or optional holding a range.
template <class S>
concept SequenceHandle = !std::ranges::range<S> && requires(const S& handle) {
    static_cast<bool>(handle);
    { *handle } -> std::ranges::input_range;
};

template <class S>
concept Sequence = std::ranges::input_range<S> || SequenceHandle<std::remove_cvref_t<S>>;

// The range behind `source`. A none handle throws ArgumentNullError(paramName), or
// NullReferenceError when paramName is null.
template <class S>
decltype(auto) Open(S&& source, const char* paramName) {
    if constexpr (SequenceHandle<std::remove_cvref_t<S>>) {
        if (!source) {
            if (paramName != nullptr) throw Host::ArgumentNullError(paramName);
            throw Host::NullReferenceError();
        }
        return *source;
    } else {
        (void)paramName;
        return std::forward<S>(source);
    }
}

template <class S>
using RangeOf = std::remove_reference_t<decltype(Open(std::declval<S>(), nullptr))>;
template <class S>
using ElementOf = std::ranges::range_value_t<RangeOf<S>>;

// The default ordering of keys as a three-way comparison. Not-a-number sorts below every other
// float and equal to itself, so that a NaN key never blocks the keys after it.
struct DefaultOrder {
    template <class K>
    int operator()(const K& a, const K& b) const {
        if constexpr (std::is_floating_point_v<K>) {
            const bool nanA = std::isnan(a);
            const bool nanB = std::isnan(b);
            if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? -1 : 1);
        }
        if constexpr (std::three_way_comparable<K>) {
            const auto order = a <=> b;
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        } else {
            return a < b ? -1 : (b < a ? 1 : 0);
        }
    }
};

template <class Range, class KeySelector, class Compare>
ElementOf<Range> MaxBy(Range&& range, KeySelector& keySelector, Compare& compare) {
    using Element = ElementOf<Range>;
    using Key = std::remove_cvref_t<std::invoke_result_t<KeySelector&, const Element&>>;
    auto it = std::ranges::begin(range);
    const auto end = std::ranges::end(range);
    if (it == end) throw Host::InvalidOperationError("Sequence contains no elements.");
    Element best = *it;
    Key bestKey = std::invoke(keySelector, std::as_const(best));
    for (++it; it != end; ++it) {
        auto&& element = *it;
        Key key = std::invoke(keySelector, std::as_const(element));
        if (std::invoke(compare, std::as_const(key), std::as_const(bestKey)) > 0) {
            best = std::forward<decltype(element)>(element);
            bestKey = std::move(key);
        }
    }
    return best;
}

template <class Range, class Selector>
Host::Vector2 Average(Range&& range, Selector& selector) {
    float sumX = 0;
    float sumY = 0;
    std::int64_t count = 0;
    for (auto&& element : range) {
        const Host::Vector2 value = std::invoke(selector, std::forward<decltype(element)>(element));
        sumX += value.x;
        sumY += value.y;
        if (count == std::numeric_limits<std::int64_t>::max()) throw Host::OverflowError();
        ++count;
    }
    if (count == 0) throw Host::InvalidOperationError("NoElements");
    const auto n = static_cast<float>(count);
    return {sumX / n, sumY / n};
}

template <class Element, class Container>
Element PickRandom(const Container& candidates) {
    if (std::ranges::empty(candidates)) return Element{};
    const auto index = Host::Random::Range(0, static_cast<int>(std::ranges::size(candidates)));
    return candidates[static_cast<std::size_t>(index)];
}

// Appends the usual text form of `value`: texts as they are, none (a null pointer or shared_ptr,
// an empty optional) as nothing, a pointee or optional's value as its own form, then a ToString()
// member, then fmt's form.
template <class T>
void AppendText(std::string& out, const T& value) {
    if constexpr (std::is_null_pointer_v<T>) {
        (void)out;
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        if (value != nullptr) out += value;
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(value);
    } else if constexpr (IsOptional<T>::value) {
        if (value.has_value()) AppendText(out, *value);
    } else if constexpr (requires { value.ToString(); }) {
        out += value.ToString();
    } else if constexpr (fmt::is_formattable<T>::value) {
        fmt::format_to(std::back_inserter(out), "{}", value);
    } else if constexpr (requires {
                             static_cast<bool>(value);
                             *value;
                         }) {
        if (value) AppendText(out, *value);
    } else {
        static_assert(sizeof(T) == 0, "this element type has no text form");
    }
}

// A text, or a text that can be none (a null const char*, an empty optional).
template <class T>
concept Text = std::is_convertible_v<const T&, std::string_view> ||
               (IsOptional<T>::value &&
                std::is_convertible_v<const typename T::value_type&, std::string_view>);

template <class Range>
std::string Join(Range&& range, std::string_view separator) {
    std::string out;
    bool first = true;
    for (auto&& element : range) {
        if (!first) out += separator;
        first = false;
        AppendText(out, element);
    }
    return out;
}

}  // namespace detail

// ---- lazy sequences ----

// The positions of a 2D size, y outer and x inner: (0, 0), (1, 0), ..., (size.x - 1, 0), (0, 1),
// ...; empty when either component is 0 or negative. Each begin() starts a new enumeration.
class Indices2D : public std::ranges::view_interface<Indices2D> {
public:
    class iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using value_type = Host::Vector2Int;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        Host::Vector2Int operator*() const { return pos_; }
        iterator& operator++() {
            if (++pos_.x == width_) {
                pos_.x = 0;
                ++pos_.y;
            }
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const iterator&, const iterator&) = default;

    private:
        friend class Indices2D;
        iterator(Host::Vector2Int pos, std::int32_t width) : pos_(pos), width_(width) {}
        Host::Vector2Int pos_;
        std::int32_t width_ = 0;
    };

    Indices2D() = default;
    explicit Indices2D(Host::Vector2Int size) : size_(size) {}

    iterator begin() const { return {{0, 0}, size_.x}; }
    iterator end() const { return {{0, IsEmpty() ? 0 : size_.y}, size_.x}; }

private:
    bool IsEmpty() const { return size_.x <= 0 || size_.y <= 0; }
    Host::Vector2Int size_;
};

// The positions of a 3D size, z outermost, then y, x innermost; empty when any component is 0 or
// negative. Each begin() starts a new enumeration.
class Indices3D : public std::ranges::view_interface<Indices3D> {
public:
    class iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using value_type = Host::Vector3Int;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        Host::Vector3Int operator*() const { return pos_; }
        iterator& operator++() {
            if (++pos_.x == size_.x) {
                pos_.x = 0;
                if (++pos_.y == size_.y) {
                    pos_.y = 0;
                    ++pos_.z;
                }
            }
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const iterator&, const iterator&) = default;

    private:
        friend class Indices3D;
        iterator(Host::Vector3Int pos, Host::Vector3Int size) : pos_(pos), size_(size) {}
        Host::Vector3Int pos_;
        Host::Vector3Int size_;
    };

    Indices3D() = default;
    explicit Indices3D(Host::Vector3Int size) : size_(size) {}

    iterator begin() const { return {{0, 0, 0}, size_}; }
    iterator end() const { return {{0, 0, IsEmpty() ? 0 : size_.z}, size_}; }

private:
    bool IsEmpty() const { return size_.x <= 0 || size_.y <= 0 || size_.z <= 0; }
    Host::Vector3Int size_;
};

// The values of a for-loop: initialValue, iterator(initialValue), ... while condition holds for
// the value about to be produced. Holds the three arguments; each begin() starts an enumeration
// with its own loop value, so enumerations may run one after another or side by side. begin()
// sets the loop value to initialValue and ++ replaces it with iterator(value); either then tests
// condition, and a false answer ends the enumeration for good. Nothing runs before begin().
// The callables are called through a const sequence.
template <class T, class Condition, class Iterator>
class ForSequence : public std::ranges::view_interface<ForSequence<T, Condition, Iterator>> {
public:
    class iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        const T& operator*() const { return *value_; }
        iterator& operator++() {
            if (!ended_) {
                value_ = detail::Call(owner_->iterator_, std::as_const(*value_));
                Test();
            }
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return it.ended_; }

    private:
        friend class ForSequence;
        explicit iterator(const ForSequence* owner) : owner_(owner), value_(owner->initialValue_) {
            Test();
        }
        void Test() { ended_ = !detail::Call(owner_->condition_, std::as_const(*value_)); }

        const ForSequence* owner_ = nullptr;
        std::optional<T> value_;
        bool ended_ = true;
    };

    ForSequence(T initialValue, Condition condition, Iterator next)
        : initialValue_(std::move(initialValue)),
          condition_(std::move(condition)),
          iterator_(std::move(next)) {}

    iterator begin() const { return iterator(this); }
    std::default_sentinel_t end() const { return {}; }

private:
    T initialValue_;
    Condition condition_;
    Iterator iterator_;
};

// 0, 1, ..., length - 1; empty when length is 0 or negative.
inline std::ranges::iota_view<int, int> GetEnumerator(int length) {
    return std::ranges::iota_view<int, int>(0, std::max(length, 0));
}

// The positions of `size`, y outer and x inner.
inline Indices2D GetEnumerator(Host::Vector2Int size) {
    return Indices2D(size);
}

// The positions of `size`, z outermost, then y, x innermost.
inline Indices3D GetEnumerator(Host::Vector3Int size) {
    return Indices3D(size);
}

// The lazy for-loop sequence; looks at none of its arguments until it is enumerated.
template <class T, class C, class I>
ForSequence<T, std::decay_t<C>, std::decay_t<I>> For(T initialValue, C&& condition, I&& iterator) {
    return {std::move(initialValue), std::forward<C>(condition), std::forward<I>(iterator)};
}

// ---- loops ----

// Calls action(element) on each element in order, or action(element, index) with an index that
// counts from 0. Tests "source", then "action", before reading anything.
template <detail::Sequence S, class F>
void ForEach(S&& source, F&& action) {
    auto&& range = detail::Open(std::forward<S>(source), "source");
    detail::RequireArgument(action, "action");
    using Reference = std::ranges::range_reference_t<decltype(range)>;
    if constexpr (std::invocable<F&, Reference>) {
        for (auto&& element : range) std::invoke(action, std::forward<decltype(element)>(element));
    } else {
        static_assert(std::invocable<F&, Reference, int>,
                      "ForEach: the action takes an element, or an element and its index");
        int index = 0;
        for (auto&& element : range) {
            std::invoke(action, std::forward<decltype(element)>(element), index);
            ++index;
        }
    }
}

// The counted loop: for (value = initialValue; condition(value); value = iterator(value))
// action(value). No tests of its own: a none callable throws NullReferenceError when first called.
template <class T, class C, class I, class F>
void ForEach(T initialValue, C&& condition, I&& iterator, F&& action) {
    for (T value = std::move(initialValue); detail::Call(condition, std::as_const(value));
         value = detail::Call(iterator, std::as_const(value))) {
        detail::Call(action, std::as_const(value));
    }
}

// action(0), ..., action(length - 1); nothing when length is 0 or negative.
template <class F>
void ForEach(int length, F&& action) {
    ForEach(GetEnumerator(length), std::forward<F>(action));
}

// action(pos) or action(pos, index) for every position of `size`, in GetEnumerator's order; the
// index is y * size.x + x.
template <class F>
void ForEach(Host::Vector2Int size, F&& action) {
    ForEach(GetEnumerator(size), std::forward<F>(action));
}

// action(pos) or action(pos, index) for every position of `size`, in GetEnumerator's order.
template <class F>
void ForEach(Host::Vector3Int size, F&& action) {
    ForEach(GetEnumerator(size), std::forward<F>(action));
}

// ---- queries and aggregates ----

// (sum of x / count, sum of y / count), summed in single precision in sequence order. An empty
// sequence throws InvalidOperationError("NoElements").
template <detail::Sequence S>
Host::Vector2 Average(S&& source) {
    auto&& range = detail::Open(std::forward<S>(source), "source");
    auto identity = [](const Host::Vector2& value) { return value; };
    return detail::Average(range, identity);
}

// Average of selector(element), selected once per element in sequence order.
template <detail::Sequence S, class F>
Host::Vector2 Average(S&& source, F&& selector) {
    auto&& range = detail::Open(std::forward<S>(source), "source");
    detail::RequireArgument(selector, "selector");
    return detail::Average(range, selector);
}

// The element with the greatest keySelector(element), the earliest of equal keys; keySelector
// runs once per element. An empty sequence throws InvalidOperationError.
template <detail::Sequence S, class K>
detail::ElementOf<S> MaxBy(S&& source, K&& keySelector) {
    auto&& range = detail::Open(std::forward<S>(source), "source");
    detail::RequireArgument(keySelector, "keySelector");
    detail::DefaultOrder order;
    return detail::MaxBy(range, keySelector, order);
}

// As MaxBy, ordered by comparer(newKey, bestKey): a result above 0 makes the new element the best.
template <detail::Sequence S, class K, class C>
detail::ElementOf<S> MaxBy(S&& source, K&& keySelector, C&& comparer) {
    auto&& range = detail::Open(std::forward<S>(source), "source");
    detail::RequireArgument(keySelector, "keySelector");
    detail::RequireArgument(comparer, "comparer");
    return detail::MaxBy(range, keySelector, comparer);
}

// True when the sequence is empty or every element == the first; stops at the first that is not.
// A none sequence throws NullReferenceError.
template <detail::Sequence S>
bool Unanimous(S&& enumerable) {
    auto&& range = detail::Open(std::forward<S>(enumerable), nullptr);
    auto it = std::ranges::begin(range);
    const auto end = std::ranges::end(range);
    if (it == end) return true;
    const detail::ElementOf<S> first = *it;
    for (++it; it != end; ++it) {
        if (!(first == *it)) return false;
    }
    return true;
}

// True when no element satisfies predicate; stops at the first that does.
template <detail::Sequence S, class P>
bool None(S&& source, P&& predicate) {
    auto&& range = detail::Open(std::forward<S>(source), "source");
    detail::RequireArgument(predicate, "predicate");
    for (auto&& element : range) {
        if (std::invoke(predicate, std::as_const(element))) return false;
    }
    return true;
}

// An element drawn with equal chances from Host::Random; the default T, with no draw, when the
// sequence is empty.
template <detail::Sequence S>
detail::ElementOf<S> Random(S&& source) {
    using Element = detail::ElementOf<S>;
    auto&& range = detail::Open(std::forward<S>(source), "source");
    if constexpr (std::ranges::random_access_range<decltype(range)> &&
                  std::ranges::sized_range<decltype(range)>) {
        return detail::PickRandom<Element>(range);
    } else {
        std::vector<Element> copy;
        for (auto&& element : range) copy.emplace_back(std::forward<decltype(element)>(element));
        return detail::PickRandom<Element>(copy);
    }
}

// A random element among those that satisfy predicate (tested on every element, in order); the
// default T, with no draw, when none does.
template <detail::Sequence S, class P>
detail::ElementOf<S> Random(S&& source, P&& predicate) {
    using Element = detail::ElementOf<S>;
    auto&& range = detail::Open(std::forward<S>(source), "source");
    detail::RequireArgument(predicate, "predicate");
    std::vector<Element> matches;
    for (auto&& element : range) {
        if (std::invoke(predicate, std::as_const(element))) {
            matches.emplace_back(std::forward<decltype(element)>(element));
        }
    }
    return detail::PickRandom<Element>(matches);
}

// (length of dimension 0, length of dimension 1).
template <class T>
Host::Vector2Int Size(const Host::Array2D<T>& array2D) {
    return {array2D.GetLength(0), array2D.GetLength(1)};
}

// ---- text ----

// The text form of every element joined with ", "; a none element gives empty text. For a
// sequence that can be none the result is an optional, empty when the sequence is none.
template <detail::Sequence S>
auto FormatString(S&& source) {
    if constexpr (detail::SequenceHandle<std::remove_cvref_t<S>>) {
        if (!source) return std::optional<std::string>();
        return std::optional<std::string>(detail::Join(*source, ", "));
    } else {
        return detail::Join(source, ", ");
    }
}

// The texts joined with `separator` between neighbours; none texts (a null const char*, an empty
// optional) and a none separator count as empty text.
template <detail::Sequence S, class Separator>
std::string JoinWith(S&& source, const Separator& separator) {
    static_assert(detail::Text<detail::ElementOf<S>>, "JoinWith joins texts");
    static_assert(detail::Text<std::decay_t<Separator>>, "JoinWith: the separator is a text");
    auto&& range = detail::Open(std::forward<S>(source), "source");
    std::string separatorText;
    detail::AppendText(separatorText, separator);
    return detail::Join(range, separatorText);
}

// ---- copies ----

// A new hash set with the same elements (shared_ptr elements share their objects), under the
// default hash and equality of T whatever the source uses.
template <class T, class Hash, class Equal, class Alloc>
std::unordered_set<T> ShadowClone(const std::unordered_set<T, Hash, Equal, Alloc>& hashSet) {
    if constexpr (std::is_same_v<std::unordered_set<T, Hash, Equal, Alloc>,
                                 std::unordered_set<T>>) {
        return hashSet;
    } else {
        return std::unordered_set<T>(hashSet.begin(), hashSet.end());
    }
}

// A new dictionary with the same key-value pairs, under the default hash and equality of T. Keys
// that the source keeps apart but the default equality finds equal throw ArgumentError.
template <class T, class R, class Hash, class Equal, class Alloc>
std::unordered_map<T, R> ShadowClone(const std::unordered_map<T, R, Hash, Equal, Alloc>& dict) {
    if constexpr (std::is_same_v<std::unordered_map<T, R, Hash, Equal, Alloc>,
                                 std::unordered_map<T, R>>) {
        return dict;
    } else {
        std::unordered_map<T, R> copy;
        copy.reserve(dict.size());
        for (const auto& [key, value] : dict) {
            if (!copy.emplace(key, value).second) {
                throw Host::ArgumentError("An item with the same key has already been added.");
            }
        }
        return copy;
    }
}

}  // namespace Brenn::Commons::EnumerableEx
