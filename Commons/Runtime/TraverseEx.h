#pragma once
// Walks that visit every element of a rectangular 2D array (a matrix) once and hand it, with its
// dimension-0 and dimension-1 indices, to an action: in matrix order (dimension 1 outer, dimension
// 0 inner), or in a square spiral that starts at the centre cell and winds outwards.
//
// The action receives (element, i, j), i being the dimension-0 index and j the dimension-1 index.
// A none action (a null function pointer or an empty std::function) throws NullReferenceError at
// the first visit; a failure of the action ends the walk at once and passes to the caller.

#include <concepts>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "Commons/Runtime/NoneTraits.h"
#include "Host/Core/Arrays.h"
#include "Host/Core/Errors.h"

namespace Brenn::Commons::TraverseEx {

using Commons::detail::CallOrThrow;

enum class Mode : std::int32_t {
    Matrix = 0,        // TraverseMatrix
    SpiralExpand = 1,  // TraverseSpiralExpand; square matrices only
};

// action(matrix(i, j), i, j) for every j from 0 (outer) and, within it, every i from 0 (inner):
// on a matrix read as [x, y], row 0 from left to right, then row 1, and so on.
template <class T, class F>
void TraverseMatrix(const Host::Array2D<T>& matrix, F&& action) {
    for (int j = 0; j < matrix.GetLength(1); ++j) {
        for (int i = 0; i < matrix.GetLength(0); ++i) CallOrThrow(action, matrix(i, j), i, j);
    }
}

// Visits every cell of a square matrix once along a spiral: the centre cell ((n - 1) / 2 on both
// axes, so the lower middle for an even n), then legs of 1, 1, 2, 2, ..., n - 1, n - 1, n - 1
// cells turning from +i to +j to -i to -j. A matrix that is not square throws InvalidDataError
// before any visit; a 0 by 0 matrix throws IndexOutOfRangeError reading the centre.
template <class T, class F>
void TraverseSpiralExpand(const Host::Array2D<T>& matrix, F&& action) {
    static constexpr int kStepI[] = {1, 0, -1, 0};
    static constexpr int kStepJ[] = {0, 1, 0, -1};

    const int n = matrix.GetLength(0);
    if (matrix.GetLength(1) != n) {
        throw Host::InvalidDataError("SpiralExpand only supported on Square Matrix.");
    }
    int i = (n - 1) / 2;
    int j = i;
    CallOrThrow(action, matrix(i, j), i, j);
    if (n < 2) return;

    int direction = 0;
    for (int length = 1; length < n; ++length) {
        const int legs = length == n - 1 ? 3 : 2;
        for (int leg = 0; leg < legs; ++leg) {
            for (int step = 0; step < length; ++step) {
                i += kStepI[direction];
                j += kStepJ[direction];
                CallOrThrow(action, matrix(i, j), i, j);
            }
            direction = (direction + 1) % 4;
        }
    }
}

// Walks `matrix` in the order `mode` names. `action` takes (element, i, j), or the element alone.
// A mode other than Matrix and SpiralExpand throws NotSupportedError before anything is visited.
template <class T, class F>
void Traverse(const Host::Array2D<T>& matrix, F&& action, Mode mode = Mode::Matrix) {
    if (mode != Mode::Matrix && mode != Mode::SpiralExpand) {
        throw Host::NotSupportedError("Not supported Traverse Mode.");
    }
    if constexpr (std::invocable<F&, const T&, int, int>) {
        if (mode == Mode::Matrix) {
            TraverseMatrix(matrix, action);
        } else {
            TraverseSpiralExpand(matrix, action);
        }
    } else {
        static_assert(std::invocable<F&, const T&>,
                      "Traverse: the action takes (element, i, j) or the element alone");
        auto each = [&action](const T& element, int, int) { CallOrThrow(action, element); };
        Traverse(matrix, each, mode);
    }
}

}  // namespace Brenn::Commons::TraverseEx
