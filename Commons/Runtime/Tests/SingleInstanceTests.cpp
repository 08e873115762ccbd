// Single-instance scene components: found, created, duplicated, destroyed, re-created, refused
// while quitting; unique components that do not outlive their scene.

#include <gtest/gtest.h>

#include "Commons/Runtime/Components/SingletonBehaviour.h"
#include "Commons/Runtime/Components/UniqueBehaviour.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Testing/SceneFixture.h"

namespace {

using Host::Ref;

class Solo : public Brenn::Commons::SingletonBehaviour<Solo> {
public:
    inline static int creations = 0;  // also counts duplicates: the override runs to its end
    // The base call comes first and either registers this instance or destroys its object as a
    // duplicate. It returns normally in both cases, so the count goes up for duplicates too.
    void OnCreate() override {
        SingletonBehaviour::OnCreate();
        ++creations;
    }
};

// Reads Solo::Instance() from its own OnCreate, before the scene's Solo has had its OnCreate.
class SoloReader : public Host::Component {
public:
    Ref<Solo> found;
    void OnCreate() override { found = Solo::Instance(); }
};

// Used by the quitting test alone, so whatever the template keeps per type after quitting cannot
// reach the tests that use Solo.
class QuittingSolo : public Brenn::Commons::SingletonBehaviour<QuittingSolo> {};

class Uniq : public Brenn::Commons::UniqueBehaviour<Uniq> {};

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() {
        auto& registry = Host::ComponentRegistry::Instance();
        registry.Register<Solo>("Tests.Solo");
        registry.Register<SoloReader>("Tests.SoloReader");
        registry.Register<QuittingSolo>("Tests.QuittingSolo");
        registry.Register<Uniq>("Tests.Uniq");
        // The counter is static and would otherwise carry over from an earlier test in the same
        // process.
        Solo::creations = 0;
    }
    // Counts the objects with exactly this name; each comparison adds 0 or 1.
    std::size_t CountNamed(const std::string& name) {
        std::size_t n = 0;
        for (const auto& o : fixture.host.Objects()) n += o->Name() == name;
        return n;
    }

    Host::Testing::SceneFixture fixture{COMMONS_TEST_SCENES_DIR};
};

TEST_F(SingleInstanceTest, InstanceCreatesAKeptObjectNamedAfterTheFullTypeNameOnce) {
    fixture.host.LoadSceneNow("Plain");
    auto solo = Solo::Instance();
    ASSERT_TRUE(solo);
    EXPECT_EQ(solo->Name(), "Tests.Solo");
    EXPECT_TRUE(solo->Object().IsKeptAcrossLoads());
    EXPECT_EQ(Solo::creations, 1);
    EXPECT_TRUE(Solo::Instance() == solo);
    EXPECT_EQ(CountNamed("Tests.Solo"), 1u);

    // The second load would remove an ordinary object, so a live reference afterwards shows that
    // the instance was kept.
    fixture.host.LoadSceneNow("Plain");
    EXPECT_TRUE(solo);
    EXPECT_TRUE(Solo::Instance() == solo);
}

// The duplicate takes its whole object with it, not just the component, and this is already done
// when the load returns.
TEST_F(SingleInstanceTest, TheFirstOfTwoInASceneRegistersAndTheSecondDestroysItsObject) {
    fixture.host.LoadSceneNow("Doubles");
    EXPECT_EQ(Solo::creations, 2) << "the duplicate's OnCreate runs to its end";
    EXPECT_EQ(CountNamed("First"), 1u);
    EXPECT_EQ(CountNamed("Second"), 0u);
    auto solo = Solo::Instance();
    EXPECT_EQ(solo->Name(), "First");
    EXPECT_TRUE(solo->Object().IsKeptAcrossLoads());
}

// Being registered first counts, not belonging to the current scene: the instance kept from the
// earlier scene wins over the newly loaded one.
TEST_F(SingleInstanceTest, ADuplicateInALaterSceneIsDestroyedAndTheRegisteredOneStays) {
    fixture.host.LoadSceneNow("Doubles");
    auto solo = Solo::Instance();
    fixture.host.LoadSceneNow("Later");
    EXPECT_EQ(CountNamed("Intruder"), 0u);
    EXPECT_TRUE(solo);
    EXPECT_TRUE(Solo::Instance() == solo);
}

TEST_F(SingleInstanceTest, ADestroyedInstanceIsFoundOrCreatedAgain) {
    fixture.host.LoadSceneNow("Plain");
    auto first = Solo::Instance();
    const int firstId = first->GetInstanceID();
    // The stored reference now points to a destroyed component and must count as empty, so that
    // the next call searches again. The scene has no other Solo, so a new one is created.
    Host::Destroy(first->GameObject());
    auto second = Solo::Instance();
    ASSERT_TRUE(second);
    EXPECT_NE(second->GetInstanceID(), firstId);
    EXPECT_EQ(CountNamed("Tests.Solo"), 1u);
}

// The reader's OnCreate asks for the instance first, which finds and stores the scene's Solo. When
// that Solo's own OnCreate runs, it is registered already and is not marked as kept, so it goes
// with its scene.
TEST_F(SingleInstanceTest, AnInstanceFoundBeforeItsOwnCreateIsStoredButNotKept) {
    fixture.host.LoadSceneNow("EarlyReader");
    Ref<Solo> found;
    for (const auto& o : fixture.host.Objects()) {
        if (auto reader = o->GetComponent<SoloReader>()) found = reader->found;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Name(), "SoloHere");
    EXPECT_TRUE(Solo::Instance() == found);
    EXPECT_FALSE(found->Object().IsKeptAcrossLoads())
        << "neither Instance nor the later OnCreate keeps it";
    // No object with the generated name exists, so the instance was found and not created.
    EXPECT_EQ(CountNamed("Tests.Solo"), 0u);
    fixture.host.LoadSceneNow("Plain");
    EXPECT_FALSE(found);
}

// An instance has to exist before quitting so that it can receive OnAppQuit. It is then destroyed,
// because otherwise Instance could simply return the stored one.
TEST_F(SingleInstanceTest, AfterQuittingInstanceCreatesNothing) {
    fixture.host.LoadSceneNow("Plain");
    auto solo = QuittingSolo::Instance();
    Host::Application::Quit();
    fixture.loop.Step();  // OnAppQuit at the end of the frame
    Host::Destroy(solo->GameObject());
    const auto before = fixture.host.Objects().size();
    EXPECT_FALSE(QuittingSolo::Instance());
    EXPECT_EQ(fixture.host.Objects().size(), before);
}

// The object gets the bare type name, where a singleton gets the full registered name. It is not
// kept, so the second load removes it and the next call to Instance creates another.
TEST_F(SingleInstanceTest, AUniqueComponentIsNamedShortAndGoesWithItsScene) {
    fixture.host.LoadSceneNow("Plain");
    auto uniq = Uniq::Instance();
    ASSERT_TRUE(uniq);
    EXPECT_EQ(uniq->Name(), "Uniq");
    EXPECT_FALSE(uniq->Object().IsKeptAcrossLoads());
    EXPECT_TRUE(Uniq::Instance() == uniq);

    fixture.host.LoadSceneNow("Plain");
    EXPECT_FALSE(uniq);
    auto next = Uniq::Instance();
    ASSERT_TRUE(next);
    EXPECT_FALSE(next == uniq);
}

TEST_F(SingleInstanceTest, ASecondUniqueInASceneDestroysItsObject) {
    fixture.host.LoadSceneNow("Uniques");
    EXPECT_EQ(CountNamed("One"), 1u);
    EXPECT_EQ(CountNamed("Two"), 0u);
    EXPECT_EQ(Uniq::Instance()->Name(), "One");
    // With One gone and Two removed at load, the scene holds no Uniq, so the next call has to
    // create one under the generated name.
    Host::Destroy(Uniq::Instance()->GameObject());
    EXPECT_EQ(Uniq::Instance()->Name(), "Uniq") << "the registration was cleared by OnDestroyed";
}

}  // namespace
