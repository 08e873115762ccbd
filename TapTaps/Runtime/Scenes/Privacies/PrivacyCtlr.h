#pragma once
// PrivacyCtlr: the consent screen's controller. Its two handlers are bound to the accept and
// reject buttons in the scene data; accepting stores the consent and loads `nextSceneName`,
// rejecting quits the application.

#include <string>

#include "Host/Scene/Component.h"

namespace Brenn::TapTaps::Scenes {

class PrivacyCtlr : public Host::Component {
public:
    // Scene field: the scene that loads once the player accepted.
    std::string nextSceneName;

    void OnSceneStart() override;
    // The accept button: the consent is stored (and saved) before the load of nextSceneName is
    // requested.
    void OnAccept();
    // The reject button: the application quits at the end of this frame.
    void OnReject();

    static void Register();
};

}  // namespace Brenn::TapTaps::Scenes
