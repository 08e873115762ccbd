/*
 * Loads font files into shared, immutable Font objects, either directly through LoadAsset or from
 * a scene field that holds a path. The field codec builds on LoadAsset and turns its errors into
 * failures of the field being read.
 */
#include "Host/Graphics/Font.h"

#include <atomic>
#include <string_view>

#include "Host/Core/Errors.h"
#include "Host/Files/FileSystem.h"
#include "Host/Files/SafePath.h"
#include "Host/Graphics/TextRasterizer.h"
#include "Host/Scene/FieldValue.h"
#include "Host/Scene/SceneHost.h"

namespace Host {

namespace {
// Relaxed order is enough, as the ids need only be distinct, even across threads.
std::uint64_t NextFontId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

Font::Font(std::string name, std::string bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)), id_(NextFontId()) {}

std::shared_ptr<const Font> Font::LoadAsset(const std::string& assetsDir, const std::string& path) {
    if (!IsRelativeInside(path)) {
        throw InvalidDataError("the font path '" + path +
                               "' must be relative to the asset folder and stay inside it");
    }
    // With an empty folder the slash is left out, as it would make the path absolute. The font is
    // named by the relative path, not this one.
    const std::string full = assetsDir.empty() ? path : assetsDir + "/" + path;
    return std::make_shared<const Font>(path, CurrentFileSystem().ReadAsset(full));
}

void FieldCodec<std::shared_ptr<const Font>>::Read(std::shared_ptr<const Font>& out,
                                                   const FieldValue& value, FieldReader& reader) {
    if (value.json.is_null()) {
        out = nullptr;
        return;
    }
    if (!value.json.is_string())
        reader.Fail("expected a font file's path, got " + detail::KindOf(value.json));
    const auto path = value.json.get<std::string>();
    SceneHost* host = SceneHost::Current();
    try {
        out = Font::LoadAsset(host ? host->AssetsDir() : std::string(), path);
        // Checked while loading, so an unusable font fails here and not when text is first drawn.
        if (HasTextRasterizer()) CurrentTextRasterizer().CheckFont(*out);
    } catch (const Exception& error) {
        // CheckFont may throw after `out` was set, so the rejected font is dropped first.
        out = nullptr;
        reader.Fail(error.what());
    }
}

}  // namespace Host
