#include "Host/Files/FileSystem.h"

#include <fcntl.h>
#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Host/Core/Errors.h"
#include "Host/Files/Posix.h"

namespace Host {

using FilesDetail::Descriptor;

std::string FileSystem::ReadAsset(const std::string& path) const {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen())
        throw IOError(fmt::format("{0}: cannot be read ({1})", path, std::strerror(errno)));
    return FilesDetail::ReadAll(file.Get(), path);
}

std::optional<std::string> FileSystem::TryReadAsset(const std::string& path) const {
    return ReadFile(path);
}

std::optional<std::string> FileSystem::ReadFile(const std::string& path) const {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) {
        // ENOTDIR: a file stands where a folder of the path should be, so there is no such file.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        FilesDetail::ThrowSystemError("Opening", path);
    }
    return FilesDetail::ReadAll(file.Get(), path);
}

std::string FileSystem::WritableFolder(const std::string& app) const {
    // The XDG base directory rules: a relative XDG_DATA_HOME is to be ignored.
    auto under = [&app](std::string base, const char* middle) {
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        return fmt::format("{0}{1}/{2}", base == "/" ? "" : base, middle, app);
    };
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return under(xdg, "");
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return under(home, "/.local/share");
    throw IOError(fmt::format(
        "No writable folder for {0}: neither XDG_DATA_HOME nor HOME names a folder", app));
}

namespace {

const FileSystem& Portable() {
    static const FileSystem portable;
    return portable;
}

const FileSystem*& Installed() {
    static const FileSystem* installed = &Portable();
    return installed;
}

}  // namespace

const FileSystem& CurrentFileSystem() {
    return *Installed();
}

const FileSystem* InstallFileSystem(const FileSystem* fileSystem) {
    const FileSystem* previous = Installed();
    Installed() = fileSystem ? fileSystem : &Portable();
    return previous;
}

}  // namespace Host
