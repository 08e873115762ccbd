#pragma once
// BaseViewModel: the base of plain view models (shared through std::shared_ptr). Both operations
// complete at once; overrides await the base first when loading and last when unloading.

#include "Frameworks/Runtime/IBaseViewModel.h"

namespace Brenn::Frameworks {

class BaseViewModel : public IBaseViewModel {
public:
    Host::Task<> LoadData() override { return Host::CompletedTask(); }
    Host::Task<> UnloadData() override { return Host::CompletedTask(); }
};

}  // namespace Brenn::Frameworks
