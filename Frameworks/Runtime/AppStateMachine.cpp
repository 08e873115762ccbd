#include "Frameworks/Runtime/AppStateMachine.h"

#include <limits>

#include "Host/Core/Errors.h"
#include "Host/Core/TypeName.h"

namespace Brenn::Frameworks {

AppStateMachine::AppStateMachine() : _stateHandler(MakeHandler(*this)) {}

std::shared_ptr<Commons::QueueHandler<std::shared_ptr<IAppState>>> AppStateMachine::MakeHandler(
    AppStateMachine& self) {
    return std::make_shared<Commons::QueueHandler<std::shared_ptr<IAppState>>>(
        [&self](std::shared_ptr<IAppState> state) { return self.HandleState(std::move(state)); },
        std::numeric_limits<int>::max(), std::numeric_limits<float>::max());
}

const std::set<std::string>& AppStateMachine::sIgnoreAppStateName() {
    static const std::set<std::string> names{"SplashAppState"};
    return names;
}

void AppStateMachine::EnqueueState(std::shared_ptr<IAppState> state) {
    if (!state) throw Host::NullReferenceError();
    if (!sIgnoreAppStateName().contains(Host::TypeName::ShortOf(*state)))
        _stateStack.push_back(state);
    _stateHandler->Handle(std::move(state));
}

void AppStateMachine::BackState() {
    if (!CanBackState()) return;
    _stateStack.pop_back();
    _stateHandler->Handle(_stateStack.back());
}

bool AppStateMachine::CanBackState() const {
    return _stateStack.size() > 1;
}

Host::Task<> AppStateMachine::HandleState(std::shared_ptr<IAppState> state) {
    if (_currentState) co_await _currentState->Exit();
    _currentState = state;
    co_await state->Enter();
}

}  // namespace Brenn::Frameworks
