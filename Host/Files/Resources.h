#pragma once
// Host::Resources: the files of the asset folder loaded by path as tasks, each as the kind of
// asset the caller asks for.
//
// A load reads the file at `path` (relative to AssetFolder(), with its extension, '/' between
// folders) in the frame update after the one it was started in, and completes there with the
// asset, or with null when nothing usable is at the path: no file (nothing, or a folder), a path
// that would leave the asset folder (rooted, "..", see IsRelativeInside), or bytes that are not
// of the kind asked for (a picture asked for as text). Something that is there but cannot be read
// (no permission, a FIFO or a device, a file over the size limit: Host/Files/FileSystem.h) fails
// the task with the file system's IOError. The task belongs to the scope current when the load
// starts.
//
// Kinds: a class derived from Resource with a static
//   std::shared_ptr<Resource> FromBytes(std::string bytes, const std::string& path)
// that makes the asset, or returns null when the bytes are not one. TextResource and
// BytesResource are here; ImageResource (Host/Graphics/ImageResource.h) decodes pictures.
//
// Main thread only.

#include <memory>
#include <string>

#include "Host/Frame/Task.h"

namespace Host {

class Resource {
public:
    virtual ~Resource() = default;
    // The path it was loaded from, as given to the load.
    const std::string& Path() const noexcept { return path_; }

protected:
    explicit Resource(std::string path) : path_(std::move(path)) {}

private:
    std::string path_;
};

// A text file: UTF-8, or UTF-16 / UTF-32 with a byte-order mark (see Host/Files/Text.h). Bytes
// that are not such a text (a picture, malformed UTF-8) are not a TextResource.
class TextResource final : public Resource {
public:
    TextResource(std::string path, std::string text)
        : Resource(std::move(path)), text_(std::move(text)) {}
    const std::string& Text() const noexcept { return text_; }
    static std::shared_ptr<Resource> FromBytes(std::string bytes, const std::string& path);

private:
    std::string text_;
};

// Any file, its bytes as they are.
class BytesResource final : public Resource {
public:
    BytesResource(std::string path, std::string bytes)
        : Resource(std::move(path)), bytes_(std::move(bytes)) {}
    const std::string& Bytes() const noexcept { return bytes_; }
    static std::shared_ptr<Resource> FromBytes(std::string bytes, const std::string& path);

private:
    std::string bytes_;
};

using ResourceMaker = std::shared_ptr<Resource> (*)(std::string bytes, const std::string& path);

class Resources {
public:
    // Starts loading the asset at `path` as the kind that `make` makes; see the file comment.
    static Task<std::shared_ptr<Resource>> LoadAsync(std::string path, ResourceMaker make);
    template <class T>
    static Task<std::shared_ptr<Resource>> LoadAsync(std::string path) {
        return LoadAsync(std::move(path), &T::FromBytes);
    }
};

}  // namespace Host
