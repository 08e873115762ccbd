#pragma once
// Scoping functions that chain after any expression: run a block on a value and keep the value
// (Also), map a value through a block (Let), keep a value only when a predicate holds (TakeIf),
// fall back when a value is absent (NullOr), convert an untyped object with a fallback (ToType).
//
// "Not null" forms take only references that can point at nothing (pointers, shared and unique
// pointers, host handles): a null one, or a host handle whose object was destroyed, counts as
// absent. A number, a flag or an optional is not accepted there, so 0 or false never reads as
// absent. Each function calls its block at most once.

#include <any>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "Commons/Runtime/NoneTraits.h"
#include "Host/Core/Errors.h"

namespace Brenn::Commons::ObjectEx {

namespace detail {
template <class F>
void RequireBlock(const F& block, const char* name) {
    if constexpr (std::is_constructible_v<bool, const F&>) {
        if (!static_cast<bool>(block)) throw Host::NullReferenceError();
    }
    (void)name;
}
}  // namespace detail

// block(self).
template <class T, class F>
auto Let(const T& self, F&& block) {
    detail::RequireBlock(block, "block");
    return std::forward<F>(block)(self);
}

// Default R when `self` is absent (the block is not called); else block(self).
template <Commons::detail::NullComparable T, class F>
auto LetNotNull(const T& self, F&& block) {
    using R = std::invoke_result_t<F, const T&>;
    if (self == nullptr) return R{};
    detail::RequireBlock(block, "block");
    return std::forward<F>(block)(self);
}

// Calls block with a copy of `self`, then returns `self`: a shared object sees the block's
// changes, a plain value comes back as it was passed.
template <class T, class F>
T Also(T self, F&& block) {
    detail::RequireBlock(block, "block");
    T copy = self;
    std::forward<F>(block)(copy);
    return self;
}

// As Also, but the block runs only when `self` is present; `self` is returned in every case.
template <Commons::detail::NullComparable T, class F>
T AlsoNotNull(T self, F&& block) {
    if (self != nullptr) {
        detail::RequireBlock(block, "block");
        T copy = self;
        std::forward<F>(block)(copy);
    }
    return self;
}

// `obj` as a T when it is one (or derives from it), else `defaultValue` (also for null).
template <class T, class U>
std::shared_ptr<T> ToType(const std::shared_ptr<U>& obj, std::shared_ptr<T> defaultValue) {
    if (auto typed = std::dynamic_pointer_cast<T>(obj)) return typed;
    return defaultValue;
}
template <class T>
T ToType(const std::any& obj, T defaultValue) {
    if (const T* typed = std::any_cast<T>(&obj)) return *typed;
    return defaultValue;
}

// `obj` as a T when it is one, else the default T (also for null / empty).
template <class T, class U>
std::shared_ptr<T> ToTypeOrDefault(const std::shared_ptr<U>& obj) {
    return std::dynamic_pointer_cast<T>(obj);
}
template <class T>
T ToTypeOrDefault(const std::any& obj) {
    if (const T* typed = std::any_cast<T>(&obj)) return *typed;
    return T{};
}

// `self` when predicate(self) holds, else the default T.
template <class T, class F>
T TakeIf(const T& self, F&& predicate) {
    detail::RequireBlock(predicate, "predicate");
    return std::forward<F>(predicate)(self) ? self : T{};
}

// An optional holding `self` when predicate(self) holds, else an empty optional.
template <class T, class F>
std::optional<T> TakeIfOrNull(const T& self, F&& predicate) {
    detail::RequireBlock(predicate, "predicate");
    if (std::forward<F>(predicate)(self)) return self;
    return std::nullopt;
}

// An optional that always holds a value: `self`'s own, or else predicate().
template <class T, class F>
std::optional<T> NullOr(const std::optional<T>& self, F&& predicate) {
    if (self.has_value()) return self;
    detail::RequireBlock(predicate, "predicate");
    return std::forward<F>(predicate)();
}

}  // namespace Brenn::Commons::ObjectEx
