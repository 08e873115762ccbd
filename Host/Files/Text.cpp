/*
 * Turns the bytes of a text file into UTF-8, and tells whether bytes are UTF-8 already. A leading
 * byte-order mark picks one of three converters, which gets the bytes after the mark. The UTF-16
 * and UTF-32 converters build code points and encode them through one function that replaces
 * invalid values, while the UTF-8 converter copies good sequences and replaces bad bytes. The
 * converter and the check share one test for a sequence, so they agree on what is well formed.
 */
#include "Host/Files/Text.h"

#include <cstdint>

namespace Host {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogates and values past U+10FFFF are replaced first, so the output is well-formed whatever
// the caller passes. Example: 0x20AC takes the three-byte branch and gives E2 82 AC.
void Append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the well-formed UTF-8 sequence at `i`, or 0.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // Read without a check, so `i` must lie inside `s`.
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        // Narrowing the second byte rules out overlong forms: E0 80 80 would spell U+0000 in three
        // bytes. For F4 the upper bound does the opposite job, as F4 90 would begin at 0x110000.
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        // Continuation bytes, C0 and C1, and F5 and above can't start a sequence.
        return 0;
    }
    // Has to come before the reads below, which would otherwise run past the end.
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

std::string FromUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = SequenceLength(s, i);
        if (n == 0) {
            Append(out, kReplacement);
            // Moves on by one byte only, so that a good sequence right after a bad byte is kept. A
            // cut-off E2 82 thus yields two replacement characters.
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::string FromUtf16(std::string_view s, bool bigEndian) {
    std::string out;
    auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::size_t i = 0;
    for (; i + 1 < s.size(); i += 2) {
        const char16_t u = unit(i);
        // `i + 3` makes sure that both bytes of the second unit exist.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < s.size()) {
            const char16_t next = unit(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra
                // step of 2 and the loop's own then skip both units.
                Append(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (next - 0xDC00));
                i += 2;
                continue;
            }
        }
        Append(out, u);  // a lone surrogate becomes the replacement character there
    }
    if (i < s.size()) Append(out, kReplacement);
    return out;
}

std::string FromUtf32(std::string_view s, bool bigEndian) {
    std::string out;
    std::size_t i = 0;
    for (; i + 3 < s.size(); i += 4) {
        char32_t c = 0;
        for (int k = 0; k < 4; ++k) {
            // Takes the most significant byte first in either order, so little-endian 41 00 00 00
            // becomes 0x41.
            const auto b = static_cast<unsigned char>(s[i + (bigEndian ? k : 3 - k)]);
            c = (c << 8) | b;
        }
        Append(out, c);
    }
    // One to three leftover bytes give a single replacement character.
    if (i < s.size()) Append(out, kReplacement);
    return out;
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = SequenceLength(bytes, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string DecodeText(std::string_view b) {
    // UTF-32 LE starts like UTF-16 LE, so it is tested first.
    if (b.starts_with(std::string_view("\xFF\xFE\0\0", 4))) return FromUtf32(b.substr(4), false);
    // The explicit length matters: without it the literal would end at its first NUL, and an empty
    // prefix matches every input.
    if (b.starts_with(std::string_view("\0\0\xFE\xFF", 4))) return FromUtf32(b.substr(4), true);
    if (b.starts_with("\xEF\xBB\xBF")) return FromUtf8(b.substr(3));
    if (b.starts_with("\xFF\xFE")) return FromUtf16(b.substr(2), false);
    if (b.starts_with("\xFE\xFF")) return FromUtf16(b.substr(2), true);
    return FromUtf8(b);
}

}  // namespace Host
