#pragma once
// Front-end state shared by TapTapSDK, TapTapLogin and TapTapCompliance (internal).

#include "TapTapSdk/TapTapCompliance.h"

namespace TapTapSdk::detail {

struct SdkState {
    bool initialized = false;
    TapTapComplianceCallback complianceCallback;
};

SdkState& State();
// InvalidOperationError naming `call` when TapTapSDK::Init has not run.
void RequireInitialized(const char* call);

}  // namespace TapTapSdk::detail
