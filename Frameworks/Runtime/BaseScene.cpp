#include "Frameworks/Runtime/BaseScene.h"

#include <exception>

#include "Host/Log/HostLog.h"

namespace Brenn::Frameworks {

void BaseScene::RunSceneFlow() {
    try {
        Enter().Forget();
    } catch (...) {
        // An Enter that is not a coroutine can throw before it returns a task.
        Host::HostLog::Exception(std::current_exception());
    }
}

Host::Task<> BaseScene::Enter() {
    return Host::CompletedTask();
}

Host::Task<> BaseScene::Exit() {
    return Host::CompletedTask();
}

}  // namespace Brenn::Frameworks
