#pragma once
// Host::ImageResource: a picture file of the asset folder as a resource kind (Host/Files/
// Resources.h), decoded by the installed image codec.

#include <memory>
#include <string>

#include "Host/Files/Resources.h"
#include "Host/Graphics/Renderer.h"

namespace Host {

class ImageResource final : public Resource {
public:
    ImageResource(std::string path, Image image)
        : Resource(std::move(path)), image_(std::move(image)) {}
    const Image& Picture() const noexcept { return image_; }
    // The decoded picture; null when the codec finds no picture in the bytes. Without an
    // installed codec: InvalidOperationError, which fails the load.
    static std::shared_ptr<Resource> FromBytes(std::string bytes, const std::string& path);

private:
    Image image_;
};

}  // namespace Host
