#pragma once
// Host::ImageCodec: reading and writing picture files, which the platform's image library does. A
// backend installs its codec while it lives (SDL2_image in both of ours); without one, decoding
// fails with InvalidOperationError, so a scene with pictures needs a backend.
//
// Pictures come from outside (downloads, files named by scene data), so only PNG and JPEG are
// read, told by their signature, and the size their header states is checked against the limits
// below before the image library sees the bytes: a picture that claims more is refused without
// anything allocated for it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Host/Graphics/Renderer.h"

namespace Host {

// The largest picture that is decoded: pixels a side, and pixels in all (8192 x 4096, 128 MiB
// decoded).
inline constexpr std::int64_t kMaxPictureSide = 8192;
inline constexpr std::int64_t kMaxPicturePixels = 32 * 1024 * 1024;

enum class PictureFormat : std::uint8_t { Png, Jpeg };

// What a picture file's header says: its format and its size in pixels.
struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// The header of `bytes` when they start as a PNG (signature, then its IHDR chunk) or a JPEG (SOI,
// then well-formed marker segments up to its frame header) and state a size of at least one
// pixel a side; nullopt otherwise (another format, a header cut short or damaged). Reads the
// bytes only; safe from any thread.
std::optional<PictureHeader> ReadPictureHeader(std::string_view bytes);

// The header of `bytes` when they are a picture within the limits; InvalidDataError naming
// `name` otherwise ("'<name>' is not a picture: ..." or "'<name>' is too large a picture: ...").
PictureHeader CheckPicture(std::string_view bytes, const std::string& name);

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // The picture in `bytes`, after CheckPicture: InvalidDataError naming `name` when they are
    // not a PNG or JPEG within the limits, or do not decode to the size their header states.
    Image Decode(std::string_view bytes, const std::string& name) const;
    // `image` as the bytes of a PNG file.
    virtual std::string EncodePng(const Image& image) const = 0;

protected:
    // Decodes `bytes`, whose header (`header`) CheckPicture has passed; InvalidDataError naming
    // `name` when they do not decode.
    virtual Image DecodeChecked(std::string_view bytes, const PictureHeader& header,
                                const std::string& name) const = 0;
};

// The installed codec; InvalidOperationError when no backend installed one.
const ImageCodec& CurrentImageCodec();
bool HasImageCodec();
// Installs `codec` (not owned; it must outlive its installation) and returns the one it replaces;
// nullptr uninstalls.
const ImageCodec* InstallImageCodec(const ImageCodec* codec);

}  // namespace Host
