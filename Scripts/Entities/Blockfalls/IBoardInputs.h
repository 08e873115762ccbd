#pragma once
// The operations that the gravity loop and the player's inputs call on a board.

#include "Host/Math/Math.h"

namespace Entities::Blockfalls {

class IBoardInputs {
public:
    virtual ~IBoardInputs() = default;
    // One gravity step: fall one row, land, or spawn the next piece.
    virtual void Step() = 0;
    // trans.x columns sideways (positive to the right), then trans.y quarter turns (positive
    // clockwise).
    virtual bool Transform(Host::Vector2Int trans) = 0;
    // Up to |steps| columns, to the right when positive.
    virtual bool Move(int steps) = 0;
    // `times` rotation states ahead.
    virtual bool Rotate(int times) = 0;
    // Up to `times` rows down, without landing.
    virtual bool Drop(int times) = 0;
    // All the way down, landing the piece.
    virtual void HardDrop() = 0;
};

}  // namespace Entities::Blockfalls
