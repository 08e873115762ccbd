#pragma once
// SceneTransitor: the single-instance entry point for scene changes through the scene stack.
// Reach it with SceneTransitor::Instance(), which creates it on first use.

#include <string>

#include "Commons/Runtime/Components/SingletonBehaviour.h"
#include "Host/Frame/Task.h"

namespace Brenn::Commons::Transitions {

class SceneTransitor : public SingletonBehaviour<SceneTransitor> {
public:
    // Loads `sceneName` through SceneStacker::LoadSceneAsync and completes with it.
    Host::Task<> ChangeScene(std::string sceneName);
};

}  // namespace Brenn::Commons::Transitions
