#include "Commons/Runtime/Transitions/SceneTransitor.h"

#include "Commons/Runtime/Transitions/SceneStacker.h"

namespace Brenn::Commons::Transitions {

Host::Task<> SceneTransitor::ChangeScene(std::string sceneName) {
    co_await SceneStacker::LoadSceneAsync(std::move(sceneName));
}

}  // namespace Brenn::Commons::Transitions
