/*
 * Calls the Register of each scene component here; a new component needs its own call to be
 * registered along with them.
 */
#include "TapTaps/Runtime/TapTapsTypes.h"

#include "TapTaps/Runtime/Scenes/Logins/LoginCtlr.h"
#include "TapTaps/Runtime/Scenes/Privacies/PrivacyCtlr.h"
#include "TapTaps/Runtime/Scenes/Privacies/PrivacyLinkHandler.h"

namespace Brenn::TapTaps {

void RegisterComponentTypes() {
    Scenes::PrivacyCtlr::Register();
    Scenes::PrivacyLinkHandler::Register();
    Scenes::Logins::LoginCtlr::Register();
}

}  // namespace Brenn::TapTaps
