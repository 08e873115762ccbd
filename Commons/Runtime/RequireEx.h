#pragma once
// Lazy creation of a collection or object held in a variable of the caller: the variable is
// filled on first use and what it holds is returned.

#include <concepts>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace Brenn::Commons::RequireEx {

namespace detail {
// Default-constructible types that cannot point at nothing.
// clang-format off
template <class T>
concept PlainValue = std::default_initializable<T> && !std::is_pointer_v<T> &&
                     !requires(const T& t) { t == nullptr; };
// clang-format on
}  // namespace detail

// The set `data` holds; when it holds none, a new empty set is stored in it first.
template <class T>
std::shared_ptr<std::unordered_set<T>> RequireOrEmpty(
    std::shared_ptr<std::unordered_set<T>>& data) {
    if (data == nullptr) data = std::make_shared<std::unordered_set<T>>();
    return data;
}

// The dictionary `data` holds; when it holds none, a new empty dictionary is stored in it first.
template <class T, class R>
std::shared_ptr<std::unordered_map<T, R>> RequireOrEmpty(
    std::shared_ptr<std::unordered_map<T, R>>& data) {
    if (data == nullptr) data = std::make_shared<std::unordered_map<T, R>>();
    return data;
}

// The object `data` holds; when it holds none, a new T made by its constructor without arguments
// is stored in it first.
template <std::default_initializable T>
std::shared_ptr<T> RequireOrNew(std::shared_ptr<T>& data) {
    if (data == nullptr) data = std::make_shared<T>();
    return data;
}

// A plain value is never none: its value is returned and nothing is created.
template <detail::PlainValue T>
T RequireOrNew(T& data) {
    return data;
}

}  // namespace Brenn::Commons::RequireEx
