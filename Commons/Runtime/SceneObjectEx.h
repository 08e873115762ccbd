#pragma once
// Finding scene components by type.

#include "Host/Core/Errors.h"
#include "Host/Scene/SceneHost.h"

namespace Brenn::Commons::SceneObjectEx {

// The first active T of the loaded scenes; an error "T not found" when there is none.
template <class T>
Host::Ref<T> Find() {
    if (auto found = Host::FindFirstActive<T>()) return found;
    throw Host::Exception("T not found");
}

}  // namespace Brenn::Commons::SceneObjectEx
