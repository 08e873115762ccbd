#pragma once
// List adapters: for each item added, clone an item-view template (a data view prepared in the
// scene data) under a container and load the item into the clone.
//
// ListAdapter<> holds the container (none: the adapter's own object); ListAdapter<TItem> the
// template, which must carry a DataView<TItem>. The item views belong to the host under the
// container; the adapter keeps no list of them. Several AddItem calls may be in flight: each
// clones at once inside its call, so the clones stand in call order while their loading may
// complete in any order. A subclass registers the two fields with RegisterFields.

#include <fmt/format.h>

#include <memory>
#include <string>
#include <type_traits>

#include "Commons/Runtime/Components/IDataView.h"
#include "Commons/Runtime/Log.h"
#include "Commons/Runtime/ObjectEx.h"
#include "Host/Core/TypeName.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"

namespace Brenn::Commons::Components {

template <class TItem = void>
class ListAdapter;

template <>
class ListAdapter<void> : public Host::Component {
public:
    // Parent of the item views; none: the adapter's own object.
    Host::Ref<Host::SceneObject> container;
};

template <class TItem>
class ListAdapter : public ListAdapter<> {
public:
    // Cloned for each item; must carry a DataView<TItem>.
    Host::Ref<DataView<>> itemViewTemplate;

    // Makes one item view under the container and loads `item` into it. Fails with
    // NullReferenceError "itemView not found" when the clone has no DataView<TItem> (the clone
    // stays in the scene), and with the host's error when there is no template.
    Host::Task<> AddItem(TItem item) {
        const Host::Ref<Host::SceneObject> parent = container ? container : GameObject();
        const Host::Ref<DataView<>> clone = Host::Instantiate(itemViewTemplate, parent);
        const Host::Ref<DataView<>> named =
            ObjectEx::Also(clone, [this](const Host::Ref<DataView<>>& view) {
                if (view) view->Object().SetName(itemViewTemplate->Name());
            });
        Host::Ref<DataView<TItem>> itemView;
        if (named) itemView = named->template GetComponent<DataView<TItem>>();
        if (!clone || !named || !itemView) throw Host::NullReferenceError("itemView not found");
        co_await AddItemView(itemView, std::move(item));
    }

    // Registers the adapter's fields for a subclass Self: "container" and "itemViewTemplate".
    template <class Self>
    static void RegisterFields(Host::ComponentTypeBuilder<Self>& type) {
        type.Field("container", &ListAdapter<>::container)
            .Field("itemViewTemplate", &ListAdapter::itemViewTemplate);
    }

protected:
    // The scene check: a template without a DataView<TItem> is reported and cleared.
    void OnEditorValidate() override {
        if (!itemViewTemplate) return;
        if (!itemViewTemplate->template GetComponent<DataView<TItem>>()) {
            Log::E(
                fmt::format("{0}必顿实现DataView<{1}>", itemViewTemplate->Name(), ItemTypeName()));
            itemViewTemplate = nullptr;
        }
    }

    // Loads `item` into a made view; the base awaits itemView->LoadData(item).
    virtual Host::Task<> AddItemView(Host::Ref<DataView<TItem>> itemView, TItem item) {
        co_await itemView->LoadData(std::move(item));
    }

private:
    template <class U>
    struct Pointee {
        using type = U;
    };
    template <class U>
    struct Pointee<std::shared_ptr<U>> {
        using type = U;
    };
    // The short class name of TItem (of the pointed-to class for a shared object).
    static std::string ItemTypeName() {
        return Host::TypeName::Short<typename Pointee<TItem>::type>();
    }
};

}  // namespace Brenn::Commons::Components
