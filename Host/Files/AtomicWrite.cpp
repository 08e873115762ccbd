#include "Host/Files/AtomicWrite.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "Host/Core/Errors.h"
#include "Host/Files/Folders.h"
#include "Host/Files/Posix.h"

namespace Host {
namespace {

namespace fs = std::filesystem;
using FilesDetail::Descriptor;

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr int kNameAttempts = 64;

// IOError for a failed step of saving `path`, with the errno of the call that failed.
[[noreturn]] void Fail(const std::string& path, std::string_view doing, const std::string& file) {
    const int error = errno;  // before anything else can change it
    throw IOError(fmt::format("Saving '{0}' failed: cannot {1} '{2}': {3}", path, doing, file,
                              std::strerror(error)));
}

// A name no other save uses: the process id keeps two processes apart, the random part two
// saves of one process, and O_EXCL settles whatever is left.
std::string TemporaryName(const std::string& path) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> digit(0, sizeof kDigits - 2);
    std::string name = fmt::format("{0}{1}{2}-", path, kTemporaryMark, ::getpid());
    for (int i = 0; i < 8; ++i) name += kDigits[digit(random)];
    return name;
}

std::string FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const std::function<void(AtomicWriteStep)>& beforeStep) {
    auto step = [&beforeStep](AtomicWriteStep s) {
        if (beforeStep) beforeStep(s);
    };
    step(AtomicWriteStep::WriteTemporary);

    std::string temporary;
    Descriptor file(-1);
    for (int attempt = 0; attempt < kNameAttempts && !file.IsOpen(); ++attempt) {
        temporary = TemporaryName(path);
        file.Reset(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (!file.IsOpen() && errno != EEXIST) break;
    }
    if (!file.IsOpen()) Fail(path, "create", temporary);

    try {
        FilesDetail::WriteAll(file.Get(), bytes, temporary);
        step(AtomicWriteStep::FlushTemporary);
        if (::fsync(file.Get()) != 0) Fail(path, "flush", temporary);
        if (!file.Close()) Fail(path, "close", temporary);
        step(AtomicWriteStep::Rename);
        if (::rename(temporary.c_str(), path.c_str()) != 0)
            Fail(path, "rename into place", temporary);
    } catch (...) {
        file.Close();
        ::unlink(temporary.c_str());
        throw;
    }

    // The new file is in place; flushing the folder makes the rename itself survive a crash.
    step(AtomicWriteStep::FlushFolder);
    FlushFolder(FolderOf(path));
}

bool IsTemporaryOf(std::string_view name, std::string_view target) {
    return name.size() > target.size() + kTemporaryMark.size() && name.starts_with(target) &&
           name.substr(target.size()).starts_with(kTemporaryMark);
}

void RemoveLeftoverTemporaries(const std::string& path, std::chrono::seconds minimumAge) {
    const fs::path target(path);
    const std::string name = target.filename().string();
    const auto before = fs::file_time_type::clock::now() - minimumAge;
    std::error_code error;
    fs::directory_iterator entries(FolderOf(path), error);
    if (error) return;
    for (const auto& entry : entries) {
        if (!IsTemporaryOf(entry.path().filename().string(), name)) continue;
        std::error_code ignored;
        const auto written = entry.last_write_time(ignored);
        if (!ignored && written < before) fs::remove(entry.path(), ignored);
    }
}

}  // namespace Host
