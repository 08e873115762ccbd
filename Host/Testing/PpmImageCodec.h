#pragma once
// An image codec for tests that reads binary PPM ("P6 <width> <height> 255\n" and RGB bytes),
// installed while it lives, so that picture loading can be tested without the platform's image
// library. EncodePng is not its business.

#include <cctype>
#include <string>
#include <string_view>

#include "Host/Core/Errors.h"
#include "Host/Graphics/ImageCodec.h"

namespace Host::Testing {

class PpmImageCodec final : public ImageCodec {
public:
    PpmImageCodec() : previous_(InstallImageCodec(this)) {}
    ~PpmImageCodec() override { InstallImageCodec(previous_); }
    PpmImageCodec(const PpmImageCodec&) = delete;
    PpmImageCodec& operator=(const PpmImageCodec&) = delete;

    // A PPM file of `image` (alpha dropped).
    static std::string Encode(const Image& image) {
        std::string bytes =
            "P6 " + std::to_string(image.size.x) + " " + std::to_string(image.size.y) + " 255\n";
        for (const auto& p : image.pixels) {
            bytes += static_cast<char>(p.r);
            bytes += static_cast<char>(p.g);
            bytes += static_cast<char>(p.b);
        }
        return bytes;
    }

    Image Decode(std::string_view bytes, const std::string& name) const override {
        std::size_t at = 0;
        auto fail = [&name]() -> Image { throw InvalidDataError(name + ": not a binary PPM"); };
        auto number = [&]() -> long {
            while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
            long value = 0;
            const std::size_t start = at;
            while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) &&
                   at - start < 6)
                value = value * 10 + (bytes[at++] - '0');
            return at == start ? -1 : value;
        };
        if (!bytes.starts_with("P6")) return fail();
        at = 2;
        const long width = number(), height = number(), max = number();
        if (width <= 0 || height <= 0 || max != 255 || at >= bytes.size()) return fail();
        ++at;  // the one white space after the maximum
        if (bytes.size() - at != static_cast<std::size_t>(width * height * 3)) return fail();
        Image image({static_cast<int>(width), static_cast<int>(height)});
        for (auto& p : image.pixels) {
            p = {static_cast<std::uint8_t>(bytes[at]), static_cast<std::uint8_t>(bytes[at + 1]),
                 static_cast<std::uint8_t>(bytes[at + 2]), 255};
            at += 3;
        }
        return image;
    }
    std::string EncodePng(const Image&) const override {
        throw NotSupportedError("The PPM test codec writes no PNG.");
    }

private:
    const ImageCodec* previous_;
};

}  // namespace Host::Testing
