/*
 * Turns asset files into typed resources: LoadAsync waits a frame, checks the path, reads the
 * bytes and passes them to the maker, whose null result is passed on.
 */
#include "Host/Files/Resources.h"

#include "Host/Files/Assets.h"
#include "Host/Files/FileSystem.h"
#include "Host/Files/SafePath.h"
#include "Host/Files/Text.h"
#include "Host/Frame/Awaitables.h"

namespace Host {

std::shared_ptr<Resource> TextResource::FromBytes(std::string bytes, const std::string& path) {
    // The last mark starts with zero bytes, so its length is given explicitly; a plain literal
    // would end at once.
    const bool marked = bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") ||
                        bytes.starts_with("\xFE\xFF") ||
                        bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4));
    // Without a mark, only valid UTF-8 counts as text.
    if (!marked && !IsUtf8(bytes)) return nullptr;
    return std::make_shared<TextResource>(path, DecodeText(bytes));
}

std::shared_ptr<Resource> BytesResource::FromBytes(std::string bytes, const std::string& path) {
    return std::make_shared<BytesResource>(path, std::move(bytes));
}

Task<std::shared_ptr<Resource>> Resources::LoadAsync(std::string path, ResourceMaker make) {
    co_await NextFrame();
    // Checked after the wait, so a refused path also completes in the later frame.
    if (!IsRelativeInside(path)) co_return nullptr;
    auto bytes = CurrentFileSystem().TryReadAsset(AssetFolder() + "/" + path);
    if (!bytes) co_return nullptr;
    co_return make(std::move(*bytes), path);
}

}  // namespace Host
