/*
 * Checks the conversion between colour text and Color in both directions. Parsing is tried on hex
 * forms, names and malformed text, formatting on components inside and outside 0 to 1, and a final
 * round trip joins the two. Comparisons are exact, so a parsed component must be the very float
 * that Bytes gives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Host/Math/ColorUtility.h"
#include "Host/Math/Math.h"

namespace Host {
namespace {

Color Bytes(int r, int g, int b, int a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

TEST(ColorUtilityTest, ParsesEveryHexLengthWithOpaqueDefaultAlpha) {
    const struct {
        const char* text;
        Color expected;
    } cases[] = {
        {"#FF8000", Bytes(255, 128, 0, 255)},
        {"#ff8000", Bytes(255, 128, 0, 255)},
        {"#12345678", Bytes(0x12, 0x34, 0x56, 0x78)},
        {"#F80", Bytes(255, 136, 0, 255)},
        {"#F808", Bytes(255, 136, 0, 136)},
        {"#aBcDeF01", Bytes(0xAB, 0xCD, 0xEF, 0x01)},
        {"#000", Bytes(0, 0, 0, 255)},
    };
    // Short forms double each digit, so the 8 in #F80 is 0x88, or 136.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from values no case expects, so a component the parser left unwritten would show
        // up.
        Color color{9, 9, 9, 9};
        EXPECT_TRUE(ColorUtility::TryParseHtmlString(c.text, color));
        EXPECT_EQ(color, c.expected);
    }
}

TEST(ColorUtilityTest, ParsesBasicColourNamesInAnyCase) {
    Color color;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("red", color));
    EXPECT_EQ(color, Bytes(255, 0, 0, 255));
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("Navy", color));
    EXPECT_EQ(color, Bytes(0, 0, 128, 255));
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("GRAY", color));
    EXPECT_EQ(color, Bytes(128, 128, 128, 255));
}

TEST(ColorUtilityTest, RejectsMalformedTextAndYieldsTransparentBlack) {
    // Covers digit counts of 0, 2, 5, 7 and 9, a missing #, non-hex letters, a sign, and spaces
    // inside and around the text.
    for (const char* text : {"", "#", "FF0000", "#FF", "#FF000", "#FF00000", "#FF0000FF0",
                             "#GG0000", "#12 456", " #FFF", "#FFF ", "reddish", "#-FF"}) {
        SCOPED_TRACE(text);
        Color color{1, 1, 1, 1};
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, color));
        // Alpha is written out as 0 because a default Color has alpha 1.
        EXPECT_EQ(color, (Color{0, 0, 0, 0}));
    }
}

TEST(ColorUtilityTest, FormatsRoundingHalvesToEvenAndClamping) {
    // The NaN components are expected to format as 00.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Color color;
        const char* expected;
    } cases[] = {
        {{1, 0, 0, 1}, "FF0000FF"},
        {{0.5f, 0.5f, 0.5f, 1}, "808080FF"},  // 127.5 goes to the even 128
        {{2, -1, 0, 0}, "FF000000"},
        {{0.25f, 0.75f, 0, 1}, "40BF00FF"},  // 63.75 and 191.25 go to the nearest
        {{nan, 1, nan, 1}, "00FF00FF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(c.color), c.expected);
    }
}

TEST(ColorUtilityTest, FormattedTextParsesBackToTheSameBytes) {
    const Color original = Bytes(0x12, 0xAB, 0x7F, 0x80);
    Color parsed;
    // The formatter's text has no leading #, which the parser requires, so it is added here.
    ASSERT_TRUE(
        ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(original), parsed));
    EXPECT_EQ(parsed, original);
}

}  // namespace
}  // namespace Host
