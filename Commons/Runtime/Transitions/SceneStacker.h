#pragma once
// SceneStacker: a process-wide back stack of scene names.
//
// Loading through it moves the scene's name to the top (a name stands at most once when every
// load goes through the stacker); going back drops the top and loads the name below, which stays.
// "Splash" is loaded but never stacked. The stack starts, at the stacker's first use, with the
// host's active scene unless that is ignored. Scenes load in single mode; nothing guards against
// a second load requested while one runs: each call updates the stack at once, in call order.
// Main thread only.

#include <string>
#include <vector>

#include "Host/Frame/Task.h"

namespace Brenn::Commons::Transitions {

class SceneStacker {
public:
    // Starts loading `sceneName`, then updates the stack, then completes when the scene has loaded
    // (tested once per frame update). A name the host does not know fails the task, after the
    // stack was updated.
    static Host::Task<> LoadSceneAsync(std::string sceneName);
    // With more than one name stacked: drops the top and loads the new top; else completes at once.
    static Host::Task<> BackSceneAsync();
    static bool CanBackScene();

    // The stack, bottom first.
    static const std::vector<std::string>& SceneStack();
};

}  // namespace Brenn::Commons::Transitions
