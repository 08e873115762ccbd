#pragma once
// Colour texts in HTML notation: parsing of "#RGB", "#RRGGBB", "#RGBA" and "#RRGGBBAA" (hex
// digits in either case; a missing alpha is FF) and of the sixteen basic HTML colour names
// ("red", "navy", ... case-insensitive), and the eight-digit RRGGBBAA form of a colour.

#include <string>
#include <string_view>

#include "Host/Math/Math.h"

namespace Host::ColorUtility {

// Parses `text` into `color`, each component being its byte divided by 255. On failure returns
// false and sets `color` to (0, 0, 0, 0).
bool TryParseHtmlString(std::string_view text, Color& color);

// Eight upper-case hex digits in the order red, green, blue, alpha, with no number sign. Each
// component is multiplied by 255, rounded half to even and clamped to 0..255 (not-a-number is 0).
std::string ToHtmlStringRGBA(Color color);

}  // namespace Host::ColorUtility
