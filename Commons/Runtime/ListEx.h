#pragma once
// Halving searches over a list sorted ascending (under the comparer, when one is given).
// Both return the index of an equal element when they meet one; otherwise the ceiling search
// returns the index of the nearest greater element and the floor search that of the nearest
// smaller one. An item below the first element gives -1 and one above the last gives the list's
// count, in both searches; an empty list gives 0.

#include <fmt/format.h>

#include <compare>
#include <concepts>
#include <functional>
#include <type_traits>
#include <vector>

#include "Host/Core/Errors.h"

namespace Brenn::Commons::ListEx {

// Compares (element, item): below zero, zero or above zero.
template <class T>
using Comparer = std::function<int(const T&, const T&)>;

namespace detail {

template <class T>
int CompareOwn(const T& element, const T& item, const char* typeName) {
    if constexpr (std::three_way_comparable<T>) {
        const auto order = element <=> item;
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    } else {
        (void)element;
        (void)item;
        throw Host::InvalidOperationError(fmt::format("{0} is not Comparable.", typeName));
    }
}

template <class T>
int BinarySearch(const std::vector<T>& list, int start, int end, const T& item,
                 const Comparer<T>& comparer, bool floorOrCeil, const char* typeName) {
    while (start <= end) {
        const int mid = (start + end) / 2;
        const int result = comparer
                               ? comparer(list[static_cast<std::size_t>(mid)], item)
                               : CompareOwn(list[static_cast<std::size_t>(mid)], item, typeName);
        if (result < 0) {
            start = mid + 1;
        } else if (result == 0) {
            return mid;
        } else {
            end = mid - 1;
        }
    }
    const int count = static_cast<int>(list.size());
    if (start >= count) return count;
    if (end < 0) return -1;
    return floorOrCeil ? end : start;
}

}  // namespace detail

// `typeName` names T in the error raised when T has no ordering of its own.
template <class T>
int BinaryCeilSearch(const std::vector<T>& list, const T& item,
                     const std::type_identity_t<Comparer<T>>& comparer = nullptr,
                     const char* typeName = "T") {
    return detail::BinarySearch(list, 0, static_cast<int>(list.size()) - 1, item, comparer, false,
                                typeName);
}

template <class T>
int BinaryFloorSearch(const std::vector<T>& list, const T& item,
                      const std::type_identity_t<Comparer<T>>& comparer = nullptr,
                      const char* typeName = "T") {
    return detail::BinarySearch(list, 0, static_cast<int>(list.size()) - 1, item, comparer, true,
                                typeName);
}

}  // namespace Brenn::Commons::ListEx
