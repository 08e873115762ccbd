/*
 * Creates, probes and flushes folders, turning each failed system call into an IOError that names
 * the folder concerned. Finding the user's base folder only reads the environment and touches no
 * disk.
 */
#include "Host/Files/Folders.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Host/Core/Errors.h"
#include "Host/Files/Posix.h"

namespace Host {

namespace fs = std::filesystem;
using FilesDetail::Descriptor;

void EnsureFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // An existing path that is not a folder is turned into an error here, even if the creation
    // call reported none.
    if (!error && !fs::is_directory(folder, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error)
        throw IOError(
            fmt::format("Creating the folder '{0}' failed: {1}", folder, error.message()));
}

std::optional<std::string> UserBaseFolder(const char* variable, std::string_view underHome) {
    const auto trimmed = [](std::string base) {
        while (!base.empty() && base.back() == '/') base.pop_back();
        return base;
    };
    // An unset, empty or relative value falls through to HOME. "/data/" gives "/data", and "/"
    // gives "".
    if (const char* folder = std::getenv(variable); folder && folder[0] == '/')
        return trimmed(folder);
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return trimmed(home) + std::string(underHome);
    return std::nullopt;
}

void EnsureWritableFolder(const std::string& folder) {
    EnsureFolder(folder);
    std::string probe = folder + "/.write-check-XXXXXX";
    // mkstemp overwrites the X's in place, so `probe` then holds the real name that unlink needs.
    Descriptor file(::mkstemp(probe.data()));
    if (!file.IsOpen()) FilesDetail::ThrowSystemError("Writing into the folder", folder);
    file.Close();
    ::unlink(probe.c_str());
}

std::string CreateUniqueFolder(const std::string& parent, const std::string& prefix) {
    std::string pattern = fmt::format("{0}/{1}-XXXXXX", parent, prefix);
    // The pattern is likewise rewritten in place and becomes the path returned.
    if (!::mkdtemp(pattern.data())) FilesDetail::ThrowSystemError("Creating a folder in", parent);
    return pattern;
}

void FlushFolder(const std::string& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Either failing call leaves its reason in errno, which ThrowSystemError reads.
    if (!dir.IsOpen() || ::fsync(dir.Get()) != 0)
        FilesDetail::ThrowSystemError("Flushing the folder", folder);
}

}  // namespace Host
