#pragma once
// Host::ImageCodec over SDL2_image: decodes PNG and JPEG through each format's own reader (never
// SDL2_image's guess from the content) and writes PNG. Private to the backends, each of which
// installs it while it lives (ImageCodecInstallation below).
//
// SDL2_image is opened at the first picture decoded or written, not linked: the first screens
// draw no picture file, and a start without one maps none of SDL2_image's decoders and their
// libraries. When it cannot be loaded, that call fails with IOError "The library 'FILE' could not
// be loaded: CAUSE" (the next call tries again). Safe from any thread.

#include <memory>
#include <mutex>
#include <string>

#include "Host/Graphics/ImageCodec.h"

namespace Host::Backends {

class SdlImageCodec final : public ImageCodec {
public:
    // The file SDL2_image is loaded from (the dynamic linker looks it up).
    static constexpr const char* kLibrary = "libSDL2_image-2.0.so.0";

    // The process's codec (SDL2_image needs no per-user state).
    static const SdlImageCodec& Instance();

    // A codec that loads SDL2_image from `library` at its first use.
    explicit SdlImageCodec(std::string library = kLibrary);
    ~SdlImageCodec() override;
    SdlImageCodec(const SdlImageCodec&) = delete;
    SdlImageCodec& operator=(const SdlImageCodec&) = delete;

    std::string EncodePng(const Image& image) const override;

protected:
    Image DecodeChecked(std::string_view bytes, const PictureHeader& header,
                        const std::string& name) const override;

private:
    struct Api;
    // The library's functions, loaded at the first call; IOError when they cannot be.
    const Api& Load() const;

    std::string library_;
    mutable std::mutex loading_;
    mutable std::unique_ptr<const Api> api_;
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
