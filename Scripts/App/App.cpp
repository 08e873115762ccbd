/*
 * Creating an App runs the singleton step and then the TapTap start-up; registration makes the
 * type known as "App".
 */
#include "Scripts/App/App.h"

#include "Host/Scene/ComponentRegistry.h"
#include "Scripts/App/AppRegistration.h"
#include "TapTaps/Runtime/TapApi.h"

void App::OnCreate() {
    SingletonBehaviour::OnCreate();
    Brenn::TapTaps::TapApi::Init(ClientId(), ClientToken());
}

void RegisterAppComponentType() {
    Host::ComponentRegistry::Instance().Register<App>("App");
}
