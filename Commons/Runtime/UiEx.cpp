#include "Commons/Runtime/UiEx.h"

#include "Host/Core/Errors.h"
#include "Host/Rx/Observable.h"

namespace Brenn::Commons::UiEx {

Host::Rx::DisposablePtr BindListener(const Host::Ref<Host::Ui::Button>& button,
                                     std::function<void()> action) {
    if (!button) throw Host::ArgumentNullError("button");
    if (!action) throw Host::ArgumentNullError("action");
    using Host::Rx::Unit;
    const auto clicks =
        Host::Rx::Observable<Unit>::Create([button](const Host::Rx::Observer<Unit>& observer) {
            Host::Delegate<void()> listener([observer] { observer.OnNext(Unit{}); });
            button->AddListener(listener);
            return Host::Rx::Disposable::Create([button, listener] {
                if (button) button->RemoveListener(listener);
            });
        });
    return clicks.Subscribe([action = std::move(action)](const Unit&) { action(); });
}

}  // namespace Brenn::Commons::UiEx
