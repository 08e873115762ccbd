#include "Host/Backends/Sdl/SdlFileSystem.h"

#include <SDL.h>
#include <fmt/format.h>

#include <memory>

#include "Host/Core/Errors.h"

namespace Host::Backends {

std::string SdlFileSystem::ReadAsset(const std::string& path) const {
    std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> file(SDL_RWFromFile(path.c_str(), "rb"),
                                                         SDL_RWclose);
    if (!file) throw IOError(fmt::format("{0}: cannot be read ({1})", path, SDL_GetError()));
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const std::size_t n = SDL_RWread(file.get(), buffer, 1, sizeof buffer);
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    return bytes;
}

std::string SdlFileSystem::WritableFolder(const std::string& app) const {
    std::unique_ptr<char, void (*)(void*)> pref(SDL_GetPrefPath("", app.c_str()), SDL_free);
    if (!pref) throw IOError(fmt::format("No writable folder for {0}: {1}", app, SDL_GetError()));
    std::string folder = pref.get();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace Host::Backends
