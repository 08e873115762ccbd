// Text files as the game reads them (UTF-8, or UTF-16 / UTF-32 named by a byte-order mark) on
// arbitrary bytes. Whatever the bytes:
//   - the decoded text is well-formed UTF-8;
//   - bytes that are well-formed UTF-8 and start with no byte-order mark decode to themselves,
//     and to themselves again behind a UTF-8 mark;
//   - a well-formed text written as UTF-16 or UTF-32 in either byte order, behind its mark,
//     decodes back to the same text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Host/Files/Text.h"
#include "fuzz/Support/FuzzSupport.h"

namespace {

// The code points of well-formed UTF-8 `text`.
std::u32string CodePoints(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const std::size_t n = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b0 : n == 2 ? b0 & 0x1F : n == 3 ? b0 & 0x0F : b0 & 0x07;
        for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (text[i + k] & 0x3F);
        out += c;
        i += n;
    }
    return out;
}

void PutUnit(std::string& out, std::uint32_t unit, int bytes, bool bigEndian) {
    for (int k = 0; k < bytes; ++k) {
        const int shift = 8 * (bigEndian ? bytes - 1 - k : k);
        out += static_cast<char>((unit >> shift) & 0xFF);
    }
}

std::string Utf16(const std::u32string& points, bool bigEndian) {
    std::string out;
    PutUnit(out, 0xFEFF, 2, bigEndian);
    for (char32_t c : points) {
        if (c < 0x10000) {
            PutUnit(out, c, 2, bigEndian);
        } else {
            PutUnit(out, 0xD800 + ((c - 0x10000) >> 10), 2, bigEndian);
            PutUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), 2, bigEndian);
        }
    }
    return out;
}

std::string Utf32(const std::u32string& points, bool bigEndian) {
    std::string out;
    PutUnit(out, 0xFEFF, 4, bigEndian);
    for (char32_t c : points) PutUnit(out, c, 4, bigEndian);
    return out;
}

bool StartsWithMark(const std::string& bytes) {
    return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
           bytes.starts_with("\xFE\xFF") || bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = Fuzz::Text(data, size);
    const std::string text = Host::DecodeText(bytes);
    Fuzz::Require(Host::IsUtf8(text), "a decoded text is well-formed UTF-8");
    if (Host::IsUtf8(bytes) && !StartsWithMark(bytes)) {
        Fuzz::Require(text == bytes, "well-formed UTF-8 decodes to itself");
        Fuzz::Require(Host::DecodeText("\xEF\xBB\xBF" + bytes) == bytes,
                      "a UTF-8 mark is dropped and nothing else");
        const auto points = CodePoints(bytes);
        for (bool bigEndian : {false, true}) {
            // A text that starts with U+0000 would read as a UTF-32 little-endian mark behind
            // the UTF-16 little-endian one: the two marks are the same bytes then.
            if (bigEndian || points.empty() || points[0] != 0)
                Fuzz::Require(Host::DecodeText(Utf16(points, bigEndian)) == bytes,
                              "UTF-16 behind its mark decodes back to the same text");
            Fuzz::Require(Host::DecodeText(Utf32(points, bigEndian)) == bytes,
                          "UTF-32 behind its mark decodes back to the same text");
        }
    }
    return 0;
}
