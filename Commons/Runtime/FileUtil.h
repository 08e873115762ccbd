#pragma once
// FileUtil: text files of the read-only asset folder that is installed with the application.

#include <optional>
#include <string>

namespace Brenn::Commons {

class FileUtil {
public:
    // The whole text of the asset file at `path` (relative to the asset folder; a rooted path
    // stands for itself): UTF-8 unless a byte-order mark names another Unicode encoding. None,
    // with a host warning, when there is no such file (nothing there, a folder, or "" naming the
    // asset folder itself); none, with a host error, when something there cannot be read (no
    // permission, a FIFO or a device, a file over the size limit).
    static std::optional<std::string> ReadAssetFile(const std::string& path);
};

}  // namespace Brenn::Commons
