#pragma once
// A scene host on a virtual clock for tests: scenes come from `scenesDir`, frames move only when
// the test steps them.

#include <string>

#include "Host/Scene/SceneHost.h"
#include "Host/Testing/VirtualLoop.h"

namespace Host::Testing {

class SceneFixture {
public:
    explicit SceneFixture(std::string scenesDir, Vector2Int screenSize = {540, 960})
        : host(loop, SceneHostOptions{std::move(scenesDir), screenSize}) {}

    VirtualLoop loop;  // declared first: the host goes before its loop
    SceneHost host;
};

}  // namespace Host::Testing
