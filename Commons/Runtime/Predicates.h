#pragma once
// Ready-made predicates for filters (std::views::filter(items, Predicates::NotNull<Ptr>)).
//
// "None" is a value that compares equal to nullptr (a null pointer, shared or unique pointer,
// empty function, or a host handle whose object was destroyed) or an empty optional. A plain
// value is never none.

#include <concepts>
#include <optional>

#include "Host/Core/Errors.h"

namespace Brenn::Commons::Predicates {

namespace detail {

// Types that can hold none by pointing at nothing.
template <class T>
concept Reference = requires(const T& t) {
    { t == nullptr } -> std::convertible_to<bool>;
};

template <class T>
concept Optional = requires(const T& t) {
    { t.has_value() } -> std::same_as<bool>;
    { t == std::nullopt } -> std::convertible_to<bool>;
};

}  // namespace detail

// True when `t` is none: a reference that points at nothing or an empty optional. Default(0)
// and Default(false) are false.
template <class T>
bool Default(const T& t) {
    if constexpr (detail::Reference<T>) {
        return t == nullptr;
    } else if constexpr (detail::Optional<T>) {
        return !t.has_value();
    } else {
        return false;
    }
}

// !Default(t).
template <class T>
bool NotDefault(const T& t) {
    return !Default(t);
}

// True when the reference `t` points at nothing.
template <detail::Reference T>
bool Null(const T& t) {
    return t == nullptr;
}

// True when the reference `t` points at something.
template <detail::Reference T>
bool NotNull(const T& t) {
    return t != nullptr;
}

// Not implemented: throws NotImplementedError on every call, whatever `arg` is.
template <class T>
[[noreturn]] bool NotEmpty(const T& arg) {
    (void)arg;
    throw Host::NotImplementedError();
}

}  // namespace Brenn::Commons::Predicates
