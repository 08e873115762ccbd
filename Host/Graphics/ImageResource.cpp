/*
 * Turns a file's bytes into a picture resource; only InvalidDataError from decoding becomes null,
 * and other errors reach the caller.
 */
#include "Host/Graphics/ImageResource.h"

#include "Host/Graphics/ImageCodec.h"

namespace Host {

std::shared_ptr<Resource> ImageResource::FromBytes(std::string bytes, const std::string& path) {
    const ImageCodec& codec = CurrentImageCodec();
    try {
        return std::make_shared<ImageResource>(path, codec.Decode(bytes, path));
    } catch (const InvalidDataError&) {
        return nullptr;
    }
}

}  // namespace Host
