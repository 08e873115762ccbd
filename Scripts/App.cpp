/*
 * Starts the TapTap SDK once the singleton step is done, and registers the component as "App".
 */
#include "Scripts/App.h"

#include "Host/ComponentRegistry.h"
#include "Scripts/AppRegistration.h"
#include "TapTaps/Runtime/TapApi.h"

void App::OnCreate() {
    SingletonBehaviour::OnCreate();
    Brenn::TapTaps::TapApi::Init(ClientId(), ClientToken());
}

void RegisterAppComponentType() {
    Host::ComponentRegistry::Instance().Register<App>("App");
}
