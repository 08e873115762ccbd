#pragma once
// Interface helpers.

#include <functional>

#include "Host/Rx/Disposable.h"
#include "Host/Scene/Ref.h"
#include "Host/Ui/Selectable.h"

namespace Brenn::Commons::UiEx {

// Calls `action` on every click of `button` until the returned subscription is disposed.
Host::Rx::DisposablePtr BindListener(const Host::Ref<Host::Ui::Button>& button,
                                     std::function<void()> action);

}  // namespace Brenn::Commons::UiEx
