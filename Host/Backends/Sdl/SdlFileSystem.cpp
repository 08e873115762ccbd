#include "Host/Backends/Sdl/SdlFileSystem.h"

#include <SDL.h>
#include <fmt/format.h>

#include <memory>

#include "Host/Core/Errors.h"

namespace Host::Backends {
namespace {

using File = std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)>;

[[noreturn]] void ThrowUnreadable(const std::string& path, std::string_view why) {
    throw IOError(fmt::format("{0}: cannot be read ({1})", path, why));
}

// The whole content of `file`, at most kMaxFileBytes; a read that fails is an IOError, not an
// end.
std::string ReadWhole(SDL_RWops* file, const std::string& path) {
    const auto tooLarge = [&path] {
        ThrowUnreadable(path,
                        fmt::format("it is larger than the limit of {0} bytes", kMaxFileBytes));
    };
    if (const Sint64 size = SDL_RWsize(file);
        size > 0 && static_cast<std::uint64_t>(size) > kMaxFileBytes)
        tooLarge();
    std::string bytes;
    char buffer[16384];
    for (;;) {
        SDL_ClearError();
        const std::size_t n = SDL_RWread(file, buffer, 1, sizeof buffer);
        if (n == 0) {
            if (SDL_GetError()[0] != '\0') ThrowUnreadable(path, SDL_GetError());
            return bytes;
        }
        if (n > kMaxFileBytes - bytes.size()) tooLarge();
        bytes.append(buffer, n);
    }
}

// An asset that the device's file system does not hold: one packaged with the application
// (Android), or none. SDL's stream is opened only for such a path, so a FIFO or device is never
// handed to it.
std::optional<std::string> ReadPackaged(const std::string& path) {
    File file(SDL_RWFromFile(path.c_str(), "rb"), SDL_RWclose);
    if (!file) return std::nullopt;
    return ReadWhole(file.get(), path);
}

}  // namespace

std::string SdlFileSystem::ReadAsset(const std::string& path) const {
    FileRead read = ReadRegularFile(path);
    if (read.kind == FileKind::Regular) return std::move(read.bytes);
    if (read.kind == FileKind::Folder) ThrowUnreadable(path, "it is a folder");
    auto packaged = ReadPackaged(path);
    if (!packaged) ThrowUnreadable(path, SDL_GetError());
    return std::move(*packaged);
}

std::optional<std::string> SdlFileSystem::TryReadAsset(const std::string& path) const {
    FileRead read = ReadRegularFile(path);
    if (read.kind == FileKind::Regular) return std::move(read.bytes);
    if (read.kind == FileKind::Folder) return std::nullopt;
    return ReadPackaged(path);
}

std::string SdlFileSystem::WritableFolder(const std::string& app) const {
    std::unique_ptr<char, void (*)(void*)> pref(SDL_GetPrefPath("", app.c_str()), SDL_free);
    if (!pref) throw IOError(fmt::format("No writable folder for {0}: {1}", app, SDL_GetError()));
    std::string folder = pref.get();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace Host::Backends
