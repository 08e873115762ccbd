/*
 * Checks small text helpers: reading a digit or an integer, joining items with a separator, and
 * turning empty text into none. The integer readers report bad input through a fallback, 0 unless
 * the caller gives one, or through nullopt, and do not throw. Many cases therefore use a second
 * fallback, to tell a failure from a real 0.
 */
#include <gtest/gtest.h>

#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Commons/Runtime/CharEx.h"
#include "Commons/Runtime/StringEx.h"

namespace Brenn::Commons {
namespace {

TEST(CharExTest, TryIntReadsOnlyDecimalDigits) {
    for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(CharEx::TryInt(c), c - '0');
    EXPECT_EQ(CharEx::TryInt('7', -1), 7);
    // '/' and ':' are the neighbours of '0' and '9' in ASCII and catch a range that is one too
    // wide. '\xC2' is a lone UTF-8 lead byte, negative where char is signed.
    for (const char c : {'a', 'Z', '-', '+', ' ', '\t', '\0', '/', ':', '\xC2'}) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(CharEx::TryInt(c), 0);
        EXPECT_EQ(CharEx::TryInt(c, -1), -1);
    }
}

// White space around the number, one sign and leading zeros are accepted, and both ends of the
// 32-bit range fit. The smallest value is written as a subtraction because 2147483648 is not an
// int literal.
TEST(StringExTest, TryIntAcceptsTheStandardIntegerForm) {
    const struct {
        std::string_view text;
        int expected;
    } cases[] = {
        {" 42 ", 42},
        {"-7", -7},
        {"+15", 15},
        {"\t\n 8\r\f\v", 8},
        {"007", 7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"00000000000000000012", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects -99, so a failed parse cannot pass for a result.
        EXPECT_EQ(StringEx::TryInt(c.text, -99), c.expected);
        EXPECT_EQ(StringEx::TryIntOrNull(c.text), c.expected);
    }
}

// Covers one step past each end of the range, signs apart from their digits, and digits outside
// ASCII.
TEST(StringExTest, TryIntFallsBackForEverythingElse) {
    for (const char* text : {"4.2", "", " ", "2147483648", "-2147483649", "99999999999999999999",
                             "a", "12a", "- 5", "+-5", "--5", "+", "-", "1 2", "0x10", "1e3",
                             "\xEF\xBC\x91"}) {  // a full-width digit one
        SCOPED_TRACE(text);
        EXPECT_EQ(StringEx::TryInt(text), 0);
        EXPECT_EQ(StringEx::TryInt(text, -1), -1);
        EXPECT_EQ(StringEx::TryIntOrNull(text), std::nullopt);
    }
    EXPECT_EQ(StringEx::TryInt(std::nullopt, 5), 5);
    EXPECT_EQ(StringEx::TryIntOrNull(std::nullopt), std::nullopt);
    const std::optional<std::string> stored = "31";
    // A stored optional string can be passed as it is, without unwrapping.
    EXPECT_EQ(StringEx::TryInt(stored), 31);
}

// A literal joins without its closing zero. A std::string is split into UTF-8 characters, not
// bytes: the six bytes of the last case are one, two and three bytes long, which makes three
// pieces and two separators.
TEST(StringExTest, JoinByCharactersPutsTheSeparatorBetweenNeighbours) {
    EXPECT_EQ(StringEx::JoinBy(std::vector<char>{'a', 'b', 'c'}, "-"), "a-b-c");
    EXPECT_EQ(StringEx::JoinBy(std::vector<char>{'a', 'b', 'c'}), "abc");
    EXPECT_EQ(StringEx::JoinBy("abc", ", "), "a, b, c");
    EXPECT_EQ(StringEx::JoinBy(std::string("x"), "-"), "x");
    EXPECT_EQ(StringEx::JoinBy(std::list<char>{}, "-"), "");
    // "é" and "方" stay whole.
    EXPECT_EQ(StringEx::JoinBy(std::string("a\xC3\xA9\xE6\x96\xB9"), "|"),
              "a|\xC3\xA9|\xE6\x96\xB9");
}

TEST(StringExTest, JoinByTextsCountsNoneAsEmpty) {
    EXPECT_EQ(StringEx::JoinBy(std::vector<std::string>{"ab", "c", "def"}, ", "), "ab, c, def");
    EXPECT_EQ(StringEx::JoinBy(std::vector<std::string>{"ab", "c"}), "abc");
    EXPECT_EQ(StringEx::JoinBy(std::vector<std::string>{}, "-"), "");
    EXPECT_EQ(StringEx::JoinBy(std::vector<std::string>{""}, "-"), "");
    // The null entry keeps its place as an empty text, so both separators remain: a, nothing, b
    // gives "a--b".
    EXPECT_EQ(StringEx::JoinBy(std::vector<const char*>{"a", nullptr, "b"}, "-"), "a--b");
    EXPECT_EQ(StringEx::JoinBy(
                  std::vector<std::optional<std::string>>{std::nullopt, "x", std::nullopt}, "/"),
              "/x/");
    EXPECT_EQ(StringEx::JoinBy(std::list<std::string_view>{"1", "2"}, " + "), "1 + 2");
}

TEST(StringExTest, TakeIfNotEmptyDropsNoneAndEmptyText) {
    EXPECT_EQ(StringEx::TakeIfNotEmpty(""), std::nullopt);
    EXPECT_EQ(StringEx::TakeIfNotEmpty(std::nullopt), std::nullopt);
    // A single space is not empty; the text is not trimmed.
    EXPECT_EQ(StringEx::TakeIfNotEmpty(" "), " ");
    EXPECT_EQ(StringEx::TakeIfNotEmpty(std::string("text")), "text");
}

}  // namespace
}  // namespace Brenn::Commons
