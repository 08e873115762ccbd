// Pictures of the asset folder as resources, decoded by the installed codec (a PPM codec here).

#include <gtest/gtest.h>

#include <fstream>

#include "Host/Files/Assets.h"
#include "Host/Graphics/ImageResource.h"
#include "Host/Testing/PpmImageCodec.h"
#include "Host/Testing/TempFolder.h"
#include "Host/Testing/VirtualLoop.h"

namespace {

TEST(ImageResourceTest, APictureDecodesAndOtherBytesAreNoImage) {
    Host::Testing::PpmImageCodec codec;
    Host::Testing::TempFolder assets;
    Host::SetAssetFolder(assets.Path());
    Host::Image picture({2, 1});
    picture.At(0, 0) = {255, 0, 0, 255};
    picture.At(1, 0) = {0, 0, 255, 255};
    std::ofstream(assets / "two.ppm", std::ios::binary)
        << Host::Testing::PpmImageCodec::Encode(picture);
    std::ofstream(assets / "note.txt") << "not a picture";

    Host::Testing::VirtualLoop loop;
    auto image = Host::Resources::LoadAsync<Host::ImageResource>("two.ppm");
    auto text = Host::Resources::LoadAsync<Host::ImageResource>("note.txt");
    ASSERT_TRUE(loop.StepUntil([&] { return image.IsCompleted() && text.IsCompleted(); }, 3));
    const auto loaded = std::dynamic_pointer_cast<Host::ImageResource>(image.Result());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Picture().size, (Host::Vector2Int{2, 1}));
    EXPECT_EQ(loaded->Picture().pixels, picture.pixels);
    EXPECT_EQ(text.Result(), nullptr);
}

}  // namespace
