#pragma once
// Registers the gate's scene components of this library with the host's component registry:
// Brenn.TapTaps.Scenes.PrivacyCtlr, Brenn.TapTaps.Scenes.PrivacyLinkHandler and
// Brenn.TapTaps.Scenes.Logins.LoginCtlr.

namespace Brenn::TapTaps {

void RegisterComponentTypes();

}  // namespace Brenn::TapTaps
