#pragma once
// Read-only face of a piece.

#include "Scripts/Entities/Commons/PolyominoData.h"

namespace Entities::Blockfalls {

class IPolyomino {
public:
    virtual ~IPolyomino() = default;
    // The grid of the current rotation state, shared with the catalogue.
    virtual const Commons::Shape& ReadonlyShape() const = 0;
};

}  // namespace Entities::Blockfalls
