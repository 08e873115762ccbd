#include "Commons/Runtime/DateEx.h"

#include <fmt/format.h>

namespace Brenn::Commons::DateEx {

std::string S2hMS(std::int32_t seconds) {
    // 64 bits, so that the magnitude of the smallest 32-bit value fits.
    const std::int64_t total = seconds;
    const std::int64_t magnitude = total < 0 ? -total : total;
    const std::int64_t s = magnitude % 60;
    const std::int64_t m = magnitude / 60 % 60;
    if (total >= 3600) return fmt::format("{0:02}:{1:02}:{2:02}", magnitude / 3600 % 24, m, s);
    return fmt::format("{0:02}:{1:02}", m, s);
}

}  // namespace Brenn::Commons::DateEx
