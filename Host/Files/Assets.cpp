/*
 * Keeps one chosen asset folder and works out a default on each request while that choice is
 * empty.
 */
#include "Host/Files/Assets.h"

#include <filesystem>
#include <system_error>

#include "Host/Core/ProcessLocal.h"

namespace Host {
namespace {

std::string& Chosen() {
    static ProcessLocal<std::string> folder;
    return folder.Get();
}

std::string BesideTheExecutable() {
    std::error_code error;
    // The error_code overload reports failure without throwing; the fallback is then relative to
    // the working directory.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "Assets";
    return (executable.parent_path() / "Assets").string();
}

}  // namespace

std::string AssetFolder() {
    const std::string& chosen = Chosen();
    return chosen.empty() ? BesideTheExecutable() : chosen;
}

// Trailing slashes go, so "/data/" is kept as "/data", but a lone "/" stays.
void SetAssetFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    Chosen() = std::move(folder);
}

}  // namespace Host
