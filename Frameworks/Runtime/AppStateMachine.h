#pragma once
// AppStateMachine: the application's states, entered one at a time in request order, with a back
// stack of the states entered so far.
//
// One process-wide instance, made on the first Instance(). A change exits the current state,
// makes the new one current and enters it; changes run strictly one at a time through a queue
// handler that never drops a request. The stack is updated at once when a change is requested,
// even while another change still runs. States whose class is named "SplashAppState" are entered
// but never stacked. A failure of a state's Enter or Exit ends that change and reaches the host
// log through the queue handler. Main thread only.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Commons/Runtime/QueueHandler.h"
#include "Commons/Runtime/Singleton.h"
#include "Frameworks/Runtime/IAppState.h"

namespace Brenn::Frameworks {

class AppStateMachine : public Commons::Singleton<AppStateMachine> {
public:
    // Stacks `state` (unless its class name is ignored) and hands it to the queue: it starts at
    // once when no change runs, else after the running ones. NullReferenceError for no state.
    void EnqueueState(std::shared_ptr<IAppState> state);
    // With more than one stacked state: drops the top and changes to the new top, which stays.
    void BackState();
    bool CanBackState() const;

    // The back stack, bottom first, and the state entered last (null before the first change).
    const std::vector<std::shared_ptr<IAppState>>& StateStack() const { return _stateStack; }
    const std::shared_ptr<IAppState>& CurrentState() const { return _currentState; }

private:
    friend class Commons::Singleton<AppStateMachine>;
    AppStateMachine();

    Host::Task<> HandleState(std::shared_ptr<IAppState> state);
    static std::shared_ptr<Commons::QueueHandler<std::shared_ptr<IAppState>>> MakeHandler(
        AppStateMachine& self);

    static const std::set<std::string>& sIgnoreAppStateName();

    std::shared_ptr<Commons::IQueueHandler<std::shared_ptr<IAppState>>> _stateHandler;
    std::vector<std::shared_ptr<IAppState>> _stateStack;
    std::shared_ptr<IAppState> _currentState;
};

}  // namespace Brenn::Frameworks
