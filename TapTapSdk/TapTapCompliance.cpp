#include "TapTapSdk/TapTapCompliance.h"

#include "Host/Frame/Awaitables.h"
#include "Host/Frame/TaskScope.h"
#include "Host/Log/HostLog.h"
#include "TapTapSdk/SdkState.h"
#include "TapTapSdk/TapTapBackend.h"

namespace {

// The check's request failed, whatever the reason.
constexpr int kRequestFailedCode = 1200;

// Hands the answer of `check` to the callback registered by then, never before the next frame.
Host::Task<> Deliver(Host::Task<TapTapSdk::ComplianceAnswer> check) {
    co_await Host::NextFrame();
    TapTapSdk::ComplianceAnswer answer;
    try {
        answer = co_await check;
    } catch (const std::exception& e) {
        answer = {kRequestFailedCode, e.what()};
    }
    // A copy: the callback may register another one.
    TapTapComplianceCallback callback = TapTapSdk::detail::State().complianceCallback;
    if (callback) callback(answer.code, answer.message);
}

}  // namespace

void TapTapCompliance::RegisterComplianceCallback(TapTapComplianceCallback callback) {
    TapTapSdk::detail::State().complianceCallback = std::move(callback);
}

void TapTapCompliance::Startup(std::string userId) {
    TapTapSdk::detail::RequireInitialized("TapTapCompliance::Startup");
    // The check and its delivery belong to the application, not to the caller: a caller whose
    // scene goes before the answer does not take the answer with it.
    Host::TaskScope::Enter app(nullptr);
    Deliver(TapTapSdk::Backend().CheckCompliance(std::move(userId))).Forget();
}
