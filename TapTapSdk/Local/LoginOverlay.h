#pragma once
// LoginOverlay: the local stand-in's login window, drawn on the interface toolkit over whatever
// scene is showing: a dimmed screen, a panel with the account to log in as, and a confirm and a
// cancel button. The player's choice ends the task of Show on the main thread, in the frame of the
// click (always a later frame than the request); the overlay then removes itself. A dialog whose
// object goes before an answer (the scene changed) fails its task with InvalidOperationError: the
// player cancelled nothing.
//
// Without a pointer: the window opens with its confirm button selected (a ring shows the selected
// button), Navigate moves between its two buttons only, Submit presses the selected one; when the
// window goes, the control selected before it is selected again. Main thread only.

#include "Host/Frame/Awaitables.h"
#include "Host/Frame/Task.h"
#include "Host/Scene/Component.h"
#include "Host/Scene/Ref.h"
#include "Host/Scene/SceneObject.h"
#include "TapTapSdk/TapTapAccount.h"

namespace TapTapSdk {

class LoginOverlay : public Host::Component {
public:
    // The overlay's object names, for tests and scripted runs that press its buttons.
    static constexpr const char* kObjectName = "TapTapLoginOverlay";
    static constexpr const char* kConfirmName = "TapTapLoginConfirm";
    static constexpr const char* kCancelName = "TapTapLoginCancel";
    // Drawn above every canvas of the game.
    static constexpr int kSortingOrder = 10000;

    // Shows the dialog for `account` in the running scene host's active scene; the task ends true
    // on confirm, false on cancel. InvalidOperationError without a running scene host.
    static Host::Task<bool> Show(const TapTapAccount& account);

    void Confirm() { Answer(true); }
    void Cancel() { Answer(false); }
    void OnDestroyed() override;

private:
    void Answer(bool confirmed);
    void RestoreSelection();

    Host::TaskCompletionSource<bool> answer_;
    // The object selected when the window opened.
    Host::Ref<Host::SceneObject> before_;
};

}  // namespace TapTapSdk
