// The SDL2_image codec: PNG bytes out and back, and bytes that are no picture.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Host/Backends/Headless/HeadlessBackend.h"
#include "Host/Graphics/ImageCodec.h"

namespace {

using Pixel = Host::Image::Pixel;

TEST(SdlImageCodecTest, APngKeepsEveryPixelAndItsAlpha) {
    Host::Backends::HeadlessBackend backend({4, 4});
    const Host::ImageCodec& codec = Host::CurrentImageCodec();
    Host::Image image({5, 3});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            image.At(x, y) = {static_cast<std::uint8_t>(50 * x), static_cast<std::uint8_t>(80 * y),
                              static_cast<std::uint8_t>(7 * x * y),
                              static_cast<std::uint8_t>(255 - 40 * x)};
        }
    }
    const std::string png = codec.EncodePng(image);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const Host::Image back = codec.Decode(png, "round trip");
    EXPECT_EQ(back.size, image.size);
    EXPECT_TRUE(back.pixels == image.pixels);
}

TEST(SdlImageCodecTest, BytesThatAreNoPictureFailNamingTheirSource) {
    Host::Backends::HeadlessBackend backend({4, 4});
    const Host::ImageCodec& codec = Host::CurrentImageCodec();
    for (const std::string& bytes :
         {std::string(), std::string("\x89PNG\r\n\x1a\n broken", 16), std::string("plain text")}) {
        try {
            codec.Decode(bytes, "Tiles/odd.png");
            ADD_FAILURE() << "decoded " << bytes.size() << " bytes";
        } catch (const Host::InvalidDataError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("'Tiles/odd.png' is not a picture"));
        }
    }
    EXPECT_THROW(codec.EncodePng(Host::Image()), Host::ArgumentOutOfRangeError);
}

// A codec that knows no picture, to see which one is installed.
class NoCodec final : public Host::ImageCodec {
public:
    Host::Image Decode(std::string_view, const std::string& name) const override {
        throw Host::InvalidDataError(name);
    }
    std::string EncodePng(const Host::Image&) const override { return {}; }
};

TEST(SdlImageCodecTest, EachBackendInstallsItsCodecAndPutsThePreviousOneBack) {
    const NoCodec before;
    const Host::ImageCodec* none = Host::InstallImageCodec(&before);
    {
        Host::Backends::HeadlessBackend outer({4, 4});
        EXPECT_NE(&Host::CurrentImageCodec(), &before);
        EXPECT_FALSE(Host::CurrentImageCodec().EncodePng(Host::Image({1, 1})).empty());
    }
    EXPECT_EQ(&Host::CurrentImageCodec(), &before);
    Host::InstallImageCodec(none);
}

}  // namespace
