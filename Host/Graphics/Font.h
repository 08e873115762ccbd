#pragma once
// Host::Font: a font file's bytes, as scene data names them (a path in the asset folder).
//
// A Font holds the whole file; the text rasteriser (Host/Graphics/TextRasterizer.h) opens it once
// per pixel size on first use. Fonts are shared (std::shared_ptr<const Font>); null stands for the
// host's default font. A scene field of this type is a text: the font file's path relative to
// SceneHost::AssetsDir(). The load fails, naming file, object, component and field, for a path
// that leaves the asset folder (absolute, or with a ".." part), a file that cannot be read, or
// bytes that the installed rasteriser cannot open as a font. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "Host/Scene/SceneFields.h"

namespace Host {

class Font {
public:
    // `name` says where the bytes came from (for messages); `bytes` is the whole file.
    Font(std::string name, std::string bytes);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const noexcept { return name_; }
    const std::string& Bytes() const noexcept { return bytes_; }
    // Unique in the process: what the rasteriser's caches key on.
    std::uint64_t Id() const noexcept { return id_; }

    // Reads the font at `path` (relative to `assetsDir`) through the installed FileSystem.
    // InvalidDataError for a path that leaves the folder, IOError for a file that cannot be read.
    static std::shared_ptr<const Font> LoadAsset(const std::string& assetsDir,
                                                 const std::string& path);

private:
    std::string name_;
    std::string bytes_;
    std::uint64_t id_;
};

// A font field: the file's path as a text (null: the default font).
template <>
struct FieldCodec<std::shared_ptr<const Font>> {
    static void Read(std::shared_ptr<const Font>& out, const FieldValue& value,
                     FieldReader& reader);
    static void Remap(std::shared_ptr<const Font>&, const RemapTable&) {}
};

}  // namespace Host
