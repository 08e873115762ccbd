#pragma once
// Data views: scene components bound to one data object, loaded and unloaded asynchronously.
//
// DataView<> is the untyped base (what a list adapter's template field holds); DataView<TData>
// binds a TData. The view does not own its data: whoever calls LoadData does. Both base
// operations complete at once. An override of LoadData awaits the base first, so that Data() is
// set while it subscribes and loads its child views; an override of UnloadData cleans up first
// and awaits the base last, so that Data() stays readable meanwhile. Loading again replaces the
// bound object without unloading first.

#include <utility>

#include "Host/Frame/Task.h"
#include "Host/Scene/Component.h"

namespace Brenn::Commons::Components {

template <class TData = void>
class IDataView;

template <>
class IDataView<void> {
public:
    virtual ~IDataView() = default;
    virtual Host::Task<> UnloadData() = 0;
};

template <class TData>
class IDataView {
public:
    virtual ~IDataView() = default;
    // The bound data object, or none.
    virtual TData Data() const = 0;
    virtual Host::Task<> LoadData(TData data) = 0;
};

template <class TData = void>
class DataView;

template <>
class DataView<void> : public Host::Component, public IDataView<> {
public:
    Host::Task<> UnloadData() override = 0;
};

template <class TData>
class DataView : public DataView<>, public IDataView<TData> {
public:
    // Sets the bound object to none; complete when returned.
    Host::Task<> UnloadData() override {
        data = TData{};
        return Host::CompletedTask();
    }
    TData Data() const final { return data; }
    // Binds `data`; complete when returned.
    Host::Task<> LoadData(TData data) override {
        this->data = std::move(data);
        return Host::CompletedTask();
    }

private:
    TData data{};
};

}  // namespace Brenn::Commons::Components
