#include "TapTapSdk/TapTapLogin.h"

#include "Host/Frame/TaskScope.h"
#include "TapTapSdk/SdkState.h"
#include "TapTapSdk/TapTapBackend.h"

namespace {

// Starts a backend request in the application's scope: the platform finishes what it was asked
// to do (a login the player confirmed is kept) also when the caller stops waiting, for instance
// because its scene has gone.
template <class Start>
auto InAppScope(Start start) {
    Host::TaskScope::Enter app(nullptr);
    return start();
}

}  // namespace

TapTapLogin& TapTapLogin::Instance() {
    static TapTapLogin instance;
    return instance;
}

Host::Task<std::shared_ptr<TapTapAccount>> TapTapLogin::GetCurrentTapAccount() {
    TapTapSdk::detail::RequireInitialized("TapTapLogin::GetCurrentTapAccount");
    auto request = InAppScope([] { return TapTapSdk::Backend().CurrentAccount(); });
    co_return co_await request;
}

Host::Task<std::shared_ptr<TapTapAccount>> TapTapLogin::LoginWithScopes(
    std::vector<std::string> scopes) {
    TapTapSdk::detail::RequireInitialized("TapTapLogin::LoginWithScopes");
    auto request = InAppScope([&scopes] { return TapTapSdk::Backend().Login(std::move(scopes)); });
    co_return co_await request;
}
