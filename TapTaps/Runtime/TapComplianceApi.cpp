/*
 * Passes the callback to the SDK's compliance module before Startup, so it is in place when an
 * answer comes.
 */
#include "TapTaps/Runtime/TapComplianceApi.h"

namespace Brenn::TapTaps {

void TapComplianceApi::Authenticate(const std::shared_ptr<TapTapAccount>& account,
                                    TapTapComplianceCallback callback) {
    TapTapCompliance::RegisterComplianceCallback(std::move(callback));
    if (account) TapTapCompliance::Startup(account->unionId);
}

}  // namespace Brenn::TapTaps
