#pragma once
// TapTapLogin: the login service of the TapTap SDK stand-in. Each request runs in the
// application's scope, so it finishes (a confirmed login is kept) also when its caller stops
// waiting; only the caller's own task ends then.

#include <memory>
#include <string>
#include <vector>

#include "Host/Frame/Task.h"
#include "TapTapSdk/TapTapAccount.h"

class TapTapLogin {
public:
    // The login service object.
    static TapTapLogin& Instance();

    // The account logged in on this device, or null when nobody is. Fails with
    // InvalidOperationError before TapTapSDK::Init.
    Host::Task<std::shared_ptr<TapTapAccount>> GetCurrentTapAccount();
    // Shows the platform's login asking for `scopes` ("basic_info"); ends with the account, ends
    // canceled (OperationCanceledError) when the user cancels, or fails. Fails with
    // InvalidOperationError before TapTapSDK::Init.
    Host::Task<std::shared_ptr<TapTapAccount>> LoginWithScopes(std::vector<std::string> scopes);

private:
    TapTapLogin() = default;
};
