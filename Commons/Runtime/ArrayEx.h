#pragma once
// Array access functions: a first-index search over a one-dimensional array, range tests of
// integer positions against sizes and rectangular arrays, and element access of rectangular two-
// and three-dimensional arrays by an integer position, with and without a range test.
//
// A position addresses x in dimension 0, y in dimension 1 and z in dimension 2. Every direct
// element access is checked: a coordinate that is negative or not below its length throws
// Host::IndexOutOfRangeError.

#include <algorithm>
#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Commons/Runtime/NoneTraits.h"
#include "Host/Core/Arrays.h"
#include "Host/Core/Errors.h"
#include "Host/Math/Math.h"

namespace Brenn::Commons::ArrayEx {

namespace detail {

using Commons::detail::CanBeNone;
using Commons::detail::IsNone;

// Only element types whose values can be none (pointers, shared handles, host handles, functions
// and optionals; Commons/Runtime/NoneTraits.h) make GetOrPut call its factory.
template <class T, class Array, class... Coordinates>
T GetOrPut(Array& array, auto&& value, Coordinates... coordinates) {
    T& element = array(coordinates...);
    if constexpr (CanBeNone<T>) {
        if (IsNone(element)) element = value();
    }
    return element;
}

}  // namespace detail

// ---- one dimension ----

// Index of the first element equal to `item` (T's own ==), or -1 when there is none.
template <class T>
int IndexOf(const std::vector<T>& array, const T& item) {
    const auto it = std::find(array.begin(), array.end(), item);
    return it == array.end() ? -1 : static_cast<int>(it - array.begin());
}

// ---- two dimensions ----

// True when 0 <= pos.x < length of dimension 0 and 0 <= pos.y < length of dimension 1.
template <class T>
bool InBoundary(const Host::Array2D<T>& array, Host::Vector2Int pos) {
    return pos.x >= 0 && pos.x < array.GetLength(0) && pos.y >= 0 && pos.y < array.GetLength(1);
}

// True when 0 <= pos.x < size.x and 0 <= pos.y < size.y.
inline bool Contains(Host::Vector2Int size, Host::Vector2Int pos) {
    return pos.x >= 0 && pos.x < size.x && pos.y >= 0 && pos.y < size.y;
}

// The element at `pos`; IndexOutOfRangeError outside the array.
template <class T>
T Get(const Host::Array2D<T>& array, Host::Vector2Int pos) {
    return array(pos.x, pos.y);
}

// The element at `pos` when it lies inside the array (whatever its value), else `defaultValue`.
template <class T>
T Get(const Host::Array2D<T>& array, Host::Vector2Int pos,
      const std::type_identity_t<T>& defaultValue) {
    return InBoundary(array, pos) ? array(pos.x, pos.y) : defaultValue;
}

// The element at `pos` when it lies inside the array, else the default T.
template <class T>
T GetOrDefault(const Host::Array2D<T>& array, Host::Vector2Int pos) {
    return InBoundary(array, pos) ? array(pos.x, pos.y) : T{};
}

// The element at `pos`; when it is none, calls value() once, stores the result there and returns
// it. Elements that cannot be none are returned as they are and value is never called. No range
// test of its own: outside the array it throws IndexOutOfRangeError.
template <class T, class F>
    requires std::invocable<F&>
T GetOrPut(Host::Array2D<T>& array, Host::Vector2Int pos, F&& value) {
    return detail::GetOrPut<T>(array, value, pos.x, pos.y);
}

// Stores `value` at `pos`; IndexOutOfRangeError outside the array.
template <class T>
void Set(Host::Array2D<T>& array, Host::Vector2Int pos, std::type_identity_t<T> value) {
    array(pos.x, pos.y) = std::move(value);
}

// ---- three dimensions ----

// True when every coordinate is not negative and below the length of its dimension.
template <class T>
bool InBoundary(const Host::Array3D<T>& array, Host::Vector3Int pos) {
    return pos.x >= 0 && pos.x < array.GetLength(0) && pos.y >= 0 && pos.y < array.GetLength(1) &&
           pos.z >= 0 && pos.z < array.GetLength(2);
}

// True when 0 <= pos.x < size.x, 0 <= pos.y < size.y and 0 <= pos.z < size.z.
inline bool Contains(Host::Vector3Int size, Host::Vector3Int pos) {
    return pos.x >= 0 && pos.x < size.x && pos.y >= 0 && pos.y < size.y && pos.z >= 0 &&
           pos.z < size.z;
}

template <class T>
T Get(const Host::Array3D<T>& array, Host::Vector3Int pos) {
    return array(pos.x, pos.y, pos.z);
}

template <class T>
T Get(const Host::Array3D<T>& array, Host::Vector3Int pos,
      const std::type_identity_t<T>& defaultValue) {
    return InBoundary(array, pos) ? array(pos.x, pos.y, pos.z) : defaultValue;
}

template <class T>
T GetOrDefault(const Host::Array3D<T>& array, Host::Vector3Int pos) {
    return InBoundary(array, pos) ? array(pos.x, pos.y, pos.z) : T{};
}

template <class T, class F>
    requires std::invocable<F&>
T GetOrPut(Host::Array3D<T>& array, Host::Vector3Int pos, F&& value) {
    return detail::GetOrPut<T>(array, value, pos.x, pos.y, pos.z);
}

template <class T>
void Set(Host::Array3D<T>& array, Host::Vector3Int pos, std::type_identity_t<T> value) {
    array(pos.x, pos.y, pos.z) = std::move(value);
}

}  // namespace Brenn::Commons::ArrayEx
