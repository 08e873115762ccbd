#pragma once
// A pair of flags (x, y), combined and negated component by component.

#include <fmt/format.h>

#include <any>
#include <cstddef>
#include <functional>
#include <string>

namespace Brenn::Commons {

struct Vector2Bool {
    bool x = false;
    bool y = false;

    constexpr Vector2Bool() = default;
    constexpr Vector2Bool(bool x, bool y) : x(x), y(y) {}

    static constexpr Vector2Bool one() { return {true, true}; }
    static constexpr Vector2Bool zero() { return {false, false}; }
    static constexpr Vector2Bool right() { return {true, false}; }
    static constexpr Vector2Bool up() { return {false, true}; }

    // Both flags set.
    constexpr bool all() const { return x && y; }
    // At least one flag set.
    constexpr bool any() const { return x || y; }
    // Neither flag set.
    constexpr bool none() const { return !x && !y; }

    friend constexpr Vector2Bool operator&(Vector2Bool a, Vector2Bool b) {
        return {a.x && b.x, a.y && b.y};
    }
    friend constexpr Vector2Bool operator|(Vector2Bool a, Vector2Bool b) {
        return {a.x || b.x, a.y || b.y};
    }
    friend constexpr Vector2Bool operator!(Vector2Bool a) { return {!a.x, !a.y}; }
    friend constexpr bool operator==(Vector2Bool, Vector2Bool) = default;

    // True only when `other` holds a Vector2Bool with equal components.
    bool Equals(const std::any& other) const {
        const auto* vector = std::any_cast<Vector2Bool>(&other);
        return vector != nullptr && *vector == *this;
    }

    // x exclusive-or (y shifted left by one), each as 1 or 0: the four values hash to 0, 1, 2, 3.
    constexpr int GetHashCode() const { return (x ? 1 : 0) ^ ((y ? 1 : 0) << 1); }

    // "(True, False)".
    std::string ToString() const {
        return fmt::format("({0}, {1})", x ? "True" : "False", y ? "True" : "False");
    }
};

}  // namespace Brenn::Commons

template <>
struct std::hash<Brenn::Commons::Vector2Bool> {
    std::size_t operator()(Brenn::Commons::Vector2Bool value) const noexcept {
        return static_cast<std::size_t>(value.GetHashCode());
    }
};
