#pragma once
// Component lookups on scene objects.

#include "Host/Core/Errors.h"
#include "Host/Core/TypeName.h"
#include "Host/Log/HostLog.h"
#include "Host/Scene/SceneObject.h"

namespace Brenn::Commons::ComponentUtil {

// The object's first T; one is added when there is none. An existing one is returned as it is,
// with the information line "<T> already exists on <object>." when `logIfExists`.
template <class T>
Host::Ref<T> AddComponentIfNotExists(const Host::Ref<Host::SceneObject>& object,
                                     bool logIfExists = true) {
    if (!object) throw Host::ArgumentNullError("gameObject");
    if (auto existing = object->GetComponent<T>()) {
        if (logIfExists) {
            Host::HostLog::Info(Host::TypeName::Short<T>() + " already exists on " +
                                object->Name() + ".");
        }
        return existing;
    }
    return object->AddComponent<T>();
}

// Whether the object has a live T.
template <class T>
bool HasComponent(const Host::Ref<Host::SceneObject>& object) {
    if (!object) throw Host::ArgumentNullError("gameObject");
    return static_cast<bool>(object->GetComponent<T>());
}

}  // namespace Brenn::Commons::ComponentUtil
