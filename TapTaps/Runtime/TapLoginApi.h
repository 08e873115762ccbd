#pragma once
// TapLoginApi: the TapTap account of the player, as tasks with simple results.
//
// Every task resumes on the main thread. IsLogged writes through Log (with its prefix); Login
// writes its lines to the host log directly. "Never fails" below: a task that the host cancels
// because its owner went ends canceled, with no line (it is neither the player's cancel nor a
// failure of the platform).

#include <memory>

#include "Host/Frame/Task.h"
#include "TapTapSdk/TapTapAccount.h"

namespace Brenn::TapTaps {

class TapLoginApi {
public:
    // The logged-in account, or null when nobody is logged in; fails with the SDK's failure.
    static Host::Task<std::shared_ptr<TapTapAccount>> GetAccount();
    // True when someone is logged in (logs the account's name); false when nobody is (an error
    // line) or when the account cannot be fetched (an information line with the failure's
    // message). Never fails.
    static Host::Task<bool> IsLogged();
    // Runs the platform's login for the scope "basic_info". True once logged in (logs the
    // account's unionId); false when the user cancels or the login fails, each with its line.
    // Never fails.
    static Host::Task<bool> Login();
};

}  // namespace Brenn::TapTaps
