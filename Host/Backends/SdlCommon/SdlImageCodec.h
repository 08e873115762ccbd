#pragma once
// Host::ImageCodec over SDL2_image: decodes PNG and JPEG through each format's own reader (never
// SDL2_image's guess from the content) and writes PNG. Private to the backends, each of which
// installs it while it lives (ImageCodecInstallation below).

#include "Host/Graphics/ImageCodec.h"

namespace Host::Backends {

class SdlImageCodec final : public ImageCodec {
public:
    // The process's codec (SDL2_image needs no per-user state).
    static const SdlImageCodec& Instance();

    std::string EncodePng(const Image& image) const override;

protected:
    Image DecodeChecked(std::string_view bytes, const PictureHeader& header,
                        const std::string& name) const override;
};

// Installs the SDL codec for its lifetime and puts the one it replaced back after.
class ImageCodecInstallation {
public:
    ImageCodecInstallation() : previous_(InstallImageCodec(&SdlImageCodec::Instance())) {}
    ~ImageCodecInstallation() { InstallImageCodec(previous_); }
    ImageCodecInstallation(const ImageCodecInstallation&) = delete;
    ImageCodecInstallation& operator=(const ImageCodecInstallation&) = delete;

private:
    const ImageCodec* previous_;
};

}  // namespace Host::Backends
