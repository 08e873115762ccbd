#include "TapTapSdk/Local/LocalTapTap.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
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
#include "Host/Log/HostLog.h"
#include "Host/Scene/SceneHost.h"
#include "TapTapSdk/Local/LoginOverlay.h"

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
    // Empty: not fixed by the file (the login window where a scene host runs, else success).
    std::string login;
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
    if (!settings.login.empty() && settings.login != "ask" && settings.login != "success" &&
        settings.login != "cancel" && settings.login != "fail")
        throw Host::InvalidDataError(fmt::format(
            "{0}: \"login\" must be \"ask\", \"success\", \"cancel\" or \"fail\"", path.string()));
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

// Moves a damaged account file out of the way (nobody is logged in then), keeping it for a look.
void SetAside(const fs::path& path, const std::string& reason) {
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    std::string aside = fmt::format("{0}.corrupt-{1:%Y%m%dT%H%M%SZ}", path.string(), now);
    for (int i = 1; fs::exists(aside); ++i)
        aside = fmt::format("{0}.corrupt-{1:%Y%m%dT%H%M%SZ}-{2}", path.string(), now, i);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Host::HostLog::Warning(fmt::format(
            "TapTap account file damaged ({0}) and could not be moved aside ({1}); nobody is "
            "logged in.",
            reason, ec.message()));
        return;
    }
    Host::HostLog::Warning(fmt::format(
        "TapTap account file damaged ({0}); kept as {1}, nobody is logged in.", reason, aside));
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
    try {
        const json file = ReadJson(path);
        if (file.is_null()) return nullptr;
        return std::make_shared<TapTapAccount>(AccountFrom(file, path, {}));
    } catch (const Host::InvalidDataError& e) {
        SetAside(path, e.what());
        return nullptr;
    }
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
    const std::string mode =
        !settings.login.empty() ? settings.login : (Host::SceneHost::Current() ? "ask" : "success");
    if (mode == "ask") {
        const bool confirmed = co_await LoginOverlay::Show(settings.account);
        if (!confirmed) throw Host::OperationCanceledError("The user canceled the login.");
    } else if (mode == "cancel") {
        throw Host::OperationCanceledError("The user canceled the login.");
    } else if (mode == "fail") {
        throw Host::InvalidOperationError("The local stand-in's settings refuse the login.");
    }
    WriteAccount(settings.account);
    co_return std::make_shared<TapTapAccount>(settings.account);
}

Host::Task<ComplianceAnswer> LocalTapTap::CheckCompliance(std::string userId) {
    (void)userId;  // every local user gets the answer of the settings
    co_await Host::NextFrame();
    co_return ReadSettings(Folder()).compliance;
}

}  // namespace TapTapSdk
