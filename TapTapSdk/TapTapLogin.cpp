#include "TapTapSdk/TapTapLogin.h"

#include "TapTapSdk/SdkState.h"
#include "TapTapSdk/TapTapBackend.h"

TapTapLogin& TapTapLogin::Instance() {
    static TapTapLogin instance;
    return instance;
}

Host::Task<std::shared_ptr<TapTapAccount>> TapTapLogin::GetCurrentTapAccount() {
    TapTapSdk::detail::RequireInitialized("TapTapLogin::GetCurrentTapAccount");
    co_return co_await TapTapSdk::Backend().CurrentAccount();
}

Host::Task<std::shared_ptr<TapTapAccount>> TapTapLogin::LoginWithScopes(
    std::vector<std::string> scopes) {
    TapTapSdk::detail::RequireInitialized("TapTapLogin::LoginWithScopes");
    co_return co_await TapTapSdk::Backend().Login(std::move(scopes));
}
