#include "Commons/Runtime/Transitions/SceneStacker.h"

#include <algorithm>
#include <set>

#include "Host/Core/ProcessLocal.h"
#include "Host/Scene/SceneHost.h"

namespace Brenn::Commons::Transitions {
namespace {

struct StackerState {
    std::vector<std::string> sSceneStack;
    std::set<std::string> sIgnoreSceneName{"Splash"};

    StackerState() {
        // Before the first load there is no active scene, and so no name to stack.
        const std::string& active = Host::SceneManager::ActiveSceneName();
        if (!active.empty() && !sIgnoreSceneName.contains(active)) sSceneStack.push_back(active);
    }
};

StackerState& State() {
    static Host::ProcessLocal<StackerState> state;
    return state.Get();
}

}  // namespace

Host::Task<> SceneStacker::LoadSceneAsync(std::string sceneName) {
    auto& state = State();
    auto operation = Host::SceneManager::LoadSceneAsync(sceneName);
    auto& stack = state.sSceneStack;
    if (auto it = std::find(stack.begin(), stack.end(), sceneName); it != stack.end())
        stack.erase(it);
    if (!state.sIgnoreSceneName.contains(sceneName)) stack.push_back(sceneName);
    co_await operation;
}

Host::Task<> SceneStacker::BackSceneAsync() {
    if (!CanBackScene()) co_return;
    auto& stack = State().sSceneStack;
    stack.pop_back();
    co_await Host::SceneManager::LoadSceneAsync(stack.back());
}

bool SceneStacker::CanBackScene() {
    return State().sSceneStack.size() > 1;
}

const std::vector<std::string>& SceneStacker::SceneStack() {
    return State().sSceneStack;
}

}  // namespace Brenn::Commons::Transitions
