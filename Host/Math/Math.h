#pragma once
// Plain value types of the engine: integer and float vectors, integer rectangle, box, colour.
// Each has public components and equality; integer vectors add component-wise, saturating at the
// 32-bit range (a sum beyond it is the nearest end of the range, never a wrapped value).

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <string>

namespace Host {

// `v` clamped to the 32-bit signed range.
constexpr std::int32_t ClampToInt32(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

struct Vector2Int {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend constexpr bool operator==(Vector2Int, Vector2Int) = default;
    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
        return {ClampToInt32(std::int64_t{a.x} + b.x), ClampToInt32(std::int64_t{a.y} + b.y)};
    }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
        return {ClampToInt32(std::int64_t{a.x} - b.x), ClampToInt32(std::int64_t{a.y} - b.y)};
    }
    friend constexpr Vector2Int operator-(Vector2Int a) {
        return {ClampToInt32(-std::int64_t{a.x}), ClampToInt32(-std::int64_t{a.y})};
    }
    friend constexpr Vector2Int operator*(Vector2Int a, std::int32_t k) {
        return {ClampToInt32(std::int64_t{a.x} * k), ClampToInt32(std::int64_t{a.y} * k)};
    }
    constexpr Vector2Int& operator+=(Vector2Int b) { return *this = *this + b; }
    // "(x, y)"
    std::string ToString() const { return fmt::format("({0}, {1})", x, y); }

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }
};

struct Vector3Int {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    friend constexpr bool operator==(Vector3Int, Vector3Int) = default;
    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
        return {ClampToInt32(std::int64_t{a.x} + b.x), ClampToInt32(std::int64_t{a.y} + b.y),
                ClampToInt32(std::int64_t{a.z} + b.z)};
    }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
        return {ClampToInt32(std::int64_t{a.x} - b.x), ClampToInt32(std::int64_t{a.y} - b.y),
                ClampToInt32(std::int64_t{a.z} - b.z)};
    }
    std::string ToString() const { return fmt::format("({0}, {1}, {2})", x, y, z); }
};

struct Vector2 {
    float x = 0;
    float y = 0;

    friend constexpr bool operator==(Vector2, Vector2) = default;
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float k) { return {a.x * k, a.y * k}; }
    friend constexpr Vector2 operator/(Vector2 a, float k) { return {a.x / k, a.y / k}; }
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    friend constexpr bool operator==(Vector3, Vector3) = default;
    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3 operator*(Vector3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
};

// Integer rectangle; its minimum and maximum on each axis are the smaller and larger of the
// position and the position plus the size.
struct RectInt {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend constexpr bool operator==(RectInt, RectInt) = default;
    constexpr std::int32_t xMin() const { return width < 0 ? x + width : x; }
    constexpr std::int32_t xMax() const { return width < 0 ? x : x + width; }
    constexpr std::int32_t yMin() const { return height < 0 ? y + height : y; }
    constexpr std::int32_t yMax() const { return height < 0 ? y : y + height; }
};

// An axis-aligned box: centre and extents (half sizes).
struct Bounds {
    Vector3 center;
    Vector3 extents;

    friend constexpr bool operator==(Bounds, Bounds) = default;
    constexpr Vector3 size() const { return extents * 2.0f; }
};

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace Host
