#pragma once
// TapTapSDK: start-up of the TapTap platform services (login and compliance).
//
// This is the game's local stand-in for the vendor SDK: the same calls, answered by a backend
// (TapTapSdk/TapTapBackend.h). By default that is LocalTapTap, which keeps the account in a file of
// the game's writable folder and takes the compliance answer from its settings; tests install
// TapTapSdk::Testing::ScriptedTapTap. Main thread only.

#include <memory>
#include <string>
#include <vector>

enum class TapTapRegionType { CN = 0, Overseas = 1 };

enum class TapTapLanguageType { Auto = 0, zh_Hans = 1 };

// The core options of TapTapSDK::Init.
struct TapTapSdkOptions {
    std::string clientId;
    // A secret of the game: the SDK never logs it nor writes it anywhere.
    std::string clientToken;
    TapTapRegionType region = TapTapRegionType::CN;
    TapTapLanguageType preferredLanguage = TapTapLanguageType::Auto;
    // Lets the SDK write its own lines to the host log.
    bool enableLog = false;
};

// Base of the options of one SDK module (TapTapComplianceOption is the one module here).
class TapTapModuleOptions {
public:
    virtual ~TapTapModuleOptions() = default;
};

// The options of the compliance module.
class TapTapComplianceOption : public TapTapModuleOptions {
public:
    // The check's windows offer to switch to another account (answered with code 1001).
    bool showSwitchAccount = false;
    // The check asks for an age range in place of the real-name identity.
    bool useAgeRange = true;
};

class TapTapSDK {
public:
    // Starts the services with `options` and the options of each module; afterwards TapTapLogin
    // and TapTapCompliance work. Calling it again starts them again with the new options. With
    // enableLog, one line naming the client id, region and language goes to the host log.
    static void Init(const TapTapSdkOptions& options,
                     const std::vector<std::shared_ptr<TapTapModuleOptions>>& moduleOptions = {});
    // True once Init has run on the current backend.
    static bool IsInitialized();
};
