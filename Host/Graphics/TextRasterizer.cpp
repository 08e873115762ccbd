#include "Host/Graphics/TextRasterizer.h"

#include "Host/Core/Errors.h"

namespace Host {

namespace {
const TextRasterizer* gRasterizer = nullptr;
}

const TextRasterizer& CurrentTextRasterizer() {
    if (!gRasterizer) {
        throw InvalidOperationError(
            "No text rasteriser is installed: text is drawn through a backend.");
    }
    return *gRasterizer;
}

bool HasTextRasterizer() {
    return gRasterizer != nullptr;
}

const TextRasterizer* InstallTextRasterizer(const TextRasterizer* rasterizer) {
    const TextRasterizer* previous = gRasterizer;
    gRasterizer = rasterizer;
    return previous;
}

}  // namespace Host
