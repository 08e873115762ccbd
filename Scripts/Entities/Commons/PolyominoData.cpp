/*
 * Formats a catalogue entry as text, with the shapes array shown by a fixed type name, not its
 * contents.
 */
#include "Scripts/Entities/Commons/PolyominoData.h"

#include <fmt/format.h>

namespace Entities::Commons {

std::string PolyominoData::ToString() const {
    return fmt::format("PolyominoData {{ Scheme = {0}, Shapes = {1}, RotationPeriod = {2} }}",
                       scheme_, "Int32[,][]", RotationPeriod());
}

}  // namespace Entities::Commons
