/*
 * Loads asset text in three steps: join the path to the asset folder, fetch the bytes, decode
 * them. Failures reach the caller as an empty optional, and the log entry tells a missing file
 * from an IOError.
 */
#include "Commons/Runtime/FileUtil.h"

#include "Host/Core/Errors.h"
#include "Host/Files/Assets.h"
#include "Host/Files/FileSystem.h"
#include "Host/Files/Text.h"
#include "Host/Log/HostLog.h"

namespace Brenn::Commons {
namespace {

// The platform's path joining: a rooted `path` replaces the folder.
std::string Join(const std::string& folder, const std::string& path) {
    if (path.starts_with('/') || folder.empty()) return path;
    // Returning the folder itself avoids a trailing slash: "/data" with "" stays "/data", not
    // "/data/".
    if (path.empty()) return folder;
    return folder.ends_with('/') ? folder + path : folder + "/" + path;
}

}  // namespace

std::optional<std::string> FileUtil::ReadAssetFile(const std::string& path) {
    const std::string joined = Join(Host::AssetFolder(), path);
    try {
        auto bytes = Host::CurrentFileSystem().TryReadAsset(joined);
        if (!bytes) {
            Host::HostLog::Warning("File not found at path: " + joined);
            return std::nullopt;
        }
        return Host::DecodeText(*bytes);
    } catch (const Host::IOError& e) {
        Host::HostLog::Error("Error reading file at " + joined + ": " + e.what());
        return std::nullopt;
    }
}

}  // namespace Brenn::Commons
