#include "Commons/Runtime/StringEx.h"

#include <cstdint>
#include <limits>

namespace Brenn::Commons::StringEx {

namespace {
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
}  // namespace

std::optional<int> TryIntOrNull(std::optional<std::string_view> str) {
    if (!str) return std::nullopt;
    std::string_view text = *str;
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    constexpr std::int64_t kLimit = -static_cast<std::int64_t>(std::numeric_limits<int>::min());
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kLimit) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

int TryInt(std::optional<std::string_view> str, int defaultValue) {
    return TryIntOrNull(str).value_or(defaultValue);
}

std::optional<std::string> TakeIfNotEmpty(std::optional<std::string_view> str) {
    if (!str || str->empty()) return std::nullopt;
    return std::string(*str);
}

}  // namespace Brenn::Commons::StringEx
