/*
 * Holds one process-wide pointer to the installed rasteriser and sends component text through it.
 * A call to draw text looks the pointer up afresh, so a swap takes effect on the next call. An
 * oversized picture becomes a log entry and an empty image.
 */
#include "Host/Graphics/TextRasterizer.h"

#include <fmt/format.h>

#include "Host/Core/Errors.h"
#include "Host/Log/HostLog.h"
#include "Host/Scene/Component.h"
#include "Host/Scene/ComponentRegistry.h"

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

Image RenderFor(const Component& owner, std::string_view text, const TextStyle& style,
                Vector2Int box, int maxHeight) {
    try {
        // Only the size refusal is caught here; a missing rasteriser or any other failure still
        // reaches the caller.
        return CurrentTextRasterizer().Render(text, style, box, maxHeight);
    } catch (const TextPictureTooLargeError& error) {
        const ComponentType* type = owner.Type();
        HostLog::Error(fmt::format("object '{0}', component '{1}': {2}; the text is not drawn",
                                   owner.Name(), type ? type->fullName : std::string("?"),
                                   error.what()));
        return Image{};
    }
}

bool HasTextRasterizer() {
    return gRasterizer != nullptr;
}

const TextRasterizer* InstallTextRasterizer(const TextRasterizer* rasterizer) {
    const TextRasterizer* previous = gRasterizer;
    gRasterizer = rasterizer;
    // Handing back the old pointer lets a caller reinstall it later.
    return previous;
}

}  // namespace Host
