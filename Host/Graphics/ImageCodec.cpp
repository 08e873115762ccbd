#include "Host/Graphics/ImageCodec.h"

#include "Host/Core/Errors.h"

namespace Host {

namespace {
const ImageCodec* gCodec = nullptr;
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
