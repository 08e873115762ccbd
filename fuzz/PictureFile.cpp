// Pictures from outside (a download, a file named by scene data) on arbitrary bytes, through the
// header check and the image library as the game decodes them. Whatever the bytes:
//   - a header is found only behind a PNG or JPEG signature, and states at least one pixel a side;
//   - the check passes exactly the headers within the limits, and refuses everything else with
//     InvalidDataError naming the source;
//   - a decode gives a picture of the size its header states, or InvalidDataError naming the
//     source; nothing else escapes and the image library reads no other format.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Host/Backends/SdlCommon/SdlImageCodec.h"
#include "Host/Core/Errors.h"
#include "Host/Graphics/ImageCodec.h"
#include "fuzz/Support/FuzzSupport.h"

namespace {

constexpr const char* kName = "fuzz://picture";

bool Within(const Host::PictureHeader& h) {
    return h.width <= Host::kMaxPictureSide && h.height <= Host::kMaxPictureSide &&
           h.width * h.height <= Host::kMaxPicturePixels;
}

bool NamesTheSource(const Host::InvalidDataError& e) {
    return std::string(e.what()).starts_with(std::string("'") + kName + "' is ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = Fuzz::Text(data, size);
    const auto header = Host::ReadPictureHeader(bytes);
    if (header) {
        Fuzz::Require(header->width >= 1 && header->height >= 1, "a header states a size");
        Fuzz::Require(header->format == Host::PictureFormat::Png
                          ? bytes.starts_with("\x89PNG\r\n\x1a\n")
                          : bytes.starts_with("\xFF\xD8\xFF"),
                      "a header is found behind its format's signature only");
    }
    bool passed = false;
    try {
        const Host::PictureHeader checked = Host::CheckPicture(bytes, kName);
        Fuzz::Require(header && Within(*header) && checked.width == header->width &&
                          checked.height == header->height,
                      "the check passes a header within the limits, as it was read");
        passed = true;
    } catch (const Host::InvalidDataError& e) {
        Fuzz::Require(!header || !Within(*header), "the check refuses only what it must");
        Fuzz::Require(NamesTheSource(e), "a refusal names the source");
    }

    try {
        const Host::Image image = Host::Backends::SdlImageCodec::Instance().Decode(bytes, kName);
        Fuzz::Require(passed, "only a checked picture is decoded");
        Fuzz::Require(image.size.x == header->width && image.size.y == header->height &&
                          image.pixels.size() == static_cast<std::size_t>(image.size.x) *
                                                     static_cast<std::size_t>(image.size.y),
                      "a decoded picture has the size its header states");
        Fuzz::Note("decoded");
    } catch (const Host::InvalidDataError& e) {
        Fuzz::Require(NamesTheSource(e), "a failed decode names the source");
        Fuzz::Note(e.what());
    }
    return 0;
}
