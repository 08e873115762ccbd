#pragma once
// The first matching element of a sequence of plain values, as an optional.

#include <concepts>
#include <functional>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>

#include "Commons/Runtime/NoneTraits.h"

namespace Brenn::Commons::LinqEx {

namespace detail {
using Commons::detail::IsOptional;

// A predicate on the elements of the range R.
// clang-format off
template <class F, class R>
concept PredicateOn = std::predicate<F&, const std::ranges::range_value_t<R>&>;
// clang-format on
}  // namespace detail

// The first element of `source`, or empty for an empty sequence.
template <std::ranges::input_range R>
std::optional<std::ranges::range_value_t<R>> FirstOrNull(R&& source) {
    using T = std::ranges::range_value_t<R>;
    static_assert(!detail::IsOptional<T>::value, "FirstOrNull takes plain values, not optionals");
    for (auto&& element : source) return T(element);
    return std::nullopt;
}

// The first element of `source` for which `predicate` is true; empty when none qualifies. An
// empty predicate (a null function) accepts every element. A failure of the predicate passes to
// the caller.
template <std::ranges::input_range R, detail::PredicateOn<R> F>
std::optional<std::ranges::range_value_t<R>> FirstOrNull(R&& source, F&& predicate) {
    using T = std::ranges::range_value_t<R>;
    static_assert(!detail::IsOptional<T>::value, "FirstOrNull takes plain values, not optionals");
    if constexpr (std::is_constructible_v<bool, const std::remove_cvref_t<F>&>) {
        if (!static_cast<bool>(predicate)) return FirstOrNull(std::forward<R>(source));
    }
    for (auto&& element : source) {
        if (std::invoke(predicate, std::as_const(element))) return T(element);
    }
    return std::nullopt;
}

}  // namespace Brenn::Commons::LinqEx
