#pragma once
// App: the game's root component. It starts the TapTap platform when it is created, that is when
// the scene holding it loads, before any component of that scene gets OnSceneStart. One App lives
// for the whole run; its object is kept across scene loads (SingletonBehaviour).

#include <string>

#include "Commons/Runtime/Components/SingletonBehaviour.h"

class App : public Brenn::Commons::SingletonBehaviour<App> {
public:
    // The singleton step, then TapApi::Init with the game's client id and client token. The
    // start-up also runs for a duplicate whose object the singleton step has just marked for
    // destruction, so every App created starts the SDK once more.
    void OnCreate() override;

protected:
    // The client id and client token under which the game uses the TapTap services: settings of
    // the build (BLOCKFALL_TAPTAP_CLIENT_ID, BLOCKFALL_TAPTAP_CLIENT_TOKEN; empty when unset).
    // The token is a secret: it is handed to the SDK and nowhere else.
    static const std::string& ClientId();
    static const std::string& ClientToken();
};
