#pragma once
// The view-model interface: asynchronous data loading and unloading.

#include "Host/Frame/Task.h"

namespace Brenn::Frameworks {

class IBaseViewModel {
public:
    virtual ~IBaseViewModel() = default;
    virtual Host::Task<> LoadData() = 0;
    virtual Host::Task<> UnloadData() = 0;
};

}  // namespace Brenn::Frameworks
