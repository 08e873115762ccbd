/*
 * Backs the fuzz targets with an in-memory file system, an on-disk scratch folder and the abort
 * path for a failed property. MemoryFileSystem stays installed as the host's file system from its
 * constructor to its destructor. Each ScratchFolder registers itself in a shared list, which
 * Violated walks to delete the folders before it aborts. Nothing here takes a lock, so the list
 * expects one thread at a time.
 */
#include "fuzz/Support/FuzzSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "Host/Core/Errors.h"
#include "Host/Files/Folders.h"
#include "Host/Testing/GlobalState.h"

namespace Fuzz {

namespace fs = std::filesystem;

namespace {
// The scratch folders alive, removed before an abort: a run that stops at a violated property
// leaves nothing behind in /dev/shm.
std::vector<const ScratchFolder*>& LiveFolders() {
    // A ScratchFolder constructor calls this before it finishes, so for a static folder the list
    // is built first and destroyed last, and the folder's destructor can still use it at exit.
    static std::vector<const ScratchFolder*> folders;
    return folders;
}
}  // namespace

void Violated(std::string_view what) {
    std::fprintf(stderr, "fuzz property violated: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    // abort() runs no destructors, so the folders have to be removed here.
    for (const ScratchFolder* folder : LiveFolders()) {
        std::error_code ignored;
        fs::remove_all(folder->Path(), ignored);
    }
    std::abort();
}

void Note(std::string_view outcome) {
    static const bool verbose = std::getenv("BLOCKFALL_FUZZ_VERBOSE") != nullptr;
    if (verbose)
        std::fprintf(stderr, "outcome: %.*s\n",
                     static_cast<int>(std::min<std::size_t>(outcome.size(), 300)), outcome.data());
}

// Remembers the file system it displaces for the destructor to put back, so nested instances must
// end in reverse order.
MemoryFileSystem::MemoryFileSystem() : replaced_(Host::InstallFileSystem(this)) {}

MemoryFileSystem::~MemoryFileSystem() {
    Host::InstallFileSystem(replaced_);
}

std::string MemoryFileSystem::ReadAsset(const std::string& path) const {
    auto it = files_.find(path);
    if (it == files_.end()) throw Host::IOError(path + ": no such asset");
    return it->second;
}

std::optional<std::string> MemoryFileSystem::TryReadAsset(const std::string& path) const {
    return ReadFile(path);
}

std::optional<std::string> MemoryFileSystem::ReadFile(const std::string& path) const {
    auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

std::string MemoryFileSystem::WritableFolder(const std::string& app) const {
    return "/fuzz-memory/" + app;
}

std::size_t QuietLog::Count(Host::LogType type) const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(),
                      [type](const Host::LogEntry& e) { return e.type == type; }));
}

namespace {
std::string ScratchParent() {
    std::error_code ec;
    // A /dev/shm that exists but is not writable falls through to the system's temporary folder.
    if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return fs::temp_directory_path().string();
}
}  // namespace

ScratchFolder::ScratchFolder(const std::string& prefix)
    : path_(Host::CreateUniqueFolder(ScratchParent(), prefix)) {
    LiveFolders().push_back(this);
}

ScratchFolder::~ScratchFolder() {
    auto& live = LiveFolders();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void ScratchFolder::Empty() const {
    for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
}

std::vector<std::string> ScratchFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order; sorting keeps results the same from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

void ScratchFolder::Write(std::string_view name, const std::string& content) const {
    std::ofstream out(*this / name, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) Violated("the fuzz harness cannot write its scratch folder");
}

std::optional<std::string> ScratchFolder::Read(std::string_view name) const {
    std::ifstream in(*this / name, std::ios::binary);
    // A file that cannot be opened gives nullopt, while an empty one gives an empty string.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void StartOver() {
    Host::Testing::GlobalState::StartOver();
}

}  // namespace Fuzz
