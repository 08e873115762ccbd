#include "Host/Backends/Sdl/SdlFileSystem.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cerrno>
#include <memory>

#include "Host/Core/Errors.h"

namespace Host::Backends {
namespace {

using File = std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)>;

[[noreturn]] void ThrowUnreadable(const std::string& path) {
    throw IOError(fmt::format("{0}: cannot be read ({1})", path, SDL_GetError()));
}

// The whole content of `file`; a read that fails (a folder opened as a file) is an IOError, not
// an end.
std::string ReadWhole(SDL_RWops* file, const std::string& path) {
    std::string bytes;
    char buffer[16384];
    for (;;) {
        SDL_ClearError();
        const std::size_t n = SDL_RWread(file, buffer, 1, sizeof buffer);
        if (n == 0) {
            if (SDL_GetError()[0] != '\0') ThrowUnreadable(path);
            return bytes;
        }
        bytes.append(buffer, n);
    }
}

}  // namespace

std::string SdlFileSystem::ReadAsset(const std::string& path) const {
    File file(SDL_RWFromFile(path.c_str(), "rb"), SDL_RWclose);
    if (!file) ThrowUnreadable(path);
    return ReadWhole(file.get(), path);
}

std::optional<std::string> SdlFileSystem::TryReadAsset(const std::string& path) const {
    errno = 0;
    File file(SDL_RWFromFile(path.c_str(), "rb"), SDL_RWclose);
    if (!file) {
        // Files of the desktop's folders open through stdio, which leaves errno to tell a missing
        // file from an unreadable one; a package (Android) has only missing assets.
        const int error = errno;
        if (error == 0 || error == ENOENT || error == ENOTDIR) return std::nullopt;
        ThrowUnreadable(path);
    }
    return ReadWhole(file.get(), path);
}

std::string SdlFileSystem::WritableFolder(const std::string& app) const {
    std::unique_ptr<char, void (*)(void*)> pref(SDL_GetPrefPath("", app.c_str()), SDL_free);
    if (!pref) throw IOError(fmt::format("No writable folder for {0}: {1}", app, SDL_GetError()));
    std::string folder = pref.get();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace Host::Backends
