#include "Host/Files/Settings.h"

#include <SDL.h>
#include <fcntl.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Host/Core/Errors.h"
#include "Host/Log/HostLog.h"

namespace Host {
namespace {

constexpr const char* kFileName = "settings.json";
constexpr const char* kTemporarySuffix = ".tmp";

[[noreturn]] void ThrowSystemError(const std::string& what, const std::string& path) {
    throw IOError(fmt::format("{0} '{1}' failed: {2}", what, path, std::strerror(errno)));
}

void WriteAll(int fd, const std::string& text, const std::string& path) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ThrowSystemError("Writing", path);
        }
        done += static_cast<std::size_t>(n);
    }
}

// Closes a descriptor on every path.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

SettingsStore::SettingsStore(std::string folder) : folder_(std::move(folder)) {
    if (!folder_.empty()) Load();
}

std::string SettingsStore::FilePath() const {
    return folder_ + "/" + kFileName;
}

void SettingsStore::Load() {
    const std::string path = FilePath();
    std::error_code ec;
    std::filesystem::remove(path + kTemporarySuffix,
                            ec);  // an unfinished save: the old file is whole

    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // no settings saved yet
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();

    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::parse_error& e) {
        SetAside(fmt::format("it is not valid JSON ({0})", e.what()));
        return;
    }
    if (!doc.is_object()) {
        SetAside("it is not a JSON object");
        return;
    }
    std::map<std::string, int> values;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_number_integer() ||
            value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
            value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
            SetAside(fmt::format("the value of '{0}' is not a whole number", key));
            return;
        }
        values[key] = value.get<int>();
    }
    values_ = std::move(values);
}

void SettingsStore::SetAside(const std::string& reason) {
    const std::string path = FilePath();
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    std::string aside = fmt::format("{0}.corrupt-{1:%Y%m%dT%H%M%SZ}", path, now);
    for (int i = 1; std::filesystem::exists(aside); ++i) {
        aside = fmt::format("{0}.corrupt-{1:%Y%m%dT%H%M%SZ}-{2}", path, now, i);
    }
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        HostLog::Warning(fmt::format(
            "Settings file {0} is damaged ({1}) and could not be moved aside ({2}); "
            "starting with default settings, the file is left as it is until the next save.",
            path, reason, ec.message()));
        return;
    }
    HostLog::Warning(fmt::format(
        "Settings file {0} is damaged ({1}); kept as {2}, starting with default settings.", path,
        reason, aside));
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
}

bool SettingsStore::HasKey(const std::string& key) const {
    return values_.contains(key);
}

void SettingsStore::DeleteKey(const std::string& key) {
    values_.erase(key);
}

void SettingsStore::Save() {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec)
        throw IOError(
            fmt::format("Creating the settings folder '{0}' failed: {1}", folder_, ec.message()));

    const std::string path = FilePath();
    const std::string temporary = path + kTemporarySuffix;
    const std::string text = nlohmann::json(values_).dump(2) + "\n";
    auto step = [this](SettingsSaveStep s) {
        if (hook_) hook_(s);
    };
    auto failed = [&temporary] {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    };

    step(SettingsSaveStep::WriteTemporary);
    {
        Descriptor file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (file.fd < 0) ThrowSystemError("Creating", temporary);
        try {
            WriteAll(file.fd, text, temporary);
            step(SettingsSaveStep::FlushTemporary);
            if (::fsync(file.fd) != 0) ThrowSystemError("Flushing", temporary);
        } catch (const IOError&) {
            failed();
            throw;
        }
        const int fd = std::exchange(file.fd, -1);
        if (::close(fd) != 0) {
            failed();
            ThrowSystemError("Closing", temporary);
        }
    }
    step(SettingsSaveStep::Rename);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        failed();
        errno = error;
        ThrowSystemError("Renaming the settings into", path);
    }
    step(SettingsSaveStep::FlushFolder);
    Descriptor dir{::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0 || ::fsync(dir.fd) != 0) ThrowSystemError("Flushing the folder", folder_);
}

namespace {
std::unique_ptr<SettingsStore>& Current() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}
}  // namespace

void Settings::Open(const std::string& folder) {
    Current() = std::make_unique<SettingsStore>(folder);
}

SettingsStore& Settings::Store() {
    auto& store = Current();
    if (!store) store = std::make_unique<SettingsStore>(std::string());
    return *store;
}

std::string Settings::DataFolder(const std::string& explicitFolder) {
    if (!explicitFolder.empty()) return explicitFolder;
    if (const char* env = std::getenv("BLOCKFALL_DATA_DIR"); env && *env) return env;
    char* pref = SDL_GetPrefPath("", "blockfall");
    if (!pref)
        throw IOError(fmt::format("No writable folder for the settings: {0}", SDL_GetError()));
    std::string folder = pref;
    SDL_free(pref);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace Host
