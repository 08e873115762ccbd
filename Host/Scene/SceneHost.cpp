/*
 * Keeps the live object tree of the application and raises component events on it from three loop
 * phases. Scene loads, CreateObject and Instantiate bring objects in through Install, and Refresh
 * raises OnCreate and OnActivate by comparing the current state with flags kept on the component.
 * Those flags (created_, activated_, started_) decide which later events a component gets. Events
 * pass through Invoke, whose depth_ counter holds back requested destruction until the outermost
 * event returns, while flushing_ keeps destruction from nesting. Since an event may destroy other
 * components, loops that raise events hold Refs and look each one up again before use.
 */
#include "Host/Scene/SceneHost.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <unordered_set>

#include "Host/Frame/Awaitables.h"
#include "Host/Log/HostLog.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneLoader.h"

namespace Host {
namespace {
// The host behind Current and Require; non-null also means that a second host must not be
// constructed.
SceneHost* sCurrent = nullptr;

// Appends root and its descendants depth first, parents before children: A with children B and D,
// and C under B, gives A, B, C, D. It does not clear out, so the trees of several roots can share
// one list.
void CollectTree(SceneObject* root, std::vector<SceneObject*>& out,
                 const std::function<const std::vector<SceneObject*>&(SceneObject*)>& children) {
    out.push_back(root);
    for (auto* child : children(root)) CollectTree(child, out, children);
}
}  // namespace

// Shared by the load queue and the waiting task, so it outlives whichever of the two lets go
// first.
struct SceneHost::LoadState {
    bool done = false;
    std::exception_ptr error;
};

struct SceneHost::PendingLoad {
    std::string name;
    std::shared_ptr<LoadState> state;  // null: nobody awaits it, failures go to the log
};

SceneHost::SceneHost(Loop& loop, SceneHostOptions options)
    : loop_(loop), options_(std::move(options)), screenSize_(options_.screenSize) {
    if (sCurrent) throw InvalidOperationError("Only one Host::SceneHost may run at a time.");
    sceneNames_ = SceneLoader::ReadSceneList(options_.scenesDir);
    // Set only after the scene list was read, so a list that throws does not leave a pointer to a
    // host that was never built.
    sCurrent = this;
    handlers_.push_back(loop_.AddHandler(LoopPhase::SceneChange, [this] { RunPendingLoads(); }));
    handlers_.push_back(loop_.AddHandler(LoopPhase::Update, [this] { RunUpdate(); }));
    handlers_.push_back(loop_.AddHandler(LoopPhase::EndOfFrame, [this] { RunEndOfFrame(); }));
}

SceneHost::~SceneHost() {
    // The handlers capture this, so they have to go before the host does.
    for (auto id : handlers_) loop_.RemoveHandler(id);
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_) {
        // Roots are enough: DestroyObjectsNow collects the descendants itself, and a child listed
        // here as well would be visited twice.
        if (!o->parent_) roots.push_back(o.get());
    }
    DestroyObjectsNow(roots);
    objects_.clear();
    // Cleared last, so OnDeactivate and OnDestroyed can still reach the host through Require.
    sCurrent = nullptr;
}

SceneHost* SceneHost::Current() {
    return sCurrent;
}

SceneHost& SceneHost::Require() {
    if (!sCurrent)
        throw InvalidOperationError("No scene host is running: create a Host::SceneHost first.");
    return *sCurrent;
}

std::string SceneHost::AssetsDir() const {
    std::filesystem::path scenes(options_.scenesDir);
    // A trailing separator leaves an empty file name: "assets/scenes/" first becomes
    // "assets/scenes", so that the next step gives "assets" and not "assets/scenes".
    if (!scenes.has_filename()) scenes = scenes.parent_path();
    return scenes.parent_path().string();
}

bool SceneHost::HasScene(const std::string& name) const {
    return std::find(sceneNames_.begin(), sceneNames_.end(), name) != sceneNames_.end();
}

void SceneHost::ThrowUnknownScene(const std::string& name) const {
    throw KeyNotFoundError(
        fmt::format("Scene '{0}' is not in the scene list {1}/scenes.json; known scenes: {2}.",
                    name, options_.scenesDir, fmt::join(sceneNames_, ", ")));
}

const std::string& SceneHost::SceneNameOf(int scene) const {
    // Static because a reference is returned; it serves ids without a name, such as -1, the active
    // scene before the first load.
    static const std::string kNone;
    if (scene < 0 || scene >= static_cast<int>(sceneIdNames_.size())) return kNone;
    return sceneIdNames_[static_cast<std::size_t>(scene)];
}

// ---- loading ------------------------------------------------------------------------------

void SceneHost::LoadSceneNow(const std::string& name) {
    // Installing a scene destroys the old objects at once, which could free the component whose
    // event is still on the stack.
    if (depth_ > 0) {
        throw InvalidOperationError(
            "LoadSceneNow cannot run inside a host event: use LoadScene, which loads at the next "
            "scene change.");
    }
    if (!HasScene(name)) ThrowUnknownScene(name);
    auto staged = SceneLoader(*this).Build(name);
    InstallScene(std::move(staged), name);
}

// Checks the name before queueing, so the caller learns of a wrong name now and not at the scene
// change.
std::shared_ptr<SceneHost::LoadState> SceneHost::QueueLoad(const std::string& name) {
    if (!HasScene(name)) ThrowUnknownScene(name);
    auto state = std::make_shared<LoadState>();
    pendingLoads_.push_back({name, state});
    return state;
}

void SceneHost::LoadScene(const std::string& name) {
    if (!HasScene(name)) ThrowUnknownScene(name);
    pendingLoads_.push_back({name, nullptr});
}

// Takes the name by value, so the coroutine frame owns it and the caller's string need not outlive
// the call.
Task<> SceneHost::LoadSceneAsync(std::string name) {
    auto state = QueueLoad(name);
    auto loaded = [state] { return state->done; };
    co_await WaitUntil(loaded);
    if (state->error) std::rethrow_exception(state->error);
}

void SceneHost::RunPendingLoads() {
    // Takes the whole queue first: a load requested by a callback during this loop waits for the
    // next scene-change phase. If A and B are both queued, both are loaded in turn and B's install
    // destroys A's objects.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& load : loads) {
        try {
            LoadSceneNow(load.name);
        } catch (...) {
            if (load.state) {
                load.state->error = std::current_exception();
            } else {
                HostLog::Error(DescribeException(std::current_exception()));
            }
        }
        // Set after success and failure alike; otherwise the task waiting for a failed load would
        // never resume.
        if (load.state) load.state->done = true;
    }
}

void SceneHost::InstallScene(std::vector<std::unique_ptr<SceneObject>> staged,
                             const std::string& name) {
    // Every load gets a fresh id, even for a name loaded before, so reloading a scene still
    // replaces its old objects. Entry 0 is taken from the start, so the first load gets id 1.
    const int scene = static_cast<int>(sceneIdNames_.size());
    sceneIdNames_.push_back(name);
    // Switched before the old scene is torn down, so objects that its last callbacks create belong
    // to the new scene and are not in the leaving list.
    activeScene_ = scene;
    activeSceneName_ = name;

    std::vector<SceneObject*> leaving;
    for (const auto& o : objects_) {
        // Scene 0 marks kept objects. Objects created before the first load have scene -1, so they
        // leave as well.
        if (!o->parent_ && o->scene_ != 0 && o->scene_ != scene && !o->destroyRequested_)
            leaving.push_back(o.get());
    }
    DestroyObjectsNow(leaving);

    InstallAll(std::move(staged), scene);
}

// Installs staged objects into `scene`, then runs each component's creation and activation in
// order; a component destroyed by an earlier one's callbacks is skipped.
void SceneHost::InstallAll(std::vector<std::unique_ptr<SceneObject>> staged, int scene) {
    // Everything is installed before the first callback runs, so an OnCreate can already find
    // objects that come later in the list.
    std::vector<Ref<SceneObject>> installed;
    installed.reserve(staged.size());
    for (auto& object : staged) installed.emplace_back(&Install(std::move(object), scene));
    for (const auto& object : installed) {
        if (!object) continue;
        // A snapshot, because callbacks may attach or remove components; ones attached meanwhile
        // are refreshed by Attach.
        std::vector<Ref<Component>> components;
        for (const auto& c : object->components_) components.emplace_back(c.get());
        for (const auto& c : components) {
            if (Component* component = c.Get()) Refresh(*component);
        }
    }
}

std::unique_ptr<SceneObject> SceneHost::NewObject(std::string name) {
    return std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
}

// Takes ownership and registers frame components, but raises no events; callers with components to
// wake go through InstallAll. The returned reference stays valid as objects_ grows, since the
// vector holds pointers.
SceneObject& SceneHost::Install(std::unique_ptr<SceneObject> object, int scene) {
    SceneObject& o = *object;
    o.installed_ = true;
    o.scene_ = scene;
    for (const auto& c : o.components_) {
        if (c->ops_->hasFrame) frameList_.emplace_back(c.get());
    }
    objects_.push_back(std::move(object));
    return o;
}

// ---- objects ------------------------------------------------------------------------------

Ref<SceneObject> SceneHost::CreateObject(std::string name) {
    return Ref<SceneObject>(&Install(NewObject(std::move(name)), activeScene_));
}

// Takes ownership of the component but keeps only the address of ops, which must therefore outlive
// it.
void SceneHost::Attach(SceneObject& object, std::unique_ptr<Component> component,
                       const detail::ComponentOps& ops) {
    Component& c = *component;
    c.object_ = &object;
    c.ops_ = &ops;
    object.components_.push_back(std::move(component));
    // On a staged object, Install later fills the frame list and InstallAll raises the events.
    if (!object.installed_) return;
    if (ops.hasFrame) frameList_.emplace_back(&c);
    Refresh(c);
}

// Compares what the component should be with what its flags say it is and raises only the missing
// events, so calling it again without a change does nothing.
void SceneHost::Refresh(Component& c) {
    Ref<Component> self(&c);
    // Created once its object is active, also while the component itself is disabled.
    const SceneObject& o = *c.object_;
    const bool objectLive =
        o.installed_ && !o.destroyRequested_ && !c.destroyRequested_ && o.ActiveInHierarchy();
    if (!c.created_ && objectLive) {
        // The flag goes up before the event, so a nested Refresh from inside OnCreate does not
        // raise it a second time.
        c.created_ = true;
        Invoke(c, [&c] { c.OnCreate(); });
        // Invoke may have carried out a destroy request on its way out, in which case c no longer
        // exists.
        if (!self) return;
    }
    const bool active = c.created_ && c.IsActiveAndEnabled();
    if (active && !c.activated_) {
        c.activated_ = true;
        Invoke(c, [&c] { c.OnActivate(); });
        if (!self) return;
        // OnActivate may have switched the component off again, and startQueued_ keeps one that is
        // toggled several times before the next update from being queued twice.
        if (!c.started_ && !c.startQueued_ && c.activated_) {
            c.startQueued_ = true;
            startList_.push_back(self);
        }
    } else if (!active && c.activated_) {
        c.activated_ = false;
        Invoke(c, [&c] { c.OnDeactivate(); });
    }
}

// Lists the components of the whole tree before the first event, so callbacks may change the
// hierarchy without disturbing the walk.
void SceneHost::RefreshTree(SceneObject& root) {
    std::vector<SceneObject*> tree;
    CollectTree(&root, tree,
                [](SceneObject* o) -> const std::vector<SceneObject*>& { return o->children_; });
    std::vector<Ref<Component>> components;
    for (auto* o : tree) {
        for (const auto& c : o->components_) components.emplace_back(c.get());
    }
    for (const auto& ref : components) {
        if (Component* c = ref.Get()) Refresh(*c);
    }
}

void SceneHost::Destroy(const Ref<SceneObject>& object) {
    if (SceneObject* o = object.Get()) RequestDestroy(o, nullptr);
}

void SceneHost::Destroy(const Ref<Component>& component) {
    if (Component* c = component.Get()) RequestDestroy(nullptr, c);
}

void SceneHost::RequestDestroy(SceneObject* object, Component* component) {
    // Stored as Refs, so an entry whose target is destroyed before its turn turns null and is
    // skipped.
    pendingDestroys_.emplace_back(Ref<SceneObject>(object), Ref<Component>(component));
    if (depth_ == 0) FlushDestroys();
}

void SceneHost::FlushDestroys() {
    // A nested call returns here; the loop of the running flush picks up whatever was queued.
    if (flushing_) return;
    flushing_ = true;
    // Callbacks can queue more destroys, so this repeats until a round adds none.
    while (!pendingDestroys_.empty()) {
        auto batch = std::move(pendingDestroys_);
        pendingDestroys_.clear();
        for (auto& [object, component] : batch) {
            if (SceneObject* o = object.Get()) {
                if (!o->destroyRequested_) DestroyObjectsNow({o});
            } else if (Component* c = component.Get()) {
                DestroyComponentNow(c);
            }
        }
    }
    flushing_ = false;
}

// Tears down whole trees in passes over all their components: deactivate, destroyed events, end of
// tasks, then memory. The pointers must be live objects, with no root inside another root's tree.
void SceneHost::DestroyObjectsNow(const std::vector<SceneObject*>& roots) {
    if (roots.empty()) return;
    const bool outer = !flushing_;
    // Keeps Invoke from flushing in between, so the raw pointers in tree stay valid until the
    // objects are erased below.
    flushing_ = true;

    std::vector<SceneObject*> tree;
    for (auto* root : roots) {
        CollectTree(root, tree, [](SceneObject* o) -> const std::vector<SceneObject*>& {
            return o->children_;
        });
    }
    std::vector<Ref<Component>> components;
    for (auto* o : tree) {
        // Marked before any callback, so Objects and FindFirstActive already leave the tree out
        // and Refresh creates nothing new on it.
        o->destroyRequested_ = true;
        for (const auto& c : o->components_) components.emplace_back(c.get());
    }
    for (const auto& ref : components) {
        Component* c = ref.Get();
        if (c && c->activated_) {
            c->activated_ = false;
            Invoke(*c, [c] { c->OnDeactivate(); });
        }
    }
    for (const auto& ref : components) {
        Component* c = ref.Get();
        // Components that never got OnCreate, such as those on an object that was never active,
        // get no OnDestroyed either.
        if (c && c->created_) Invoke(*c, [c] { c->OnDestroyed(); });
    }
    for (const auto& ref : components) {
        if (Component* c = ref.Get()) EndTasks(*c);
    }

    std::unordered_set<SceneObject*> gone(tree.begin(), tree.end());
    for (auto* root : roots) {
        // Only a surviving parent has to forget the root; a parent in the same set goes away with
        // its own child list.
        if (root->parent_ && !gone.contains(root->parent_))
            std::erase(root->parent_->children_, root);
    }
    std::erase_if(objects_, [&gone](const std::unique_ptr<SceneObject>& o) {
        return gone.contains(o.get());
    });

    if (outer) {
        flushing_ = false;
        // Carries out destroys that the callbacks queued while flushing_ was set; a nested call
        // leaves them to the outer flush.
        FlushDestroys();
    }
}

void SceneHost::DestroyComponentNow(Component* component) {
    // The same component may be queued twice; the second request ends here.
    if (component->destroyRequested_) return;
    component->destroyRequested_ = true;
    Ref<Component> self(component);
    if (component->activated_) {
        component->activated_ = false;
        Invoke(*component, [component] { component->OnDeactivate(); });
    }
    if (self && component->created_) Invoke(*component, [component] { component->OnDestroyed(); });
    if (!self) return;
    EndTasks(*component);
    if (!self) return;
    auto& list = component->object_->components_;
    std::erase_if(
        list, [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
}

Ref<SceneObject> SceneHost::Instantiate(const Ref<SceneObject>& original,
                                        const Ref<SceneObject>& parent) {
    if (!original) throw ArgumentNullError("original");
    auto& registry = ComponentRegistry::Instance();
    RemapTable table;
    std::vector<std::unique_ptr<SceneObject>> staged;

    // Copies one object, then its children, parents first. It is a std::function because a lambda
    // cannot call itself by name.
    std::function<SceneObject*(const SceneObject&, SceneObject*)> copyTree =
        [&](const SceneObject& source, SceneObject* copyParent) {
            auto copy = NewObject(source.name_);
            copy->activeSelf_ = source.activeSelf_;
            copy->localPosition_ = source.localPosition_;
            copy->localScale_ = source.localScale_;
            copy->parent_ = copyParent;
            if (copyParent) copyParent->children_.push_back(copy.get());
            // Records original and copy, for objects and components alike, for the remapping pass.
            table[&source] = copy.get();
            for (const auto& c : source.components_) {
                if (c->destroyRequested_) continue;
                auto clone = c->ops_->create();
                clone->enabled_ = c->enabled_;
                clone->object_ = copy.get();
                clone->ops_ = c->ops_;
                // A type the registry does not know is still cloned, but its fields keep the
                // values that create() gave them.
                if (const auto* type = registry.Find(c->ops_->type)) {
                    for (const auto& field : type->fields) field.Copy(*clone, *c);
                }
                table[c.get()] = clone.get();
                copy->components_.push_back(std::move(clone));
            }
            SceneObject* raw = copy.get();
            staged.push_back(std::move(copy));
            for (const auto* child : source.children_) {
                if (!child->destroyRequested_) copyTree(*child, raw);
            }
            return raw;
        };
    SceneObject* root = copyTree(*original, nullptr);

    // A second pass, because a field may refer to an object that is copied later than its own.
    for (const auto& object : staged) {
        for (const auto& c : object->components_) {
            if (const auto* type = registry.Find(c->ops_->type)) {
                for (const auto& field : type->fields) field.Remap(*c, table);
            }
        }
    }

    int scene = activeScene_;
    if (SceneObject* p = parent.Get()) {
        // Linked before InstallAll, so an inactive parent already counts when the copies are
        // checked for activation. The copies also take the parent's scene: under a kept parent
        // (scene 0) they survive loads too.
        root->parent_ = p;
        p->children_.push_back(root);
        scene = p->scene_;
    }
    // A Ref, because the copies' own callbacks may destroy the root; the caller then gets null.
    Ref<SceneObject> result(root);
    InstallAll(std::move(staged), scene);
    return result;
}

Ref<Component> SceneHost::InstantiateComponent(const Ref<Component>& original,
                                               const Ref<SceneObject>& parent) {
    if (!original) throw ArgumentNullError("original");
    SceneObject& source = original->Object();
    // With components A, B and C, where B is being destroyed, C has index 1, and the clone holds A
    // and C.
    std::size_t index = 0;  // among the components that the clone copies
    for (const auto& c : source.components_) {
        if (c.get() == original.Get()) break;
        if (!c->destroyRequested_) ++index;
    }
    auto clone = Instantiate(Ref<SceneObject>(&source), parent);
    // The clone's callbacks may already have destroyed it or shortened its component list.
    if (!clone || index >= clone->components_.size()) return nullptr;
    return Ref<Component>(clone->components_[index].get());
}

void SceneHost::KeepAcrossLoads(const Ref<SceneObject>& object) {
    SceneObject* root = object.Get();
    if (!root) throw ArgumentNullError("target");
    while (root->parent_) root = root->parent_;
    std::vector<SceneObject*> tree;
    CollectTree(root, tree,
                [](SceneObject* o) -> const std::vector<SceneObject*>& { return o->children_; });
    // The whole tree is marked, not just the root, because Instantiate takes the scene id from
    // whichever object is the parent.
    for (auto* o : tree) o->scene_ = 0;
}

std::vector<Ref<SceneObject>> SceneHost::Objects() const {
    std::vector<Ref<SceneObject>> all;
    for (const auto& o : objects_) {
        if (!o->destroyRequested_) all.emplace_back(o.get());
    }
    return all;
}

// Returns a snapshot, so Broadcast can call events that create or destroy components while it
// loops.
std::vector<Ref<Component>> SceneHost::ActiveComponents() const {
    std::vector<Ref<Component>> active;
    for (const auto& o : objects_) {
        for (const auto& c : o->components_) {
            if (c->activated_) active.emplace_back(c.get());
        }
    }
    return active;
}

void SceneHost::EndTasks(Component& component) {
    // Goes through Invoke because resumed tasks run component code: their failures are reported
    // and destroys they request are queued.
    Invoke(component, [&component] { component.tasks_->End(); });
}

void SceneHost::ReportFailure(std::exception_ptr error) {
    HostLog::Exception(std::move(error));
}

// ---- frame --------------------------------------------------------------------------------

void SceneHost::RunUpdate() {
    // Components activated during this loop join the emptied list and start in the next update.
    auto starting = std::move(startList_);
    startList_.clear();
    for (const auto& ref : starting) {
        Component* c = ref.Get();
        if (!c) continue;
        c->startQueued_ = false;
        // One that was deactivated while waiting is dropped; Refresh queues it again on its next
        // activation, since startQueued_ is now false.
        if (c->started_ || !c->activated_) continue;
        c->started_ = true;
        Invoke(*c, [c] { c->OnSceneStart(); });
        // The first layout: a rule that follows the screen size applies from the first frame,
        // also when the screen never changes size.
        c = ref.Get();
        if (c && c->activated_) Invoke(*c, [c] { c->OnLayoutResized(); });
    }

    // Callbacks may append to the list, so the count is fixed and access goes by index: a
    // reallocation would invalidate iterators.
    const std::size_t count = frameList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = frameList_[i].Get();
        if (c && c->started_ && c->activated_) Invoke(*c, [c] { c->OnFrame(); });
    }
    // Dead entries are removed only after the loop, where the shift no longer disturbs the
    // indices.
    std::erase_if(frameList_, [](const Ref<Component>& c) { return !c; });
}

void SceneHost::RunEndOfFrame() {
    // When NotifyQuit was called directly, the announcement is already made and the loop gets no
    // quit request from here.
    if (!quitRequested_ || quitAnnounced_) return;
    NotifyQuit();
    loop_.RequestQuit();
}

void SceneHost::NotifyQuit() {
    quitRequested_ = true;
    if (quitAnnounced_) return;
    // Set before the broadcast, so an OnAppQuit that calls NotifyQuit again does not repeat the
    // event.
    quitAnnounced_ = true;
    Broadcast(&Component::OnAppQuit);
}

void SceneHost::Quit() {
    // Only raises a flag, so the calling event runs on normally and the frame is completed.
    quitRequested_ = true;
}

void SceneHost::SetFocus(bool focused) {
    if (focused_ == focused) return;
    // Stored before the broadcast, so handlers that ask HasFocus see the new value.
    focused_ = focused;
    Broadcast(&Component::OnAppFocus, focused);
}

void SceneHost::SetScreenSize(Vector2Int size) {
    if (screenSize_ == size) return;
    screenSize_ = size;
    Broadcast(&Component::OnLayoutResized);
}

void SceneHost::RunEditorValidate() {
    // Unlike Broadcast, this includes inactive and disabled components.
    std::vector<Ref<Component>> all;
    for (const auto& o : objects_) {
        for (const auto& c : o->components_) all.emplace_back(c.get());
    }
    for (const auto& ref : all) {
        if (Component* c = ref.Get()) Invoke(*c, [c] { c->OnEditorValidate(); });
    }
}

// ---- shorthands ---------------------------------------------------------------------------

void Destroy(const Ref<SceneObject>& object) {
    SceneHost::Require().Destroy(object);
}
void Destroy(const Ref<Component>& component) {
    SceneHost::Require().Destroy(component);
}
Ref<SceneObject> CreateObject(std::string name) {
    return SceneHost::Require().CreateObject(std::move(name));
}
void KeepAcrossLoads(const Ref<SceneObject>& object) {
    SceneHost::Require().KeepAcrossLoads(object);
}

namespace SceneManager {
void LoadScene(const std::string& name) {
    SceneHost::Require().LoadScene(name);
}
Task<> LoadSceneAsync(std::string name) {
    // Plain forwarding, not a coroutine: without a host, Require throws at the call itself and not
    // through the task.
    return SceneHost::Require().LoadSceneAsync(std::move(name));
}
const std::string& ActiveSceneName() {
    // The reference is to the host's own string, which the next load overwrites; copy it to
    // remember the old name.
    return SceneHost::Require().ActiveSceneName();
}
}  // namespace SceneManager

namespace Application {
void Quit() {
    SceneHost::Require().Quit();
}
bool IsQuitting() {
    // Stays true once set, including while OnAppQuit runs.
    return SceneHost::Require().IsQuitting();
}
bool IsFocused() {
    return SceneHost::Require().HasFocus();
}
}  // namespace Application

namespace Screen {
int width() {
    return SceneHost::Require().ScreenSize().x;
}
int height() {
    return SceneHost::Require().ScreenSize().y;
}
}  // namespace Screen

}  // namespace Host
