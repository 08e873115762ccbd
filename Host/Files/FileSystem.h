#pragma once
// The platform side of files: what differs between a desktop and a phone.
//
// Read-only assets (scene files, definitions) may live inside the application's package, and the
// folder the game may write is the platform's to choose, so both go through the installed
// FileSystem. The portable one (std::filesystem and POSIX) serves Linux, the tests and the
// headless backend; the SDL backend installs its own (SDL_RWops for assets, SDL_GetPrefPath for
// the writable folder). Reading the game's own data files goes through it too, so that a test can
// make a read fail. Main thread only, like the rest of the files module.

#include <cstddef>
#include <optional>
#include <string>

namespace Host {

// The largest file read whole, asset or data file (the game's largest, a font, is a few MiB).
inline constexpr std::size_t kMaxFileBytes = 64u << 20;

// Only regular files are read: a path that names a FIFO, a device or a socket is refused without
// blocking (it is never read from), as is a file larger than kMaxFileBytes, with an IOError that
// names the path.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The whole content of the read-only asset at `path`. IOError naming the path when it cannot
    // be read (no file there, a folder, see above).
    virtual std::string ReadAsset(const std::string& path) const;
    // The whole content of the read-only asset at `path`; nullopt when no file is there (nothing,
    // or a folder). IOError naming the path when something is there that cannot be read (no
    // permission, see above).
    virtual std::optional<std::string> TryReadAsset(const std::string& path) const;
    // The whole content of the data file at `path`; nullopt when there is no such file. IOError
    // naming the path when it exists but cannot be read (a folder in its place, no permission,
    // see above).
    virtual std::optional<std::string> ReadFile(const std::string& path) const;
    // The folder where the application `app` keeps its data, without a trailing '/':
    // $XDG_DATA_HOME/<app> (or ~/.local/share/<app>) here. IOError when the platform has none.
    virtual std::string WritableFolder(const std::string& app) const;
};

// What ReadRegularFile found at a path.
enum class FileKind { Missing, Folder, Regular };
struct FileRead {
    FileKind kind = FileKind::Missing;
    std::string bytes;  // the whole file, when Regular
};

// Reads the regular file at `path` whole. It never blocks on what else may stand there: the path
// is opened without blocking (a FIFO with no writer, a device) and checked with fstat before
// anything is read. Nothing at the path (or a file in the way of a folder of it) is Missing, a
// folder is Folder; a FIFO, a device or a socket, a file larger than `maxBytes`, and a failure to
// open or read are IOError "<path>: cannot be read (<why>)". Any thread may call it.
FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);

// The installed file system: the portable one until a backend installs its own.
const FileSystem& CurrentFileSystem();
// Installs `fileSystem` (not owned; it must outlive its installation) and returns the one it
// replaces; nullptr puts the portable one back.
const FileSystem* InstallFileSystem(const FileSystem* fileSystem);

}  // namespace Host
