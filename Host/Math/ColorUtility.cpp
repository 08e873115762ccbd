/*
 * Converts between HTML colour texts and colours with float components. Parsing chooses hex digits
 * or a name by the leading number sign, and both gather whole bytes before dividing by 255.
 * Formatting scales, rounds and clamps back to bytes, so a parsed colour prints as the same bytes
 * it was read from.
 */
#include "Host/Math/ColorUtility.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

namespace Host::ColorUtility {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

constexpr std::array<NamedColor, 16> kNamedColors{{
    {"black", 0x000000},
    {"silver", 0xC0C0C0},
    {"gray", 0x808080},
    {"white", 0xFFFFFF},
    {"maroon", 0x800000},
    {"red", 0xFF0000},
    {"purple", 0x800080},
    {"fuchsia", 0xFF00FF},
    {"green", 0x008000},
    {"lime", 0x00FF00},
    {"olive", 0x808000},
    {"yellow", 0xFFFF00},
    {"navy", 0x000080},
    {"blue", 0x0000FF},
    {"teal", 0x008080},
    {"aqua", 0x00FFFF},
}};

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Changes only the letters A to Z, whatever the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The size test must come first, since std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

Color FromBytes(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

// "#" followed by 3, 4, 6 or 8 hex digits.
std::optional<Color> ParseHex(std::string_view digits) {
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    // Alpha starts at FF, so the forms with 3 or 6 digits give an opaque colour.
    std::array<std::uint32_t, 4> bytes{0, 0, 0, 0xFF};
    const bool shortForm = n <= 4;
    const std::size_t components = shortForm ? n : n / 2;
    for (std::size_t i = 0; i < components; ++i) {
        if (shortForm) {
            const auto d = HexDigit(digits[i]);
            if (!d) return std::nullopt;
            // Times 17 doubles the digit: 8 becomes 136, which is 88 in hex, and F becomes 255.
            bytes[i] = static_cast<std::uint32_t>(*d * 17);
        } else {
            const auto high = HexDigit(digits[2 * i]);
            const auto low = HexDigit(digits[2 * i + 1]);
            if (!high || !low) return std::nullopt;
            // Two digits make a byte: "C0" is 12 * 16 + 0 = 192.
            bytes[i] = static_cast<std::uint32_t>(*high * 16 + *low);
        }
    }
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<Color> ParseName(std::string_view text) {
    for (const NamedColor& named : kNamedColors) {
        if (EqualsIgnoringCase(text, named.name)) {
            return FromBytes((named.rgb >> 16) & 0xFF, (named.rgb >> 8) & 0xFF, named.rgb & 0xFF,
                             0xFF);
        }
    }
    return std::nullopt;
}

int ToByte(float component) {
    // In the default rounding mode a half goes to the even neighbour: 0.5 gives 127.5 and then
    // 128.
    const float scaled = std::nearbyint(component * 255.0f);
    if (!(scaled > 0.0f)) return 0;  // also not-a-number
    // Both limits are tested before the cast, because converting an infinite or far too large
    // float to int is undefined.
    return scaled >= 255.0f ? 255 : static_cast<int>(scaled);
}

}  // namespace

bool TryParseHtmlString(std::string_view text, Color& color) {
    // The empty test protects front(), and empty text then matches no name. Digits without the
    // number sign are looked up as a name, so "FF0000" fails.
    const std::optional<Color> parsed =
        !text.empty() && text.front() == '#' ? ParseHex(text.substr(1)) : ParseName(text);
    color = parsed.value_or(Color{0, 0, 0, 0});
    return parsed.has_value();
}

std::string ToHtmlStringRGBA(Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(8);
    for (const float component : {color.r, color.g, color.b, color.a}) {
        const int byte = ToByte(component);
        // High half first: 200 is 12 * 16 + 8 and gives "C8".
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0xF]);
    }
    return hex;
}

}  // namespace Host::ColorUtility
