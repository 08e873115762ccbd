#pragma once
// What the fuzz targets share: a file system that serves chosen texts as files, a log sink that
// keeps entries instead of printing them, a folder of its own on disk, and the start-over of
// process-wide state after each input (so that an input's outcome does not depend on the inputs
// run before it).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Host/Files/FileSystem.h"
#include "Host/Log/HostLog.h"

namespace Fuzz {

// The bytes of one input as a text.
inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Prints `what` with the input's outcome and aborts: the fuzzer keeps the input as a crash.
[[noreturn]] void Violated(std::string_view what);

// Prints an input's outcome when BLOCKFALL_FUZZ_VERBOSE is set (to see what a seed reaches:
// BLOCKFALL_FUZZ_VERBOSE=1 build-fuzz/fuzz/fuzz_scene fuzz/corpus/scene/seed-*).
void Note(std::string_view outcome);

// Aborts through Violated unless `holds`.
inline void Require(bool holds, std::string_view what) {
    if (!holds) Violated(what);
}

// Serves the files put into it, installed while it lives; every other path is missing (a data
// file) or unreadable (an asset).
class MemoryFileSystem final : public Host::FileSystem {
public:
    MemoryFileSystem();
    ~MemoryFileSystem() override;
    MemoryFileSystem(const MemoryFileSystem&) = delete;
    MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

    void Put(const std::string& path, std::string content) { files_[path] = std::move(content); }

    std::string ReadAsset(const std::string& path) const override;
    std::optional<std::string> TryReadAsset(const std::string& path) const override;
    std::optional<std::string> ReadFile(const std::string& path) const override;
    std::string WritableFolder(const std::string& app) const override;

private:
    std::map<std::string, std::string> files_;
    const Host::FileSystem* replaced_;
};

// Keeps the host log's entries while it lives (nothing is printed: printing would slow the
// fuzzer down to a crawl).
class QuietLog final : public Host::ILogSink {
public:
    QuietLog() { Host::HostLog::PushSink(this); }
    ~QuietLog() override { Host::HostLog::PopSink(this); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

    void Write(const Host::LogEntry& entry) override { entries.push_back(entry); }
    std::size_t Count(Host::LogType type) const;

    std::vector<Host::LogEntry> entries;
};

// A folder of the fuzz run on disk (in /dev/shm where there is one: the targets that go through
// the real files write and rename on every input), emptied before each input and removed at exit.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const noexcept { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }
    // Removes everything inside.
    void Empty() const;
    // The names of the entries inside, sorted.
    std::vector<std::string> Names() const;
    // Writes `content` to `name` inside.
    void Write(std::string_view name, const std::string& content) const;
    // The content of `name` inside, or nullopt.
    std::optional<std::string> Read(std::string_view name) const;

private:
    std::string path_;
};

// Puts the process-wide state back as a new process has it.
void StartOver();

}  // namespace Fuzz
