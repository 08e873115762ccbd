#pragma once
// SplashCtlr: the splash scene's controller. When the scene starts it asks whether a TapTap user
// is logged in: nobody sends the player to the scene "Login"; a user starts the compliance
// check, whose answer OnComplianceCallback routes (500: "Game"; 1000, 1001: "Login"; any other
// code: the player stays). Writes the host log directly.

#include <string>

#include "Host/Frame/Task.h"
#include "Host/Scene/Component.h"

namespace Scenes::Splashes {

class SplashCtlr : public Host::Component {
public:
    // Starts the splash flow without waiting for it.
    void OnSceneStart() override;
    // The compliance check's answer. Uses no state of a controller, so an answer that arrives
    // after the scene has gone does no harm.
    static void OnComplianceCallback(int code, const std::string& message);

    static void Register();

private:
    // The login check, then the compliance check of the account; a missing account ends it with
    // an error and the player stays on the splash scene. It runs in the application's scope and
    // uses nothing of the controller, so it may outlive the splash scene.
    static Host::Task<> Flow();
};

// Registers Scenes.Splashes.SplashCtlr.
void RegisterComponentTypes();

}  // namespace Scenes::Splashes
