#pragma once
// Reads scene files into objects that are not yet part of any scene (used by SceneHost).
//
// A scene file:
//   {"objects": [
//       {"name": "Board", "id": "board", "active": true, "parent": "root",
//        "position": [0, 0, 0], "scale": [1, 1, 1],
//        "components": [{"type": "Scenes.Games.BoardView", "enabled": true, "fields": {...}}]}]}
// Only "name" is required. "id" (default: the name) is what parents and references use; a
// parent is listed before its children. Unknown keys are errors, so that typing mistakes show.
// The scene list, scenes.json: {"scenes": ["Splash", "Login", "Game"]}; each name is a file
// <Name>.json beside it and is made of letters, digits, '_' and '-'. A list without a scene is
// refused. Both kinds of file nest arrays and objects at most 64 levels deep, and every number
// must fit the field it sets.

#include <memory>
#include <string>
#include <vector>

#include "Host/Scene/SceneObject.h"

namespace Host {

class SceneHost;

class SceneLoader {
public:
    explicit SceneLoader(SceneHost& host) : host_(host) {}

    // The scene names of `scenesDir`/scenes.json; InvalidDataError naming the file when it is
    // damaged or lists no scene.
    static std::vector<std::string> ReadSceneList(const std::string& scenesDir);
    // Builds every object of scene `name` with its fields and references set, or throws
    // InvalidDataError naming the file, object, component and field.
    std::vector<std::unique_ptr<SceneObject>> Build(const std::string& name);

private:
    SceneHost& host_;
};

}  // namespace Host
