#pragma once
// LocalTapTap: the backend that lets the game run without the TapTap services.
//
// It answers every request on a later frame, on the main thread, from two small JSON files in a
// folder (by default the folder of the game's stored settings; with no folder, everything stays
// in memory and the settings keep their defaults):
//
//   taptap-account.json  the logged-in account, {"unionId": "...", "name": "..."}; written by a
//                        successful login through Host::WriteFileAtomically, so a crash never
//                        loses it; absent means nobody is logged in.
//   taptap-sdk.json      its settings, every key optional:
//                          "login":      how a login ends: "ask" shows the login window
//                                        (LoginOverlay) and the player confirms or cancels;
//                                        "success", "cancel" or "fail" answer at once (for
//                                        headless runs); default "ask" while a scene host
//                                        runs, else "success"
//                          "account":    {"unionId", "name"}: the account a login yields
//                                        (default "local-player", "Local player")
//                          "compliance": {"code", "message"}: the answer of every compliance
//                                        check (default 500, passed); the code is an int
//
// A taptap-sdk.json that does not parse fails the request with an InvalidDataError naming the file
// and the key. A taptap-account.json that does not parse is damaged: it is moved aside as
// taptap-account.json.corrupt-<UTC time> with a warning in the host log, and nobody is logged in.
// The client token given to Init is neither kept nor written.

#include <memory>
#include <optional>
#include <string>

#include "TapTapSdk/TapTapBackend.h"

namespace TapTapSdk {

class LocalTapTap final : public TapTapBackend {
public:
    // Uses the folder of the game's stored settings (Host::Settings) at each request.
    LocalTapTap() = default;
    // Uses `folder` (empty: memory only).
    explicit LocalTapTap(std::string folder) : folder_(std::move(folder)) {}

    static constexpr const char* kAccountFile = "taptap-account.json";
    static constexpr const char* kSettingsFile = "taptap-sdk.json";

    void Init(const TapTapSdkOptions& options, const TapTapComplianceOption* compliance) override;
    Host::Task<std::shared_ptr<TapTapAccount>> CurrentAccount() override;
    Host::Task<std::shared_ptr<TapTapAccount>> Login(std::vector<std::string> scopes) override;
    Host::Task<ComplianceAnswer> CheckCompliance(std::string userId) override;

private:
    std::string Folder() const;
    std::shared_ptr<TapTapAccount> ReadAccount() const;
    void WriteAccount(const TapTapAccount& account);

    std::optional<std::string> folder_;
    // The account while there is no folder.
    std::shared_ptr<TapTapAccount> memoryAccount_;
};

}  // namespace TapTapSdk
