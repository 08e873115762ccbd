// The list adapter: clones of the item-view template, their names and parents, loading, and the
// scene check of the template.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Commons/Runtime/Components/IListAdapter.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using Brenn::Commons::Components::DataView;
using Brenn::Commons::Components::ListAdapter;
using Host::Ref;
using ::testing::HasSubstr;

struct ItemData {
    int value = 0;
};
// A second data type, so that a view can exist that does not fit a list of ItemData.
struct OtherData {};
using Item = std::shared_ptr<ItemData>;

class ItemView : public DataView<Item> {};
class OtherView : public DataView<std::shared_ptr<OtherData>> {};
// The using declaration makes the inherited check publicly reachable on this test type.
class ItemList : public ListAdapter<Item> {
public:
    using ListAdapter::OnEditorValidate;
};

class ListAdapterTest : public ::testing::Test {
protected:
    // The types are registered before the scene loads, so its components can be created from them.
    // The fixture member is already built when this body runs, although it is declared further
    // down.
    ListAdapterTest() {
        auto& registry = Host::ComponentRegistry::Instance();
        registry.Register<ItemView>("Tests.ItemView");
        registry.Register<OtherView>("Tests.OtherView");
        auto list = registry.Register<ItemList>("Tests.ItemList");
        ItemList::RegisterFields(list);
        Host::TypeName::Register<ItemData>("Tests.ItemData");
        fixture.host.LoadSceneNow("ListScene");
    }
    // Returns the first object with that name, or null. Clones share the template's name, so with
    // duplicates the result depends on object order.
    Ref<Host::SceneObject> Find(const std::string& name) {
        for (const auto& o : fixture.host.Objects()) {
            if (o->Name() == name) return o;
        }
        return nullptr;
    }
    // Find's result is used unchecked: the name must exist in the scene.
    Ref<ItemList> List(const std::string& name) { return Find(name)->GetComponent<ItemList>(); }

    Host::Testing::SceneFixture fixture{COMMONS_TEST_SCENES_DIR};
};

TEST_F(ListAdapterTest, WithoutAContainerTheCloneGoesUnderTheAdapterNamedAsTheTemplateAndLoaded) {
    auto list = List("Own");
    auto item = std::make_shared<ItemData>(ItemData{7});
    auto task = list->AddItem(item);
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << "a view whose LoadData completes at once";
    auto own = Find("Own");
    ASSERT_EQ(own->ChildCount(), 1u);
    auto clone = own->GetChild(0);
    EXPECT_EQ(clone->Name(), "Template");
    auto view = clone->GetComponent<ItemView>();
    ASSERT_TRUE(view);
    // Two objects are now called "Template". This check makes sure that the view examined belongs
    // to the clone and not to the object that Find returns.
    EXPECT_FALSE(view == Find("Template")->GetComponent<ItemView>());
    // Comparing shared pointers compares identity: the view holds the very item passed in, not an
    // equal copy.
    EXPECT_EQ(view->Data(), item);
}

TEST_F(ListAdapterTest, ClonesStandUnderTheContainerInCallOrder) {
    auto list = List("List");
    std::vector<Item> items{std::make_shared<ItemData>(ItemData{1}),
                            std::make_shared<ItemData>(ItemData{2}),
                            std::make_shared<ItemData>(ItemData{3})};
    // The tasks are dropped and no frame is stepped, so the checks below also require that the
    // clones are in place when AddItem returns.
    for (const auto& item : items) list->AddItem(item).Forget();
    auto container = Find("Container");
    ASSERT_EQ(container->ChildCount(), 3u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(container->GetChild(i)->GetComponent<ItemView>()->Data(), items[i]);
    }
    // With a container set, nothing goes under the adapter itself.
    EXPECT_EQ(Find("List")->ChildCount(), 0u);
}

TEST_F(ListAdapterTest, ATemplateWithoutTheItemsDataViewFailsAtRunTimeAndLeavesTheClone) {
    auto list = List("Mismatched");
    auto task = list->AddItem(std::make_shared<ItemData>());
    // The failure arrives in the returned task, and Result rethrows it.
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.Result();
    } catch (const Host::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "itemView not found");
    }
    // The clone is made before its view is looked up, and the failure does not remove it.
    EXPECT_EQ(Find("Mismatched")->ChildCount(), 1u);
}

TEST_F(ListAdapterTest, NoTemplateFailsTheClone) {
    auto task = List("Empty")->AddItem(std::make_shared<ItemData>());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), Host::ArgumentNullError);
}

TEST_F(ListAdapterTest, TheSceneCheckReportsAndClearsAMismatchedTemplateOnly) {
    // The capture starts after the scene has loaded, so the single error counted below comes from
    // the check alone.
    Host::Testing::LogCapture log;
    fixture.host.RunEditorValidate();
    EXPECT_FALSE(List("Mismatched")->itemViewTemplate);
    EXPECT_TRUE(List("List")->itemViewTemplate);
    // One error in total means that neither the list with a fitting template nor the one without a
    // template is reported.
    ASSERT_EQ(log.Count(Host::LogType::Error), 1u);
    EXPECT_THAT(log.Entries()[0].text, HasSubstr("] OtherTemplate必顿实现DataView<ItemData>"));
}

}  // namespace
