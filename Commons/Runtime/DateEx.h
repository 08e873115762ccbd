#pragma once
// Durations as text.

#include <cstdint>
#include <string>

namespace Brenn::Commons::DateEx {

// `seconds` as "HH:MM:SS" when it is an hour or more (hours within the day: whole days are
// dropped), else as "MM:SS". A negative duration shows its magnitude in the short form.
std::string S2hMS(std::int32_t seconds);

}  // namespace Brenn::Commons::DateEx
