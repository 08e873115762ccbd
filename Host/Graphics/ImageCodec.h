#pragma once
// Host::ImageCodec: reading and writing picture files (PNG, JPEG, ...), which the platform's image
// library does. A backend installs its codec while it lives (SDL2_image in both of ours); without
// one, decoding fails with InvalidOperationError, so a scene with pictures needs a backend.

#include <string>
#include <string_view>

#include "Host/Graphics/Renderer.h"

namespace Host {

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    // The picture in `bytes`; InvalidDataError naming `name` when they are not a picture.
    virtual Image Decode(std::string_view bytes, const std::string& name) const = 0;
    // `image` as the bytes of a PNG file.
    virtual std::string EncodePng(const Image& image) const = 0;
};

// The installed codec; InvalidOperationError when no backend installed one.
const ImageCodec& CurrentImageCodec();
bool HasImageCodec();
// Installs `codec` (not owned; it must outlive its installation) and returns the one it replaces;
// nullptr uninstalls.
const ImageCodec* InstallImageCodec(const ImageCodec* codec);

}  // namespace Host
