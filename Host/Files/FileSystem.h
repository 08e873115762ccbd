#pragma once
// The platform side of files: what differs between a desktop and a phone.
//
// Read-only assets (scene files, definitions) may live inside the application's package, and the
// folder the game may write is the platform's to choose, so both go through the installed
// FileSystem. The portable one (std::filesystem and POSIX) serves Linux, the tests and the
// headless backend; the SDL backend installs its own (SDL_RWops for assets, SDL_GetPrefPath for
// the writable folder). Reading the game's own data files goes through it too, so that a test can
// make a read fail. Main thread only, like the rest of the files module.

#include <optional>
#include <string>

namespace Host {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The whole content of the read-only asset at `path`. IOError naming the path when it cannot
    // be read.
    virtual std::string ReadAsset(const std::string& path) const;
    // The whole content of the read-only asset at `path`; nullopt when there is none. IOError
    // naming the path when something is there that cannot be read (a folder, no permission).
    virtual std::optional<std::string> TryReadAsset(const std::string& path) const;
    // The whole content of the data file at `path`; nullopt when there is no such file. IOError
    // naming the path when it exists but cannot be read (a folder in its place, no permission).
    virtual std::optional<std::string> ReadFile(const std::string& path) const;
    // The folder where the application `app` keeps its data, without a trailing '/':
    // $XDG_DATA_HOME/<app> (or ~/.local/share/<app>) here. IOError when the platform has none.
    virtual std::string WritableFolder(const std::string& app) const;
};

// The installed file system: the portable one until a backend installs its own.
const FileSystem& CurrentFileSystem();
// Installs `fileSystem` (not owned; it must outlive its installation) and returns the one it
// replaces; nullptr puts the portable one back.
const FileSystem* InstallFileSystem(const FileSystem* fileSystem);

}  // namespace Host
