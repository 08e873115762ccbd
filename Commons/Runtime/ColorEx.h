#pragma once
// Colour helpers: alpha replacement and the hex text forms of a colour.

#include <string>
#include <string_view>

#include "Host/Math/ColorUtility.h"
#include "Host/Math/Math.h"

namespace Brenn::Commons::ColorEx {

// White with zero alpha (not black).
inline constexpr Host::Color Transparent{1.0f, 1.0f, 1.0f, 0.0f};

// (r, g, b, alpha) of `color`.
inline Host::Color WithAlpha(Host::Color color, float alpha = 0.0f) {
    color.a = alpha;
    return color;
}

// The colour of an HTML colour text ("#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a basic colour
// name), each component its byte divided by 255. Text that does not parse gives (0, 0, 0, 0) and
// reports nothing.
inline Host::Color HexToColor(std::string_view hex) {
    Host::Color color;
    Host::ColorUtility::TryParseHtmlString(hex, color);
    return color;
}

// Eight upper-case hex digits RRGGBBAA without a number sign; each component times 255, rounded
// half to even and clamped to 0..255 ((0.5, 0.5, 0.5, 1) gives 808080FF).
inline std::string ColorToHex(Host::Color color) {
    return Host::ColorUtility::ToHtmlStringRGBA(color);
}

}  // namespace Brenn::Commons::ColorEx
