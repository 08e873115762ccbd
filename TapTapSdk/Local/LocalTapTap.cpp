#include "TapTapSdk/Local/LocalTapTap.h"

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "Host/Core/Errors.h"
#include "Host/Files/AtomicWrite.h"
#include "Host/Files/FileSystem.h"
#include "Host/Files/Folders.h"
#include "Host/Files/Settings.h"
#include "Host/Frame/Awaitables.h"

namespace TapTapSdk {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kPassedCode = 500;

// The parsed file, or null when it does not exist.
json ReadJson(const fs::path& path) {
    const auto text = Host::CurrentFileSystem().ReadFile(path.string());
    if (!text) return nullptr;
    json value = json::parse(*text, nullptr, false);
    if (value.is_discarded() || !value.is_object())
        throw Host::InvalidDataError(fmt::format("{0}: not a JSON object", path.string()));
    return value;
}

std::string TextAt(const json& object, const char* key, const fs::path& path,
                   std::string fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_string())
        throw Host::InvalidDataError(
            fmt::format("{0}: \"{1}\" must be a text", path.string(), key));
    return it->get<std::string>();
}

TapTapAccount AccountFrom(const json& value, const fs::path& path, const TapTapAccount& fallback) {
    if (!value.is_object())
        throw Host::InvalidDataError(
            fmt::format("{0}: the account must be an object", path.string()));
    return {TextAt(value, "unionId", path, fallback.unionId),
            TextAt(value, "name", path, fallback.name)};
}

// The compliance code as an int; anything else (a text, a fraction, a number beyond the range
// of an int) is refused rather than read wrapped.
int ComplianceCode(const json& code, const fs::path& path) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    const bool inRange = code.is_number_unsigned()
                             ? code.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                             : code.is_number_integer() && code.get<std::int64_t>() >= kMin &&
                                   code.get<std::int64_t>() <= kMax;
    if (!inRange)
        throw Host::InvalidDataError(
            fmt::format("{0}: \"compliance\".\"code\" must be a whole number from {1} to {2}",
                        path.string(), kMin, kMax));
    return static_cast<int>(code.get<std::int64_t>());
}

struct LocalSettings {
    std::string login = "success";
    TapTapAccount account{"local-player", "Local player"};
    ComplianceAnswer compliance{kPassedCode, "local stand-in: passed"};
};

LocalSettings ReadSettings(const std::string& folder) {
    LocalSettings settings;
    if (folder.empty()) return settings;
    const fs::path path = fs::path(folder) / LocalTapTap::kSettingsFile;
    const json file = ReadJson(path);
    if (file.is_null()) return settings;
    settings.login = TextAt(file, "login", path, settings.login);
    if (settings.login != "success" && settings.login != "cancel" && settings.login != "fail")
        throw Host::InvalidDataError(fmt::format(
            "{0}: \"login\" must be \"success\", \"cancel\" or \"fail\"", path.string()));
    if (auto it = file.find("account"); it != file.end())
        settings.account = AccountFrom(*it, path, settings.account);
    if (auto it = file.find("compliance"); it != file.end()) {
        if (!it->is_object())
            throw Host::InvalidDataError(
                fmt::format("{0}: \"compliance\" must be an object", path.string()));
        if (auto code = it->find("code"); code != it->end()) {
            settings.compliance.code = ComplianceCode(*code, path);
        }
        settings.compliance.message = TextAt(*it, "message", path, settings.compliance.message);
    }
    return settings;
}

}  // namespace

std::string LocalTapTap::Folder() const {
    return folder_ ? *folder_ : Host::Settings::Store().Folder();
}

void LocalTapTap::Init(const TapTapSdkOptions&, const TapTapComplianceOption*) {
    // Nothing to start: every request reads the files afresh.
}

std::shared_ptr<TapTapAccount> LocalTapTap::ReadAccount() const {
    const std::string folder = Folder();
    if (folder.empty()) return memoryAccount_;
    const fs::path path = fs::path(folder) / kAccountFile;
    const json file = ReadJson(path);
    if (file.is_null()) return nullptr;
    return std::make_shared<TapTapAccount>(AccountFrom(file, path, {}));
}

void LocalTapTap::WriteAccount(const TapTapAccount& account) {
    const std::string folder = Folder();
    if (folder.empty()) {
        memoryAccount_ = std::make_shared<TapTapAccount>(account);
        return;
    }
    Host::EnsureFolder(folder);
    Host::WriteFileAtomically(
        (fs::path(folder) / kAccountFile).string(),
        json{{"unionId", account.unionId}, {"name", account.name}}.dump(2) + "\n");
}

Host::Task<std::shared_ptr<TapTapAccount>> LocalTapTap::CurrentAccount() {
    co_await Host::NextFrame();
    co_return ReadAccount();
}

Host::Task<std::shared_ptr<TapTapAccount>> LocalTapTap::Login(std::vector<std::string> scopes) {
    (void)scopes;  // the local player grants every scope
    co_await Host::NextFrame();
    const LocalSettings settings = ReadSettings(Folder());
    if (settings.login == "cancel")
        throw Host::OperationCanceledError("The user canceled the login.");
    if (settings.login == "fail")
        throw Host::InvalidOperationError("The local stand-in's settings refuse the login.");
    WriteAccount(settings.account);
    co_return std::make_shared<TapTapAccount>(settings.account);
}

Host::Task<ComplianceAnswer> LocalTapTap::CheckCompliance(std::string userId) {
    (void)userId;  // every local user gets the answer of the settings
    co_await Host::NextFrame();
    co_return ReadSettings(Folder()).compliance;
}

}  // namespace TapTapSdk
