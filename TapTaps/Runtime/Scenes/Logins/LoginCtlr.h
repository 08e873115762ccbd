#pragma once
// LoginCtlr: the login scene's controller. Each press of the login button (OnLoginClick, bound in
// the scene data) starts one login flow: the platform's login, the account, then the compliance
// check, whose answer OnComplianceCallback routes (500: the scene "Game"). A flow runs in the
// application's scope and uses nothing of the controller, so a scene change does not cut it short
// (two quick presses: the first flow's check may load the game while the second login waits).
// Writes the host log directly.

#include <string>

#include "Host/Frame/Task.h"
#include "Host/Scene/Component.h"

namespace Brenn::TapTaps::Scenes::Logins {

class LoginCtlr : public Host::Component {
public:
    // The login button: starts Login() without waiting for it.
    void OnLoginClick();
    // Starts one login flow in the application's scope; a failure to fetch the account fails the
    // task.
    Host::Task<> Login();
    // The compliance check's answer. Uses no state of a controller, so an answer that arrives
    // after the scene has gone does no harm.
    static void OnComplianceCallback(int code, const std::string& message);

    static void Register();
};

}  // namespace Brenn::TapTaps::Scenes::Logins
