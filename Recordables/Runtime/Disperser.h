#pragma once
// IDisperser: something that can be dispersed once its work is over; Disperser wraps one
// disposable handle and disposes it on Disperse.

#include <memory>
#include <utility>

#include "Host/Core/Errors.h"
#include "Host/Rx/Disposable.h"

namespace Brenn::Recordables {

class IDisperser {
public:
    virtual ~IDisperser() = default;
    virtual void Disperse() = 0;
};

class Disperser final : public IDisperser {
public:
    explicit Disperser(Host::Rx::DisposablePtr disposable) : disposable_(std::move(disposable)) {}

    static std::shared_ptr<IDisperser> Of(Host::Rx::DisposablePtr disposable) {
        return std::make_shared<Disperser>(std::move(disposable));
    }

    // Disposes the handle (on every call); a Disperser made without a handle fails with
    // NullReferenceError.
    void Disperse() override {
        if (!disposable_) throw Host::NullReferenceError();
        disposable_->Dispose();
    }

private:
    Host::Rx::DisposablePtr disposable_;
};

}  // namespace Brenn::Recordables
