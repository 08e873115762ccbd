/*
 * Stores sixteen floats, identity by default, and applies them to points, directions and other
 * matrices. TranslateScale builds on that identity, and products combine such matrices into one.
 */
#pragma once
// A 4x4 transform matrix (row-major, column vectors): enough for translation and scale.

#include <array>

#include "Host/Math/Math.h"

namespace Host {

struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float operator()(int row, int column) const {
        // Element (1, 3) is at index 7; row and column must each be 0 to 3, as no range check is
        // made here.
        return m[static_cast<std::size_t>(row * 4 + column)];
    }
    float& operator()(int row, int column) { return m[static_cast<std::size_t>(row * 4 + column)]; }

    static Matrix4x4 identity() { return {}; }
    // Scales by `s`, then moves by `t`.
    static Matrix4x4 TranslateScale(Vector3 t, Vector3 s) {
        // Starting from identity keeps the bottom row 0, 0, 0, 1, so products of such matrices
        // keep it too.
        Matrix4x4 r;
        r(0, 0) = s.x;
        r(1, 1) = s.y;
        r(2, 2) = s.z;
        r(0, 3) = t.x;
        r(1, 3) = t.y;
        r(2, 3) = t.z;
        return r;
    }

    // Takes p with a fourth component of 1, so column 3 moves it; the bottom row is not read.
    Vector3 MultiplyPoint(Vector3 p) const {
        return {(*this)(0, 0) * p.x + (*this)(0, 1) * p.y + (*this)(0, 2) * p.z + (*this)(0, 3),
                (*this)(1, 0) * p.x + (*this)(1, 1) * p.y + (*this)(1, 2) * p.z + (*this)(1, 3),
                (*this)(2, 0) * p.x + (*this)(2, 1) * p.y + (*this)(2, 2) * p.z + (*this)(2, 3)};
    }
    // Leaves out column 3, so directions and sizes are scaled but not moved.
    Vector3 MultiplyVector(Vector3 v) const {
        return {(*this)(0, 0) * v.x + (*this)(0, 1) * v.y + (*this)(0, 2) * v.z,
                (*this)(1, 0) * v.x + (*this)(1, 1) * v.y + (*this)(1, 2) * v.z,
                (*this)(2, 0) * v.x + (*this)(2, 1) * v.y + (*this)(2, 2) * v.z};
    }

    // The product applies b first, then a.
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += a(i, k) * b(k, j);
                r(i, j) = sum;
            }
        return r;
    }
    friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;
};

}  // namespace Host
