// Picture headers as they come from outside: the format told by its signature, the size read
// from the header, and the limits checked before anything is decoded.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "Host/Core/Errors.h"
#include "Host/Graphics/ImageCodec.h"

namespace {

using Host::PictureFormat;
using ::testing::HasSubstr;

// Writes the lowest `bytes` bytes of `value`, highest first: BigEndian(300, 2) gives 0x01 0x2C.
// Higher bits are dropped without notice, so the caller must choose a width that holds the value.
std::string BigEndian(std::uint32_t value, int bytes) {
    std::string out;
    for (int k = bytes - 1; k >= 0; --k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
    return out;
}

// A PNG's signature and IHDR chunk (its CRC left as zeros: the header reader does not check it).
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    // The explicit lengths matter: a string built from a bare literal ends at its first zero byte.
    // The result is 33 bytes, with the width at offset 16 and the height at 20, and the cases that
    // cut it short count on these places.
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13, 4) + "IHDR" + BigEndian(width, 4) +
           BigEndian(height, 4) + std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
}

// A JPEG marker segment: 0xFF, the marker, the length (counting itself) and `body`.
std::string Segment(unsigned char marker, const std::string& body) {
    // The length field covers its own two bytes but not the marker: a body of 14 bytes states 16.
    // It is 16 bits wide, so a body may have at most 65533 bytes.
    return std::string("\xFF") + static_cast<char>(marker) +
           BigEndian(static_cast<std::uint32_t>(body.size() + 2), 2) + body;
}

// Height comes before width, the reverse of a PNG. Both have 16 bits, so sides above 65535 can't
// be expressed.
std::string FrameBody(std::uint32_t width, std::uint32_t height) {
    // 8-bit samples, height, width, one component (id 1, sampling 1x1, table 0).
    return "\x08" + BigEndian(height, 2) + BigEndian(width, 2) + std::string("\x01\x01\x11\x00", 4);
}

const std::string kSoi("\xFF\xD8", 2);
const std::string kApp0 = Segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));

TEST(PictureHeaderTest, PngAndJpegAreReadByTheirHeaderAndNothingElseIs) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<Host::PictureHeader> header;
    };
    using H = Host::PictureHeader;
    const std::string png = PngHeader(640, 480);
    // The APP0 segment in front makes the reader step over a segment by its length before it finds
    // the size.
    const std::string jpeg = kSoi + kApp0 + Segment(0xC0, FrameBody(300, 200));
    // The cuts are chosen to leave the size partly or wholly readable. 22 bytes of the PNG hold
    // the full width and half the height. Dropping 3 bytes from the JPEG leaves both sides intact
    // but makes the frame segment shorter than it states, and it must still be refused.
    const Case cases[] = {
        {"a PNG", png, H{PictureFormat::Png, 640, 480}},
        {"a PNG at the largest size it can state", PngHeader(0x7fffffff, 1),
         H{PictureFormat::Png, 0x7fffffff, 1}},
        {"a PNG cut inside its IHDR", png.substr(0, 22), std::nullopt},
        {"a PNG of width 0", PngHeader(0, 10), std::nullopt},
        {"a PNG beyond its format's sizes", PngHeader(0x80000000u, 1), std::nullopt},
        {"a PNG whose first chunk is not IHDR",
         std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13, 4) + "IDAT" + std::string(17, '\0'),
         std::nullopt},
        {"a JPEG", jpeg, H{PictureFormat::Jpeg, 300, 200}},
        {"a progressive JPEG after its tables",
         kSoi + Segment(0xDB, std::string(65, '\0')) + Segment(0xC4, std::string(20, '\0')) +
             Segment(0xC2, FrameBody(65535, 7)),
         H{PictureFormat::Jpeg, 65535, 7}},
        {"fill bytes before a marker", kSoi + "\xFF\xFF" + Segment(0xC1, FrameBody(9, 8)),
         H{PictureFormat::Jpeg, 9, 8}},
        {"a JPEG cut inside its frame header", jpeg.substr(0, jpeg.size() - 3), std::nullopt},
        {"a JPEG whose height comes later", kSoi + Segment(0xC0, FrameBody(10, 0)), std::nullopt},
        {"a JPEG whose scan comes first",
         kSoi + Segment(0xDA, "x") + Segment(0xC0, FrameBody(1, 1)), std::nullopt},
        {"bytes between JPEG segments", kSoi + kApp0 + "junk" + Segment(0xC0, FrameBody(1, 1)),
         std::nullopt},
        {"a JPEG segment longer than the file",
         kSoi + "\xFF\xE1" + BigEndian(60000, 2) + Segment(0xC0, FrameBody(1, 1)), std::nullopt},
        {"a GIF", std::string("GIF89a\xff\xff\xff\xff\0\0\0", 13), std::nullopt},
        {"a BMP", std::string("BM") + std::string(60, '\x7f'), std::nullopt},
        {"a QOI", std::string("qoif\0\0\xff\xff\0\0\xff\xff\x04\0", 14), std::nullopt},
        {"an SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"99999\"/>", std::nullopt},
        {"a PNM", "P6\n65535 65535\n255\n", std::nullopt},
        {"nothing", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto header = Host::ReadPictureHeader(c.bytes);
        // Must stop the case on a mismatch: the lines below dereference both optionals after
        // testing only one.
        ASSERT_EQ(header.has_value(), c.header.has_value());
        if (!header) continue;
        EXPECT_EQ(header->format, c.header->format);
        EXPECT_EQ(header->width, c.header->width);
        EXPECT_EQ(header->height, c.header->height);
    }
}

TEST(PictureHeaderTest, APictureBeyondTheLimitsIsRefusedNamingItsSource) {
    struct Case {
        std::uint32_t width, height;
        bool allowed;
    };
    // The sizes sit on either side of two separate limits, 8192 a side and 8192 * 4096 = 33554432
    // pixels in all. 8192 x 4097 passes the first and fails only the second, while 8193 x 1 fails
    // only the first.
    const Case cases[] = {
        {8192, 4096, true},    {4096, 8192, true},    {1, 8192, true},
        {8193, 1, false},      {1, 8193, false},      {8192, 4097, false},
        {20000, 20000, false}, {65535, 65535, false}, {0x7fffffff, 0x7fffffff, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // Each size is tried in both formats, so the limits can't hold for one alone. Where a side
        // doesn't fit a JPEG's 16 bits, the PNG simply takes the second place too.
        for (const std::string& bytes :
             {PngHeader(c.width, c.height), c.width <= 65535 && c.height <= 65535
                                                ? kSoi + Segment(0xC0, FrameBody(c.width, c.height))
                                                : PngHeader(c.width, c.height)}) {
            if (c.allowed) {
                EXPECT_EQ(Host::CheckPicture(bytes, "a.png").width, c.width);
                continue;
            }
            try {
                // Only headers are passed, with no pixel data behind them, so the refusal has to
                // come from the stated size alone.
                Host::CheckPicture(bytes, "Tiles/big.png");
                ADD_FAILURE() << "passed";
            } catch (const Host::InvalidDataError& e) {
                EXPECT_THAT(e.what(), HasSubstr("'Tiles/big.png' is too large a picture: " +
                                                std::to_string(c.width) + " x " +
                                                std::to_string(c.height) + " pixels"));
                EXPECT_THAT(e.what(), HasSubstr("8192 pixels a side and 33554432 pixels in all"));
            }
        }
    }
    for (const auto& [bytes, why] : {
             // The first entry names the pair type because the list's element type is deduced from
             // it; the bare braces after it could not supply one. The last input is a PNG cut
             // after 12 bytes, so its signature is recognised but its size is missing, which gives
             // a different reason from an unknown format.
             std::pair<std::string, std::string>{"", "it is empty"},
             {"GIF89a", "only PNG and JPEG pictures are read"},
             {PngHeader(1, 1).substr(0, 12), "its header is damaged or cut short"},
         }) {
        SCOPED_TRACE(why);
        try {
            Host::CheckPicture(bytes, "https://example.com/x");
            ADD_FAILURE() << "passed";
        } catch (const Host::InvalidDataError& e) {
            // The whole text is compared, so the source must appear exactly as it was passed in,
            // whether it is a file or a web address.
            EXPECT_EQ(std::string(e.what()), "'https://example.com/x' is not a picture: " + why);
        }
    }
}

}  // namespace
