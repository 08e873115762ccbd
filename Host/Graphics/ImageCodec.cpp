#include "Host/Graphics/ImageCodec.h"

#include <fmt/format.h>

#include "Host/Core/Errors.h"

namespace Host {

namespace {

const ImageCodec* gCodec = nullptr;

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int k = 0; k < count; ++k)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(k)]);
    return value;
}

std::optional<PictureHeader> ReadPngHeader(std::string_view bytes) {
    // Signature, then the IHDR chunk: its length (13), its type, width and height.
    if (bytes.size() < 24 || BigEndian(bytes, 8, 4) != 13 || bytes.substr(12, 4) != "IHDR")
        return std::nullopt;
    const std::uint32_t width = BigEndian(bytes, 16, 4);
    const std::uint32_t height = BigEndian(bytes, 20, 4);
    // PNG sizes are 1 to 2^31 - 1.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
        return std::nullopt;
    return PictureHeader{PictureFormat::Png, width, height};
}

// A frame header marker: SOF0 to SOF15 but for DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameMarker(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureHeader> ReadJpegHeader(std::string_view bytes) {
    // SOI, then marker segments in order until the frame header; the bytes between segments must
    // be nothing but fill (0xFF), so the image library reads the same frame header as this.
    std::size_t at = 2;
    for (;;) {
        if (at >= bytes.size() || static_cast<unsigned char>(bytes[at]) != 0xFF)
            return std::nullopt;
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) == 0xFF) ++at;
        if (at >= bytes.size()) return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes[at++]);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        // Stuffing, a second SOI, the scan or the end before any frame header.
        if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
            return std::nullopt;
        if (at + 2 > bytes.size()) return std::nullopt;
        const std::uint32_t length = BigEndian(bytes, at, 2);  // counts its own two bytes
        if (length < 2 || at + length > bytes.size()) return std::nullopt;
        if (IsFrameMarker(marker)) {
            // Sample precision, height, width, components.
            if (length < 8) return std::nullopt;
            const std::uint32_t height = BigEndian(bytes, at + 3, 2);
            const std::uint32_t width = BigEndian(bytes, at + 5, 2);
            if (width == 0 || height == 0) return std::nullopt;  // a height set later (DNL)
            return PictureHeader{PictureFormat::Jpeg, width, height};
        }
        at += length;
    }
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes) {
    if (bytes.starts_with(kPngSignature)) return ReadPngHeader(bytes);
    if (bytes.starts_with("\xFF\xD8\xFF")) return ReadJpegHeader(bytes);
    return std::nullopt;
}

PictureHeader CheckPicture(std::string_view bytes, const std::string& name) {
    const auto header = ReadPictureHeader(bytes);
    if (!header) {
        const bool known = bytes.starts_with(kPngSignature) || bytes.starts_with("\xFF\xD8\xFF");
        throw InvalidDataError(fmt::format("'{0}' is not a picture: {1}", name,
                                           bytes.empty() ? "it is empty"
                                           : known       ? "its header is damaged or cut short"
                                                         : "only PNG and JPEG pictures are read"));
    }
    if (header->width > kMaxPictureSide || header->height > kMaxPictureSide ||
        header->width * header->height > kMaxPicturePixels) {
        throw InvalidDataError(fmt::format(
            "'{0}' is too large a picture: {1} x {2} pixels (the limit is {3} pixels a side and "
            "{4} pixels in all)",
            name, header->width, header->height, kMaxPictureSide, kMaxPicturePixels));
    }
    return *header;
}

Image ImageCodec::Decode(std::string_view bytes, const std::string& name) const {
    const PictureHeader header = CheckPicture(bytes, name);
    Image image = DecodeChecked(bytes, header, name);
    if (image.size.x != header.width || image.size.y != header.height) {
        throw InvalidDataError(fmt::format(
            "'{0}' is not a picture: its header says {1} x {2} pixels, it decodes to {3} x {4}",
            name, header.width, header.height, image.size.x, image.size.y));
    }
    return image;
}

const ImageCodec& CurrentImageCodec() {
    if (!gCodec) {
        throw InvalidOperationError(
            "No image codec is installed: pictures are read through a backend.");
    }
    return *gCodec;
}

bool HasImageCodec() {
    return gCodec != nullptr;
}

const ImageCodec* InstallImageCodec(const ImageCodec* codec) {
    const ImageCodec* previous = gCodec;
    gCodec = codec;
    return previous;
}

}  // namespace Host
