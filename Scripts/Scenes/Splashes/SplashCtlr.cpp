/*
 * Chooses the scene that follows the splash. The flow started with the scene waits for the login
 * state: without a login it loads Login and ends, otherwise it fetches the account and hands it to
 * the compliance check. The check answers through a callback that gets no controller object, and
 * its code leads to Game or back to Login.
 */
#include "Scripts/Scenes/Splashes/SplashCtlr.h"

#include "Host/Core/Errors.h"
#include "Host/Frame/TaskScope.h"
#include "Host/Log/HostLog.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"
#include "TapTaps/Runtime/ComplianceCodes.h"
#include "TapTaps/Runtime/TapComplianceApi.h"
#include "TapTaps/Runtime/TapLoginApi.h"

namespace Scenes::Splashes {

using Brenn::TapTaps::ComplianceCodes;
using Brenn::TapTaps::TapComplianceApi;
using Brenn::TapTaps::TapLoginApi;

void SplashCtlr::OnSceneStart() {
    // The flow belongs to the application, not to this controller: once started it runs to its
    // end whatever happens to the scene.
    Host::TaskScope::Enter app(nullptr);
    // Must come after app is entered, since the flow takes its scope from there. Nothing waits for
    // its end.
    Flow().Forget();
}

Host::Task<> SplashCtlr::Flow() {
    const bool logged = co_await TapLoginApi::IsLogged();
    if (!logged) {
        Host::HostLog::Info("当前未登录");
        Host::SceneManager::LoadScene("Login");
        co_return;
    }
    Host::HostLog::Info("已登录");
    auto account = co_await TapLoginApi::GetAccount();
    // A login without an account ends the flow here, before the compliance check is asked.
    if (!account)
        throw Host::InvalidOperationError("获取用户信息失败，请检查 TapTap SDK 是否正确初始化");
    TapComplianceApi::Authenticate(account, &SplashCtlr::OnComplianceCallback);
}

void SplashCtlr::OnComplianceCallback(int code, const std::string& message) {
    Host::HostLog::Info(ComplianceCodes::CallbackLine(code, message));
    Host::HostLog::Info(ComplianceCodes::Text(code));
    switch (code) {
        case ComplianceCodes::kPassed:
            Host::SceneManager::LoadScene("Game");
            break;
        case ComplianceCodes::kExited:
        case ComplianceCodes::kSwitchAccount:
            Host::SceneManager::LoadScene("Login");
            break;
        // Other codes leave only their two log lines; no scene is loaded.
        default:
            break;
    }
}

void SplashCtlr::Register() {
    // The registry knows the class by this string, which does not follow a renaming of the class.
    Host::ComponentRegistry::Instance().Register<SplashCtlr>("Scenes.Splashes.SplashCtlr");
}

void RegisterComponentTypes() {
    SplashCtlr::Register();
}

}  // namespace Scenes::Splashes
