#pragma once
// A counter value with a limit. Nothing keeps `current` within 0..max; the record only carries
// both numbers. Arithmetic wraps like 32-bit two's complement and keeps the left operand's limit.

#include <fmt/format.h>

#include <cstdint>
#include <string>

namespace Brenn::Commons::Entities {

struct LimitInt {
    std::int32_t current = 0;
    std::int32_t max = 0;

    constexpr LimitInt() = default;
    constexpr LimitInt(std::int32_t current, std::int32_t max) : current(current), max(max) {}
    // From a plain integer v: (v, v). Implicit on purpose, as is the conversion back.
    // NOLINTNEXTLINE(google-explicit-constructor)
    constexpr LimitInt(std::int32_t v) : current(v), max(v) {}
    // To a plain integer: `current`.
    // NOLINTNEXTLINE(google-explicit-constructor)
    constexpr operator std::int32_t() const { return current; }

    constexpr std::int32_t Remaining() const {
        return Wrap(static_cast<std::int64_t>(max) - current);
    }

    friend constexpr LimitInt operator+(LimitInt a, LimitInt b) {
        return {Wrap(static_cast<std::int64_t>(a.current) + b.current), a.max};
    }
    friend constexpr LimitInt operator-(LimitInt a, LimitInt b) {
        return {Wrap(static_cast<std::int64_t>(a.current) - b.current), a.max};
    }
    friend constexpr bool operator==(LimitInt a, LimitInt b) {
        return a.current == b.current && a.max == b.max;
    }

    // "current/max"
    std::string ToString() const { return fmt::format("{0}/{1}", current, max); }

private:
    static constexpr std::int32_t Wrap(std::int64_t v) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
    }
};

}  // namespace Brenn::Commons::Entities
