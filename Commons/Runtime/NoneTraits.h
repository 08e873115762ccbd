#pragma once
// What "none" means for the callables and optional values that the Ex functions take: a null
// function pointer or member pointer and an empty std::function are none callables; a lambda
// never is. Shared by the Ex headers; not part of their interface.

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "Host/Core/Errors.h"

namespace Brenn::Commons::detail {

template <class T>
struct IsStdFunction : std::false_type {};
template <class Signature>
struct IsStdFunction<std::function<Signature>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Types that can hold none by pointing at nothing (optionals excluded: an optional<T*> compares
// its value with nullptr, and an empty optional would then count as a value).
template <class T>
concept NullComparable = !IsOptional<std::remove_cvref_t<T>>::value && requires(const T& t) {
    { t == nullptr } -> std::convertible_to<bool>;
};

// Types whose values can be none: references that can point at nothing, and optionals.
template <class T>
concept CanBeNone = NullComparable<T> || IsOptional<std::remove_cvref_t<T>>::value;

// True when `value` is none (see the top of this file).
template <class T>
bool IsNone(const T& value) {
    if constexpr (IsOptional<std::remove_cvref_t<T>>::value) {
        return !value.has_value();
    } else if constexpr (NullComparable<T>) {
        return value == nullptr;
    } else {
        (void)value;
        return false;
    }
}

// Callables that can be none.
template <class F>
concept NullableCallable =
    std::is_pointer_v<std::remove_cvref_t<F>> || std::is_member_pointer_v<std::remove_cvref_t<F>> ||
    IsStdFunction<std::remove_cvref_t<F>>::value;

template <class F>
bool IsNoneCallable(const F& f) {
    if constexpr (NullableCallable<F>) {
        return !f;
    } else {
        (void)f;
        return false;
    }
}

// Calls `f`; a none callable fails with NullReferenceError.
template <class F, class... Args>
decltype(auto) CallOrThrow(F& f, Args&&... args) {
    if (IsNoneCallable(f)) throw Host::NullReferenceError();
    return std::invoke(f, std::forward<Args>(args)...);
}

}  // namespace Brenn::Commons::detail
