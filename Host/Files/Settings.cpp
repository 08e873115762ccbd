/*
 * Holds integer settings in a map that is read once from a JSON file and written back whole. The
 * constructor runs Load, which fills values_ and stored_ together or leaves both empty: a damaged
 * file is renamed by SetAside, while a failed read sets unreadable_ and so makes later saves
 * throw. Changes touch only values_, and Save compares it with stored_ to decide whether to write.
 * The static Settings functions share one store, which Open replaces and Store creates in memory
 * when there is none.
 */
#include "Host/Files/Settings.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>

#include "Host/Core/Errors.h"
#include "Host/Files/FileSystem.h"
#include "Host/Files/Folders.h"
#include "Host/Log/HostLog.h"

namespace Host {
namespace {

constexpr const char* kFileName = "settings.json";
constexpr const char* kAppName = "blockfall";

// The value as an int, when it is a JSON integer in the range of one. Unsigned and signed
// integers are told apart, so 18446744073709551615 is not read as -1.
std::optional<int> WholeNumber(const nlohmann::json& value) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // This test has to come first, because is_number_integer is also true for unsigned values. The
    // parser stores 5 as unsigned and -5 as signed; 1.0 is a float and fits neither branch.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(kMax)) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < kMin || v > kMax) return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

}  // namespace

SettingsStore::SettingsStore(std::string folder) : folder_(std::move(folder)) {
    if (!folder_.empty()) Load();
}

std::string SettingsStore::FilePath() const {
    return folder_ + "/" + kFileName;
}

void SettingsStore::Load() {
    const std::string path = FilePath();
    RemoveLeftoverTemporaries(path);

    std::optional<std::string> text;
    try {
        text = CurrentFileSystem().ReadFile(path);
    } catch (const IOError& e) {
        unreadable_ = e.what();
        HostLog::Warning(fmt::format(
            "Settings file {0} cannot be read ({1}); starting with default settings, and no "
            "save will replace the file.",
            path, e.what()));
        return;
    }
    // stored_ stays empty here, so the first Save writes a file even when no setting was made.
    if (!text) return;  // no settings saved yet

    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers that no double holds (1e309).
        SetAside(fmt::format("it is not valid JSON ({0})", e.what()));
        return;
    }
    if (!doc.is_object()) {
        SetAside("it is not a JSON object");
        return;
    }
    // Filled apart from values_, so that one bad value drops the whole file instead of leaving
    // half of its settings in force.
    std::map<std::string, int> values;
    for (const auto& [key, value] : doc.items()) {
        const auto number = WholeNumber(value);
        if (!number) {
            SetAside(fmt::format("the value of '{0}' is not a whole number from {1} to {2}", key,
                                 std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            return;
        }
        values[key] = *number;
    }
    values_ = std::move(values);
    stored_ = values_;
}

void SettingsStore::SetAside(const std::string& reason) {
    const std::string path = FilePath();
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    std::string aside = fmt::format("{0}.corrupt-{1:%Y%m%dT%H%M%SZ}", path, now);
    // On POSIX a rename replaces an existing target. A second damaged file within the same second
    // therefore gets "-1" after its stamp, the next one "-2".
    for (int i = 1; std::filesystem::exists(aside); ++i) {
        aside = fmt::format("{0}.corrupt-{1:%Y%m%dT%H%M%SZ}-{2}", path, now, i);
    }
    std::error_code ec;
    // The error_code form does not throw, so a folder that forbids the rename still lets the game
    // start.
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
    // A lookup with find adds no entry; operator[] would make HasKey true and change what Save
    // writes.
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
    // Checked before the comparison below, so Save throws even when no setting has changed.
    if (unreadable_)
        throw IOError(fmt::format(
            "Settings file {0} is not saved: it could not be read at start ({1}), and a save "
            "would replace what it holds",
            FilePath(), *unreadable_));
    // An empty stored_ is unequal to every map, an empty one included.
    if (stored_ == values_) return;  // the file holds them already
    EnsureFolder(folder_);
    WriteFileAtomically(FilePath(), nlohmann::json(values_).dump(2) + "\n", hook_);
    // Reached only when the write did not throw; after a failure the old stored_ makes the next
    // Save try again.
    stored_ = values_;
}

namespace {
// Being local to the function, the pointer is built at the first call, whatever the order in which
// static objects of other source files are set up.
std::unique_ptr<SettingsStore>& Current() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}
}  // namespace

void Settings::Open(const std::string& folder) {
    // The former store is destroyed with its unsaved changes, so a reference obtained from Store()
    // must not be kept across this call.
    Current() = std::make_unique<SettingsStore>(folder);
}

SettingsStore& Settings::Store() {
    auto& store = Current();
    if (!store) store = std::make_unique<SettingsStore>(std::string());
    return *store;
}

std::string Settings::DataFolder(const std::string& explicitFolder) {
    if (!explicitFolder.empty()) return explicitFolder;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("BLOCKFALL_DATA_DIR"); env && *env) return env;
    return CurrentFileSystem().WritableFolder(kAppName);
}

}  // namespace Host
