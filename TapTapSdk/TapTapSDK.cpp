/*
 * Routes the SDK's start-up and backend choice through two function-local statics, the installed
 * backend pointer and the front-end state. Init hands its options to the current backend first and
 * marks the state started only once that returns, so a backend that throws leaves the flag as it
 * was. Replacing the backend clears the state, so Init has to run again before RequireInitialized
 * lets a call through.
 */
#include "TapTapSdk/TapTapSDK.h"

#include <fmt/format.h>

#include "Host/Core/Errors.h"
#include "Host/Log/HostLog.h"
#include "TapTapSdk/Local/LocalTapTap.h"
#include "TapTapSdk/SdkState.h"
#include "TapTapSdk/TapTapBackend.h"

namespace TapTapSdk {

namespace {

TapTapBackend*& Installed() {
    static TapTapBackend* backend = nullptr;
    return backend;
}

const char* RegionName(TapTapRegionType region) {
    return region == TapTapRegionType::CN ? "CN" : "Overseas";
}

const char* LanguageName(TapTapLanguageType language) {
    return language == TapTapLanguageType::zh_Hans ? "zh_Hans" : "Auto";
}

}  // namespace

namespace detail {

SdkState& State() {
    static SdkState state;
    return state;
}

void RequireInitialized(const char* call) {
    if (!State().initialized)
        throw Host::InvalidOperationError(
            fmt::format("{0} needs the TapTap SDK started: call TapTapSDK::Init first.", call));
}

}  // namespace detail

TapTapBackend* UseBackend(TapTapBackend* backend) {
    TapTapBackend* previous = Installed();
    Installed() = backend;
    // Drops the callback too: an answer still pending from the replaced backend finds none, unless
    // a new one has been registered by then.
    detail::State() = {};
    return previous;
}

TapTapBackend& Backend() {
    if (TapTapBackend* backend = Installed()) return *backend;
    static LocalTapTap local;
    return local;
}

}  // namespace TapTapSdk

void TapTapSDK::Init(const TapTapSdkOptions& options,
                     const std::vector<std::shared_ptr<TapTapModuleOptions>>& moduleOptions) {
    const TapTapComplianceOption* compliance = nullptr;
    // A null entry or another module type casts to null and is skipped; of two compliance options
    // the last wins.
    for (const auto& module : moduleOptions) {
        if (auto* found = dynamic_cast<const TapTapComplianceOption*>(module.get()))
            compliance = found;
    }
    TapTapSdk::Backend().Init(options, compliance);
    TapTapSdk::detail::State().initialized = true;
    if (options.enableLog) {
        // The client token is a secret: it never goes to the log.
        Host::HostLog::Info(
            fmt::format("[TapTapSDK] started: client id {0}, region {1}, language {2}",
                        options.clientId, TapTapSdk::RegionName(options.region),
                        TapTapSdk::LanguageName(options.preferredLanguage)));
    }
}

bool TapTapSDK::IsInitialized() {
    return TapTapSdk::detail::State().initialized;
}
