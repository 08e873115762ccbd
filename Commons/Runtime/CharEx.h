#pragma once
// Reading a decimal digit character as its value.

namespace Brenn::Commons::CharEx {

// 0 to 9 for the characters '0' to '9'; `defaultValue` for every other character.
constexpr int TryInt(char c, int defaultValue = 0) {
    return c >= '0' && c <= '9' ? c - '0' : defaultValue;
}

}  // namespace Brenn::Commons::CharEx
