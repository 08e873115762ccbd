/*
 * Maps grid coordinates to offsets in one flat vector, the same way in both templates. A
 * constructor passes its lengths through Checked before sizing the vector from them; operator()
 * then goes through Index, which tests the coordinates with InRange before it computes an offset.
 * Element access thus relies on the lengths and the vector's size agreeing.
 */
#pragma once
// Rectangular two- and three-dimensional arrays with a fixed length per dimension and checked
// element access: x addresses dimension 0, y dimension 1, z dimension 2. Access outside the
// lengths throws IndexOutOfRangeError. Elements are stored contiguously, x fastest.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "Host/Core/Errors.h"

namespace Host {

template <class T>
class Array2D {
public:
    Array2D() = default;
    // Members initialise in declaration order, so both lengths are checked before data_ is sized
    // from them; a negative length cast to std::size_t would ask for a huge vector. Keep data_
    // declared last.
    Array2D(int length0, int length1, const T& fill = T{})
        : length0_(Checked(length0)),
          length1_(Checked(length1)),
          data_(static_cast<std::size_t>(length0_) * static_cast<std::size_t>(length1_), fill) {}

    // Length of dimension 0 (x) or 1 (y).
    int GetLength(int dimension) const {
        if (dimension == 0) return length0_;
        if (dimension == 1) return length1_;
        throw IndexOutOfRangeError();
    }
    int Length() const { return length0_ * length1_; }

    bool InRange(int x, int y) const { return x >= 0 && x < length0_ && y >= 0 && y < length1_; }

    T& operator()(int x, int y) { return data_[Index(x, y)]; }
    const T& operator()(int x, int y) const { return data_[Index(x, y)]; }

    void Fill(const T& value) { std::fill(data_.begin(), data_.end(), value); }
    const std::vector<T>& Data() const { return data_; }
    // Callers may change elements through this but must not resize the vector, since Index goes by
    // the lengths alone.
    std::vector<T>& Data() { return data_; }

    // Lengths count as well as elements: a 2 by 3 array differs from a 3 by 2 one holding the same
    // six values.
    friend bool operator==(const Array2D&, const Array2D&) = default;

private:
    static int Checked(int length) {
        if (length < 0) throw OverflowError("Arithmetic operation resulted in an overflow.");
        return length;
    }
    std::size_t Index(int x, int y) const {
        // In a 4 by 3 array, (4, 0) would give offset 4, the place of (0, 1), so testing only the
        // offset would miss it.
        if (!InRange(x, y)) throw IndexOutOfRangeError();
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(length0_) +
               static_cast<std::size_t>(x);
    }

    int length0_ = 0;
    int length1_ = 0;
    std::vector<T> data_;
};

template <class T>
class Array3D {
public:
    Array3D() = default;
    Array3D(int length0, int length1, int length2, const T& fill = T{})
        : length0_(Checked(length0)),
          length1_(Checked(length1)),
          length2_(Checked(length2)),
          data_(static_cast<std::size_t>(length0_) * static_cast<std::size_t>(length1_) *
                    static_cast<std::size_t>(length2_),
                fill) {}

    int GetLength(int dimension) const {
        if (dimension == 0) return length0_;
        if (dimension == 1) return length1_;
        if (dimension == 2) return length2_;
        throw IndexOutOfRangeError();
    }
    int Length() const { return length0_ * length1_ * length2_; }

    bool InRange(int x, int y, int z) const {
        return x >= 0 && x < length0_ && y >= 0 && y < length1_ && z >= 0 && z < length2_;
    }

    T& operator()(int x, int y, int z) { return data_[Index(x, y, z)]; }
    const T& operator()(int x, int y, int z) const { return data_[Index(x, y, z)]; }

    friend bool operator==(const Array3D&, const Array3D&) = default;

private:
    static int Checked(int length) {
        // Zero passes and gives an empty array, for which InRange is false at every coordinate.
        if (length < 0) throw OverflowError("Arithmetic operation resulted in an overflow.");
        return length;
    }
    std::size_t Index(int x, int y, int z) const {
        if (!InRange(x, y, z)) throw IndexOutOfRangeError();
        // With lengths 4, 3 and 2, (1, 2, 1) gives (1 * 3 + 2) * 4 + 1 = 21.
        return (static_cast<std::size_t>(z) * static_cast<std::size_t>(length1_) +
                static_cast<std::size_t>(y)) *
                   static_cast<std::size_t>(length0_) +
               static_cast<std::size_t>(x);
    }

    int length0_ = 0;
    int length1_ = 0;
    int length2_ = 0;
    std::vector<T> data_;
};

}  // namespace Host
