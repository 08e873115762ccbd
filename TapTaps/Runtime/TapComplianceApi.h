#pragma once
// TapComplianceApi: the age and play-time compliance check of the TapTap platform.

#include <memory>

#include "TapTapSdk/TapTapAccount.h"
#include "TapTapSdk/TapTapCompliance.h"

namespace Brenn::TapTaps {

class TapComplianceApi {
public:
    // Registers `callback` for the check's answers (code, message), which arrive later on the
    // main thread; then, when there is an account, starts the check for its unionId. Without an
    // account the callback is registered all the same and nothing starts.
    static void Authenticate(const std::shared_ptr<TapTapAccount>& account,
                             TapTapComplianceCallback callback);
};

}  // namespace Brenn::TapTaps
