// The SDL2_image codec: PNG bytes out and back, JPEG in, and bytes that are no picture or a
// picture beyond the limits.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Host/Backends/Headless/HeadlessBackend.h"
#include "Host/Backends/SdlCommon/SdlImageCodec.h"
#include "Host/Graphics/ImageCodec.h"
#include "Host/Testing/LinkedLibraries.h"

namespace {

using Pixel = Host::Image::Pixel;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::ThrowsMessage;

// The backend installs its codec for as long as it lives, so it has to be made before
// CurrentImageCodec is called and kept until the last use of the reference.
TEST(SdlImageCodecTest, APngKeepsEveryPixelAndItsAlpha) {
    Host::Backends::HeadlessBackend backend({4, 4});
    const Host::ImageCodec& codec = Host::CurrentImageCodec();
    Host::Image image({5, 3});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The largest red, green and blue are 200, 160 and 56 and the smallest alpha is 95, so
            // no cast wraps. Pixel (4, 2), for one, is {200, 160, 56, 95}. Colours under a partial
            // alpha would show a codec that multiplies by alpha on the way.
            image.At(x, y) = {static_cast<std::uint8_t>(50 * x), static_cast<std::uint8_t>(80 * y),
                              static_cast<std::uint8_t>(7 * x * y),
                              static_cast<std::uint8_t>(255 - 40 * x)};
        }
    }
    const std::string png = codec.EncodePng(image);
    // A PNG starts with an 8-byte signature whose bytes 1 to 3 are the letters. The assertion
    // stops the test before substr could throw on an empty string.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const Host::Image back = codec.Decode(png, "round trip");
    EXPECT_EQ(back.size, image.size);
    EXPECT_TRUE(back.pixels == image.pixels);
}

// The image library gives a grey PNG as a paletted surface, which a plain pixel conversion
// cannot read.
TEST(SdlImageCodecTest, AGreyPngDecodesToItsGrey) {
    Host::Backends::HeadlessBackend backend({4, 4});
    static constexpr unsigned char kGrey1x1[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
        0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00,
        0x00, 0x3a, 0x7e, 0x9b, 0x55, 0x00, 0x00, 0x00, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x78,
        0x9c, 0x63, 0xa8, 0x07, 0x00, 0x00, 0x81, 0x00, 0x80, 0xd3, 0x94, 0x53, 0x4a, 0x00,
        0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // The length is passed along because the bytes include zeros, at the first of which a plain C
    // string would end.
    const Host::Image image = Host::CurrentImageCodec().Decode(
        std::string(reinterpret_cast<const char*>(kGrey1x1), sizeof kGrey1x1), "grey");
    ASSERT_EQ(image.size, (Host::Vector2Int{1, 1}));
    // The single grey value has to be spread to red, green and blue, with alpha filled in as 255.
    EXPECT_EQ(image.At(0, 0), (Pixel{127, 127, 127, 255}));
}

TEST(SdlImageCodecTest, BytesThatAreNoPictureFailNamingTheirSource) {
    Host::Backends::HeadlessBackend backend({4, 4});
    const Host::ImageCodec& codec = Host::CurrentImageCodec();
    // The count 16 takes in the 8 signature bytes, the 7 of " broken" and the literal's closing
    // zero, so this case passes for a PNG by its start alone.
    for (const std::string& bytes :
         {std::string(), std::string("\x89PNG\r\n\x1a\n broken", 16), std::string("plain text")}) {
        try {
            codec.Decode(bytes, "Tiles/odd.png");
            // Reached when nothing was thrown. The failure is not fatal, so the remaining inputs
            // are still tried.
            ADD_FAILURE() << "decoded " << bytes.size() << " bytes";
        } catch (const Host::InvalidDataError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("'Tiles/odd.png' is not a picture"));
        }
    }
    // A picture without pixels is the caller's mistake, so it raises an argument error and not the
    // data error used for bad bytes. PNG has no form for a width or height of 0.
    EXPECT_THROW(codec.EncodePng(Host::Image()), Host::ArgumentOutOfRangeError);
}

// An 8 x 8 grey JPEG: one block whose coefficients are all 0, each Huffman table a single
// one-bit code.
std::string GreyJpeg() {
    using namespace std::string_literals;
    // The s suffix keeps the zeros inside each literal. A segment's length counts its own two
    // bytes: 0x43 is 67, for 2 of length, 1 of table number and 64 entries. The last data byte
    // 0x3F is two one-bit codes of 0 followed by six padding ones.
    return "\xFF\xD8"s                                                      // SOI
           + "\xFF\xDB\x00\x43\x00"s + std::string(64, '\x01')              // DQT
           + "\xFF\xC0\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00"s        // SOF0 8x8
           + "\xFF\xC4\x00\x14\x00\x01"s + std::string(15, '\0') + "\x00"s  // DC: category 0
           + "\xFF\xC4\x00\x14\x10\x01"s + std::string(15, '\0') + "\x00"s  // AC: end of block
           + "\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00"s                    // SOS
           + "\x3F"s                                                        // the two codes
           + "\xFF\xD9"s;                                                   // EOI
}

TEST(SdlImageCodecTest, OnlyPngAndJpegAreDecoded) {
    Host::Backends::HeadlessBackend backend({4, 4});
    const Host::ImageCodec& codec = Host::CurrentImageCodec();
    const Host::Image fromJpeg = codec.Decode(GreyJpeg(), "grey.jpg");
    ASSERT_EQ(fromJpeg.size, (Host::Vector2Int{8, 8}));
    // With every coefficient 0 the block is flat at JPEG's middle level, 128, so any pixel inside
    // it would do.
    EXPECT_EQ(fromJpeg.At(5, 3), (Pixel{128, 128, 128, 255}));

    // Formats SDL2_image reads too, none of which a picture of this game comes in.
    const std::string gif(
        "GIF89a\x01\0\x01\0\x80\0\0\xff\xff\xff\0\0\0!\xf9\x04\x01\0\0\0\0,"
        "\0\0\0\0\x01\0\x01\0\0\x02\x02D\x01\0;",
        43);
    std::string bmp("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0", 30);
    // The 30 bytes above and 24 zeros make the 54 bytes of header (0x36). One 3-byte pixel and a
    // zero that pads the row to four bytes bring the file to 58 (0x3a).
    bmp += std::string(24, '\0') + "\x10\x20\x30" + std::string(1, '\0');
    for (const auto& [what, bytes] : {std::pair{"GIF", gif}, std::pair{"BMP", bmp}}) {
        SCOPED_TRACE(what);
        try {
            codec.Decode(bytes, "https://example.com/p");
            ADD_FAILURE() << "decoded";
        } catch (const Host::InvalidDataError& e) {
            // The whole message is compared, so the refusal must come from the check of the format
            // and not from an error of the image library.
            EXPECT_STREQ(e.what(),
                         "'https://example.com/p' is not a picture: only PNG and JPEG pictures "
                         "are read");
        }
    }
}

TEST(SdlImageCodecTest, APictureWiderThanTheLimitIsRefusedBeforeItIsDecoded) {
    Host::Backends::HeadlessBackend backend({4, 4});
    const Host::ImageCodec& codec = Host::CurrentImageCodec();
    const std::string widest = codec.EncodePng(Host::Image({8192, 1}));
    EXPECT_EQ(codec.Decode(widest, "widest.png").size, (Host::Vector2Int{8192, 1}));
    // Encoding accepts a width that decoding refuses, which lets the test make its own input one
    // pixel past the limit of 8192.
    const std::string wider = codec.EncodePng(Host::Image({8193, 1}));
    try {
        codec.Decode(wider, "Tiles/wide.png");
        ADD_FAILURE() << "decoded";
    } catch (const Host::InvalidDataError& e) {
        EXPECT_THAT(e.what(),
                    ::testing::StartsWith("'Tiles/wide.png' is too large a picture: 8193 x 1"));
    }
}

// A codec that knows no picture, to see which one is installed.
class NoCodec final : public Host::ImageCodec {
public:
    // The empty result tells this codec apart from a real one, whose PNG has at least a signature.
    std::string EncodePng(const Host::Image&) const override { return {}; }

protected:
    Host::Image DecodeChecked(std::string_view, const Host::PictureHeader&,
                              const std::string& name) const override {
        throw Host::InvalidDataError(name);
    }
};

TEST(SdlImageCodecTest, EachBackendInstallsItsCodecAndPutsThePreviousOneBack) {
    const NoCodec before;
    // InstallImageCodec returns the codec that was current until now, and the test keeps it to put
    // it back at the end.
    const Host::ImageCodec* none = Host::InstallImageCodec(&before);
    {
        Host::Backends::HeadlessBackend outer({4, 4});
        EXPECT_NE(&Host::CurrentImageCodec(), &before);
        // Decoding is not needed to recognise the backend's codec: NoCodec would give an empty
        // string here.
        EXPECT_FALSE(Host::CurrentImageCodec().EncodePng(Host::Image({1, 1})).empty());
    }
    EXPECT_EQ(&Host::CurrentImageCodec(), &before);
    // Without this the installed pointer would outlive the local codec it points to.
    Host::InstallImageCodec(none);
}

TEST(SdlImageCodecTest, SdlImageIsLoadedAtTheFirstPictureNotLinked) {
    // Finding SDL2 itself shows that the list is filled, so the absence checked next means
    // something.
    EXPECT_THAT(Host::Testing::LinkedLibraries(), Contains(HasSubstr("libSDL2-2.0")));
    EXPECT_THAT(Host::Testing::LinkedLibraries(), Not(Contains(HasSubstr("SDL2_image"))));
    // A codec of its own loads the library at its first use and works as the installed one.
    const Host::Backends::SdlImageCodec codec;
    const std::string png = codec.EncodePng(Host::Image({2, 2}));
    EXPECT_EQ(codec.Decode(png, "fresh").size, (Host::Vector2Int{2, 2}));
}

TEST(SdlImageCodecTest, ALibraryThatCannotBeLoadedFailsThatCallAndSaysWhy) {
    Host::Backends::HeadlessBackend backend({4, 4});
    // The PNG comes from the backend's working codec, so a failure below can be laid to the
    // library and not to the picture.
    const std::string png = Host::CurrentImageCodec().EncodePng(Host::Image({3, 2}));
    struct Case {
        const char* library;
        const char* cause;
    };
    // One library does not exist; the other loads but lacks the function looked up. The first
    // cause stops at the colon because the system's own words follow it.
    for (const Case& c : {
             Case{"libblockfall-no-such-library.so.1",
                  "The library 'libblockfall-no-such-library.so.1' could not be loaded: "},
             Case{"libm.so.6", "The library 'libm.so.6' has no 'IMG_Init'."},
         }) {
        SCOPED_TRACE(c.library);
        // Construction must not throw, since nothing here would catch it: the load is put off
        // until a call needs it.
        const Host::Backends::SdlImageCodec codec(c.library);
        // The second round shows that a failed load is not taken for a finished one: the same
        // error comes again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_THAT([&] { codec.Decode(png, "Tiles/a.png"); },
                        ThrowsMessage<Host::IOError>(HasSubstr(c.cause)));
            EXPECT_THAT(
                [&] {
                    codec.EncodePng(Host::Image({1, 1}));
                },
                ThrowsMessage<Host::IOError>(HasSubstr(c.cause)));
        }
        // Bytes that are no picture are told so before any library is needed.
        EXPECT_THROW(codec.Decode("plain text", "notes.txt"), Host::InvalidDataError);
    }
}

}  // namespace
