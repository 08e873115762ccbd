// Pictures of the asset folder as resources, decoded by the installed codec.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Host/Files/Assets.h"
#include "Host/Graphics/ImageCodec.h"
#include "Host/Graphics/ImageResource.h"
#include "Host/Graphics/Tile.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/TempFolder.h"
#include "Host/Testing/VirtualLoop.h"

namespace {

TEST(ImageResourceTest, APictureDecodesAndOtherBytesAreNoImage) {
    // The codec has to be installed before anything else here, since the test uses it to write the
    // picture as well as to read it back.
    Host::Testing::PlatformCodecs codecs;
    Host::Testing::TempFolder assets;
    Host::SetAssetFolder(assets.Path());
    Host::Image picture({2, 1});
    picture.At(0, 0) = {255, 0, 0, 255};
    picture.At(1, 0) = {0, 0, 255, 255};
    // Binary mode keeps newline bytes inside the PNG from being translated on platforms that do
    // so.
    std::ofstream(assets / "two.png", std::ios::binary)
        << Host::CurrentImageCodec().EncodePng(picture);
    std::ofstream(assets / "note.txt") << "not a picture";

    Host::Testing::VirtualLoop loop;
    auto image = Host::Resources::LoadAsync<Host::ImageResource>("two.png");
    auto text = Host::Resources::LoadAsync<Host::ImageResource>("note.txt");
    // Both loads finish only as the loop is stepped, so neither result may be read before this
    // wait succeeds.
    ASSERT_TRUE(loop.StepUntil([&] { return image.IsCompleted() && text.IsCompleted(); }, 3));
    const auto loaded = std::dynamic_pointer_cast<Host::ImageResource>(image.Result());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Picture().size, (Host::Vector2Int{2, 1}));
    // PNG is lossless, so the pixels must match exactly, with no tolerance.
    EXPECT_EQ(loaded->Picture().pixels, picture.pixels);
    // Bytes that are no picture complete the load with a null result instead of an exception.
    EXPECT_EQ(text.Result(), nullptr);
}

TEST(ImageResourceTest, APictureFileBeyondTheLimitsFailsNamingTheFile) {
    Host::Testing::PlatformCodecs codecs;
    Host::Testing::TempFolder assets;
    std::filesystem::create_directory(assets / "Scenes");
    std::ofstream(assets / "Scenes/scenes.json") << R"({"scenes": ["Empty"]})";
    std::ofstream(assets / "Scenes/Empty.json") << R"({"objects": []})";
    // One pixel past the limit of 8192 a side; the next file sits exactly on it, so the pair pins
    // the boundary. Being one pixel high, both stay far below the limit on total pixels.
    std::ofstream(assets / "wide.png", std::ios::binary)
        << Host::CurrentImageCodec().EncodePng(Host::Image({8193, 1}));
    std::ofstream(assets / "widest.png", std::ios::binary)
        << Host::CurrentImageCodec().EncodePng(Host::Image({8192, 1}));
    Host::Testing::VirtualLoop loop;
    Host::SceneHost host(loop, {assets / "Scenes"});

    EXPECT_EQ(Host::LoadAssetPicture("widest.png").size, (Host::Vector2Int{8192, 1}));
    try {
        Host::LoadAssetPicture("wide.png");
        ADD_FAILURE() << "decoded";
    } catch (const Host::InvalidDataError& e) {
        EXPECT_THAT(e.what(), ::testing::StartsWith("'wide.png' is too large a picture: 8193 x 1"));
    }
    Host::SetAssetFolder(assets.Path());
    // The same file by the other route: the direct call throws and names the file, while the
    // resource load completes with null.
    auto resource = Host::Resources::LoadAsync<Host::ImageResource>("wide.png");
    ASSERT_TRUE(loop.StepUntil([&] { return resource.IsCompleted(); }, 3));
    EXPECT_EQ(resource.Result(), nullptr) << "not a picture of this game";
}

}  // namespace
