#include "TapTaps/Runtime/Scenes/Logins/LoginCtlr.h"

#include "Host/Frame/TaskScope.h"
#include "Host/Log/HostLog.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"
#include "TapTaps/Runtime/ComplianceCodes.h"
#include "TapTaps/Runtime/TapComplianceApi.h"
#include "TapTaps/Runtime/TapLoginApi.h"

namespace Brenn::TapTaps::Scenes::Logins {

namespace {

// One login flow. It uses nothing of the controller, so it may run on after the login scene has
// gone (the first of two flows loaded the game while this one waited).
Host::Task<> LoginFlow() {
    const bool ok = co_await TapLoginApi::Login();
    if (!ok) {
        Host::HostLog::Error("登录失败，无法进入游戏");
        co_return;
    }
    Host::HostLog::Info("登录成功，开始合规认证");
    auto account = co_await TapLoginApi::GetAccount();
    if (!account) {
        Host::HostLog::Error("获取用户信息失败，无法进行合规认证");
        co_return;
    }
    TapComplianceApi::Authenticate(account, &LoginCtlr::OnComplianceCallback);
}

}  // namespace

void LoginCtlr::OnLoginClick() {
    Login().Forget();
}

Host::Task<> LoginCtlr::Login() {
    // The flow belongs to the application, not to this controller: once started it runs to its
    // end whatever happens to the scene.
    Host::TaskScope::Enter app(nullptr);
    return LoginFlow();
}

void LoginCtlr::OnComplianceCallback(int code, const std::string& message) {
    Host::HostLog::Info(ComplianceCodes::CallbackLine(code, message));
    Host::HostLog::Info(ComplianceCodes::Text(code));
    if (code == ComplianceCodes::kPassed) Host::SceneManager::LoadScene("Game");
}

void LoginCtlr::Register() {
    Host::ComponentRegistry::Instance()
        .Register<LoginCtlr>("Brenn.TapTaps.Scenes.Logins.LoginCtlr")
        .Method("OnLoginClick", &LoginCtlr::OnLoginClick);
}

}  // namespace Brenn::TapTaps::Scenes::Logins
