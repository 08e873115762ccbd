#pragma once
// PolyominoData: one entry of the piece catalogue, an immutable value record of the colour scheme
// (1 to 7) and the piece's rotation states. Each state is a square grid indexed (row, column), row
// 0 at the top, every cell 0 (empty) or a flavour 1 to 4 that numbers the cell within the piece.
//
// Equality is record equality: same scheme and the very same shapes array (identity, not contents),
// so two entries built from equal-looking but distinct arrays differ.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Host/Core/Arrays.h"

namespace Entities::Commons {

// One rotation state: (row, column), GetLength(0) rows by GetLength(1) columns.
using Shape = Host::Array2D<int>;
using Shapes = std::vector<Shape>;
using ShapesPtr = std::shared_ptr<const Shapes>;

class PolyominoData {
public:
    PolyominoData(int scheme, ShapesPtr shapes) : scheme_(scheme), shapes_(std::move(shapes)) {}

    int Scheme() const { return scheme_; }
    const ShapesPtr& Shapes() const { return shapes_; }
    // The number of rotation states.
    int RotationPeriod() const { return static_cast<int>(shapes_->size()); }

    friend bool operator==(const PolyominoData& a, const PolyominoData& b) {
        return a.scheme_ == b.scheme_ && a.shapes_ == b.shapes_;
    }

    // "PolyominoData { Scheme = 3, Shapes = Int32[,][], RotationPeriod = 4 }".
    std::string ToString() const;

    // Deconstruction: auto [scheme, shapes] = data;
    template <std::size_t I>
    auto get() const {
        if constexpr (I == 0)
            return scheme_;
        else
            return shapes_;
    }

private:
    int scheme_;
    ShapesPtr shapes_;
};

}  // namespace Entities::Commons

template <>
struct std::tuple_size<Entities::Commons::PolyominoData> : std::integral_constant<std::size_t, 2> {
};
template <>
struct std::tuple_element<0, Entities::Commons::PolyominoData> {
    using type = int;
};
template <>
struct std::tuple_element<1, Entities::Commons::PolyominoData> {
    using type = Entities::Commons::ShapesPtr;
};

template <>
struct std::hash<Entities::Commons::PolyominoData> {
    std::size_t operator()(const Entities::Commons::PolyominoData& data) const noexcept {
        const std::size_t a = std::hash<int>{}(data.Scheme());
        const std::size_t b = std::hash<const Entities::Commons::Shapes*>{}(data.Shapes().get());
        return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    }
};
