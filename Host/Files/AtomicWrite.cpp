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

// The longest temporary name: the stem, the mark, a process id (at most 10 digits), '-' and 8
// random characters, within the 255 bytes a file name may have.
constexpr std::size_t kMaxNameBytes = 255;
constexpr std::size_t kMaxStemBytes = kMaxNameBytes - kTemporaryMark.size() - 10 - 1 - 8;

// The part of the target's file name that starts its temporaries' names: the whole name, or as
// much of it as leaves room for the rest, cut between two UTF-8 characters.
std::string_view Stem(std::string_view name) {
    if (name.size() <= kMaxStemBytes) return name;
    std::size_t size = kMaxStemBytes;
    while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0) == 0x80) --size;
    return name.substr(0, size);
}

// A name no other save uses: the process id keeps two processes apart, the random part two
// saves of one process, and O_EXCL settles whatever is left. In the target's folder, as short as
// the file system needs whatever the target's name.
std::string TemporaryName(const std::string& path) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> digit(0, sizeof kDigits - 2);
    const std::size_t slash = path.rfind('/');
    const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    std::string name =
        fmt::format("{0}{1}{2}{3}-", std::string_view(path).substr(0, nameAt),
                    Stem(std::string_view(path).substr(nameAt)), kTemporaryMark, ::getpid());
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
    const std::string_view stem = Stem(target);
    return name.size() > stem.size() + kTemporaryMark.size() && name.starts_with(stem) &&
           name.substr(stem.size()).starts_with(kTemporaryMark);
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
