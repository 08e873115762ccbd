// Pictures of the asset folder as resources, decoded by the installed codec.

#include <gtest/gtest.h>

#include <fstream>

#include "Host/Files/Assets.h"
#include "Host/Graphics/ImageCodec.h"
#include "Host/Graphics/ImageResource.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/TempFolder.h"
#include "Host/Testing/VirtualLoop.h"

namespace {

TEST(ImageResourceTest, APictureDecodesAndOtherBytesAreNoImage) {
    Host::Testing::PlatformCodecs codecs;
    Host::Testing::TempFolder assets;
    Host::SetAssetFolder(assets.Path());
    Host::Image picture({2, 1});
    picture.At(0, 0) = {255, 0, 0, 255};
    picture.At(1, 0) = {0, 0, 255, 255};
    std::ofstream(assets / "two.png", std::ios::binary)
        << Host::CurrentImageCodec().EncodePng(picture);
    std::ofstream(assets / "note.txt") << "not a picture";

    Host::Testing::VirtualLoop loop;
    auto image = Host::Resources::LoadAsync<Host::ImageResource>("two.png");
    auto text = Host::Resources::LoadAsync<Host::ImageResource>("note.txt");
    ASSERT_TRUE(loop.StepUntil([&] { return image.IsCompleted() && text.IsCompleted(); }, 3));
    const auto loaded = std::dynamic_pointer_cast<Host::ImageResource>(image.Result());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Picture().size, (Host::Vector2Int{2, 1}));
    EXPECT_EQ(loaded->Picture().pixels, picture.pixels);
    EXPECT_EQ(text.Result(), nullptr);
}

}  // namespace
