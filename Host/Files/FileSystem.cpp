/*
 * Reads whole files through one guarded routine and keeps the pointer to the installed file
 * system. The three reading methods of the portable FileSystem share ReadRegularFile and differ
 * only in which of its outcomes they turn into an empty result and which into an IOError. The
 * installed pointer starts at the portable object and falls back to it, so it is never null.
 */
#include "Host/Files/FileSystem.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Host/Core/Errors.h"
#include "Host/Files/Folders.h"
#include "Host/Files/Posix.h"

namespace Host {

namespace {

[[noreturn]] void Unreadable(const std::string& path, std::string_view why) {
    throw IOError(fmt::format("{0}: cannot be read ({1})", path, why));
}

std::string_view KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

}  // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    FilesDetail::Descriptor file(
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen()) {
        const int error = errno;
        // ENOTDIR: a file stands where a folder of the path should be, so there is no such file.
        if (error == ENOENT || error == ENOTDIR) return {FileKind::Missing, {}};
        Unreadable(path, std::strerror(error));
    }
    struct stat status {};
    // The open descriptor is examined, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(file.Get(), &status) != 0) Unreadable(path, std::strerror(errno));
    if (S_ISDIR(status.st_mode)) return {FileKind::Folder, {}};
    if (!S_ISREG(status.st_mode))
        Unreadable(path, fmt::format("it is {0}, not a regular file", KindOf(status.st_mode)));
    // Refuses an oversized file before reading any of it. ReadAll applies the limit again to the
    // bytes that arrive, since the file can grow after this check.
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
        Unreadable(path, fmt::format("it is larger than the limit of {0} bytes", maxBytes));
    // A regular file never blocks; the descriptor reads as usual.
    return {FileKind::Regular, FilesDetail::ReadAll(file.Get(), path, maxBytes)};
}

std::string FileSystem::ReadAsset(const std::string& path) const {
    auto read = ReadRegularFile(path, kMaxFileBytes);
    // Missing is a normal return that carries no errno, so the usual text for ENOENT is supplied
    // here.
    if (read.kind == FileKind::Missing) Unreadable(path, std::strerror(ENOENT));
    if (read.kind == FileKind::Folder) Unreadable(path, "it is a folder");
    // A member of a local is not moved implicitly; without std::move the whole content would be
    // copied.
    return std::move(read.bytes);
}

std::optional<std::string> FileSystem::TryReadAsset(const std::string& path) const {
    auto read = ReadRegularFile(path, kMaxFileBytes);
    // Unlike ReadFile, a folder counts as absent here and gives nullopt.
    if (read.kind != FileKind::Regular) return std::nullopt;
    return std::move(read.bytes);
}

std::optional<std::string> FileSystem::ReadFile(const std::string& path) const {
    auto read = ReadRegularFile(path, kMaxFileBytes);
    if (read.kind == FileKind::Missing) return std::nullopt;
    // A folder in the file's place: it is there, and it is not a file the game can read.
    if (read.kind == FileKind::Folder) Unreadable(path, "it is a folder");
    return std::move(read.bytes);
}

std::string FileSystem::WritableFolder(const std::string& app) const {
    // The base has no trailing slash and is "" for the root folder, so joining with "/" gives
    // "/app" there, not "//app".
    if (auto base = UserBaseFolder("XDG_DATA_HOME", "/.local/share")) return *base + "/" + app;
    throw IOError(fmt::format(
        "No writable folder for {0}: neither XDG_DATA_HOME nor HOME names a folder", app));
}

namespace {

const FileSystem& Portable() {
    static const FileSystem portable;
    return portable;
}

const FileSystem*& Installed() {
    // Returned by reference to the pointer, so InstallFileSystem can assign through it.
    static const FileSystem* installed = &Portable();
    return installed;
}

}  // namespace

const FileSystem& CurrentFileSystem() {
    return *Installed();
}

const FileSystem* InstallFileSystem(const FileSystem* fileSystem) {
    // Taken before the assignment; handing it back to InstallFileSystem later restores the earlier
    // state.
    const FileSystem* previous = Installed();
    Installed() = fileSystem ? fileSystem : &Portable();
    return previous;
}

}  // namespace Host
