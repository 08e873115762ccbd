#pragma once
// The file system of the SDL backend.
//
// Implements: reading assets, the files of the device's file system by the portable rules
// (Host::ReadRegularFile: regular files only, never blocking, the size limit) and the others
// through SDL_RWops (on Android that reads from the application's package), and the writable
// folder from SDL_GetPrefPath (app storage on Android, the XDG data
// folder on Linux; SDL creates it). Does not implement: the game's own data files, which are plain
// files in the writable folder on every platform (the portable reads and
// Host::WriteFileAtomically).

#include "Host/Files/FileSystem.h"

namespace Host::Backends {

class SdlFileSystem final : public FileSystem {
public:
    std::string ReadAsset(const std::string& path) const override;
    std::optional<std::string> TryReadAsset(const std::string& path) const override;
    std::string WritableFolder(const std::string& app) const override;
};

}  // namespace Host::Backends
