/*
 * Handles the two ways out of the consent screen: accepting records the consent and moves on to
 * the configured scene, rejecting asks the host to quit. Both act through the host of the object
 * the controller sits on.
 */
#include "TapTaps/Runtime/Scenes/Privacies/PrivacyCtlr.h"

#include "Commons/Runtime/Log.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"
#include "TapTaps/Runtime/Utils/PrivacyUtil.h"

namespace Brenn::TapTaps::Scenes {

using Commons::Log;

void PrivacyCtlr::OnSceneStart() {
    Log::N("PrivacyCtlr 初始化完成");
}

void PrivacyCtlr::OnAccept() {
    Log::N("用户已接受隐私协议，跳转到场景: " + nextSceneName);
    // Stored before the load is requested, so the next scene finds the consent set.
    Utils::PrivacyUtil::SetAccepted(true);
    Object().Host().LoadScene(nextSceneName);
}

void PrivacyCtlr::OnReject() {
    Log::N("用户拒绝隐私协议，退出应用");
    Object().Host().Quit();
}

void PrivacyCtlr::Register() {
    Host::ComponentRegistry::Instance()
        .Register<PrivacyCtlr>("Brenn.TapTaps.Scenes.PrivacyCtlr")
        .Field("nextSceneName", &PrivacyCtlr::nextSceneName)
        .Method("OnAccept", &PrivacyCtlr::OnAccept)
        .Method("OnReject", &PrivacyCtlr::OnReject);
}

}  // namespace Brenn::TapTaps::Scenes
