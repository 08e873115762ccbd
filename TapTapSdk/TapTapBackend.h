#pragma once
// The narrow contract behind the TapTap SDK's calls. TapTapSDK, TapTapLogin and TapTapCompliance
// check the start-up, keep the compliance callback and hand every request to the installed
// backend; a backend only answers requests, each through a task that it completes later (from
// any thread: the awaiting side resumes on the main thread).

#include <memory>
#include <string>
#include <vector>

#include "Host/Frame/Task.h"
#include "TapTapSdk/TapTapAccount.h"
#include "TapTapSdk/TapTapSDK.h"

namespace TapTapSdk {

// One answer of the compliance check, as the callback receives it.
struct ComplianceAnswer {
    int code = 0;
    std::string message;
};

class TapTapBackend {
public:
    virtual ~TapTapBackend() = default;

    // TapTapSDK::Init; `compliance` is null when Init got no compliance option.
    virtual void Init(const TapTapSdkOptions& options,
                      const TapTapComplianceOption* compliance) = 0;
    // The logged-in account, or null when nobody is logged in.
    virtual Host::Task<std::shared_ptr<TapTapAccount>> CurrentAccount() = 0;
    // The platform's login: ends with the account, canceled (OperationCanceledError) when the
    // user cancels, or failed.
    virtual Host::Task<std::shared_ptr<TapTapAccount>> Login(std::vector<std::string> scopes) = 0;
    // The compliance check of `userId`. A failed task reaches the callback as code 1200.
    virtual Host::Task<ComplianceAnswer> CheckCompliance(std::string userId) = 0;
};

// Installs `backend` (not owned; null: the built-in LocalTapTap) and returns the one it replaces.
// The SDK starts over: not initialised, no compliance callback.
TapTapBackend* UseBackend(TapTapBackend* backend);
// The installed backend.
TapTapBackend& Backend();

}  // namespace TapTapSdk
