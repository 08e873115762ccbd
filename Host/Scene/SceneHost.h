#pragma once
// Host::SceneHost: owns the scene objects, loads scenes from their files and calls the host
// events of the components from the frame loop.
//
// One host at a time, on one Loop. It plugs into the loop's phases:
//   SceneChange  carries out the scene loads requested since the last frame, in request order
//   Update       OnSceneStart of components that have not started (each followed by its first
//                OnLayoutResized), then OnFrame of the started ones (in creation order); the
//                task continuations follow (awaited scene loads complete there)
//   EndOfFrame   after Quit(): OnAppQuit of every component, then the loop is told to stop
//
// Scenes load in single mode: the new scene's file is read and built completely first (objects,
// fields, references); only when that succeeds is every object that is not kept across loads
// destroyed (OnDeactivate of all of them, then OnDestroyed of all of them) and the new scene's
// components get OnCreate and OnActivate, component by component in file order. A file that
// fails leaves the running scene as it was.
//
// Destroy requested inside a host event is carried out when that event returns; outside of one,
// at once. Destroying an object destroys its children with it. A destroyed component's task scope
// ends after its OnDestroyed (after every OnDestroyed of the objects destroyed together), while
// its memory is still there: its suspended tasks resume with OperationCanceledError.

#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Host/Frame/Loop.h"
#include "Host/Frame/Task.h"
#include "Host/Math/Math.h"
#include "Host/Scene/SceneObject.h"

namespace Host {

struct SceneHostOptions {
    // Folder holding scenes.json (the scene list) and one <Name>.json per scene.
    std::string scenesDir;
    // Screen size in pixels until a backend reports another.
    Vector2Int screenSize{540, 960};
};

class SceneHost {
public:
    // Reads the scene list; InvalidDataError / IOError naming the file when it is unusable.
    SceneHost(Loop& loop, SceneHostOptions options);
    // Destroys every object (OnDeactivate, then OnDestroyed).
    ~SceneHost();
    SceneHost(const SceneHost&) = delete;
    SceneHost& operator=(const SceneHost&) = delete;

    // The running host, or null.
    static SceneHost* Current();
    // The running host; InvalidOperationError when there is none.
    static SceneHost& Require();

    // Scene names in the order of scenes.json; the first starts the application.
    const std::vector<std::string>& SceneNames() const noexcept { return sceneNames_; }
    const std::string& ScenesDir() const noexcept { return options_.scenesDir; }
    // The asset folder: the parent of the scenes folder. Files that scene data names (pictures,
    // sounds, fonts) are relative to it.
    std::string AssetsDir() const;
    bool HasScene(const std::string& name) const;

    // Loads `name` now. Throws KeyNotFoundError for a name not in the list (naming the known ones)
    // and InvalidDataError for a scene file that cannot be loaded; either way nothing changed.
    // Not from inside a host event: use LoadScene there.
    void LoadSceneNow(const std::string& name);
    // Requests a load, carried out at the next scene-change phase. Unknown names throw at once;
    // a file that fails is written to the host log as an error.
    void LoadScene(const std::string& name);
    // Requests a load and completes in the frame update after it was carried out (tested once per
    // update). Fails with the load's error; an unknown name fails the task at once.
    Task<> LoadSceneAsync(std::string name);
    // The scene loaded last ("" before the first load).
    const std::string& ActiveSceneName() const noexcept { return activeSceneName_; }

    // A new, active, root object of the active scene.
    Ref<SceneObject> CreateObject(std::string name);
    void Destroy(const Ref<SceneObject>& object);
    void Destroy(const Ref<Component>& component);
    // A copy of `original` with its children and components (the registered fields copied,
    // references into the copied tree pointing at the copies) under `parent` (null: a root of the
    // active scene). The copies get their host events like a loaded scene's. ArgumentNullError
    // for a missing original.
    Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, const Ref<SceneObject>& parent);
    // Clones `original`'s object as Instantiate does; returns the copy of `original`.
    Ref<Component> InstantiateComponent(const Ref<Component>& original,
                                        const Ref<SceneObject>& parent);
    // Moves `object`'s root (and so its whole tree) out of its scene: it survives scene loads.
    void KeepAcrossLoads(const Ref<SceneObject>& object);
    // The first component that is a T on an object active in the hierarchy, in creation order.
    template <class T>
    Ref<T> FindFirstActive() const {
        for (const auto& o : objects_) {
            if (!o->installed_ || o->destroyRequested_ || !o->ActiveInHierarchy()) continue;
            if (auto found = o->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // Every live object, in creation order (kept ones included).
    std::vector<Ref<SceneObject>> Objects() const;

    // Application quit: OnAppQuit at the end of this frame, then the loop stops.
    void Quit();
    bool IsQuitting() const noexcept { return quitRequested_; }
    // Raises OnAppQuit now unless it has been raised already; for a program that ends its loop
    // on its own (blockfall --frames N).
    void NotifyQuit();
    // Focus as reported by the backend; a change raises OnAppFocus.
    bool HasFocus() const noexcept { return focused_; }
    void SetFocus(bool focused);
    // Screen size in pixels; a change raises OnLayoutResized (which every component also gets
    // once, right after its OnSceneStart).
    Vector2Int ScreenSize() const noexcept { return screenSize_; }
    void SetScreenSize(Vector2Int size);

    // Calls OnEditorValidate of every component of the loaded scenes.
    void RunEditorValidate();
    // Calls `event` on every component that is active and enabled, in creation order; for the
    // parts of the host that raise the drawing, animation and camera-rig events.
    template <class... P, class... A>
    void Broadcast(void (Component::*event)(P...), A&&... args) {
        for (const auto& ref : ActiveComponents()) {
            Component* c = ref.Get();
            if (c && c->activated_) Invoke(*c, [&] { (c->*event)(args...); });
        }
    }
    // Runs a host event of `component` in its task scope: a failure goes to the host log; destroys
    // requested inside are carried out when the outermost event returns.
    template <class F>
    void Invoke(Component& component, F&& event) {
        TaskScope::Enter scope(component.tasks_.get());
        ++depth_;
        try {
            event();
        } catch (...) {
            ReportFailure(std::current_exception());
        }
        if (--depth_ == 0 && !pendingDestroys_.empty()) FlushDestroys();
    }

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneLoader;
    struct LoadState;
    struct PendingLoad;

    std::vector<Ref<Component>> ActiveComponents() const;
    void ReportFailure(std::exception_ptr error);
    void RequestDestroy(SceneObject* object, Component* component);
    void FlushDestroys();
    void DestroyObjectsNow(const std::vector<SceneObject*>& roots);
    void DestroyComponentNow(Component* component);
    // Ends the component's task scope (see the class comment).
    void EndTasks(Component& component);
    // Brings the host events of `component` up to date with its object's and its own state.
    void Refresh(Component& component);
    void RefreshTree(SceneObject& root);
    void Attach(SceneObject& object, std::unique_ptr<Component> component,
                const detail::ComponentOps& ops);
    std::unique_ptr<SceneObject> NewObject(std::string name);
    SceneObject& Install(std::unique_ptr<SceneObject> object, int scene);
    void InstallAll(std::vector<std::unique_ptr<SceneObject>> staged, int scene);
    void InstallScene(std::vector<std::unique_ptr<SceneObject>> staged, const std::string& name);
    std::shared_ptr<LoadState> QueueLoad(const std::string& name);
    void RunPendingLoads();
    void RunUpdate();
    void RunEndOfFrame();
    const std::string& SceneNameOf(int scene) const;
    [[noreturn]] void ThrowUnknownScene(const std::string& name) const;

    Loop& loop_;
    SceneHostOptions options_;
    std::vector<std::string> sceneNames_;
    std::vector<Loop::HandlerId> handlers_;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Ref<Component>> frameList_;  // components whose type overrides OnFrame
    std::vector<Ref<Component>> startList_;  // activated, not yet started
    std::vector<std::pair<Ref<SceneObject>, Ref<Component>>> pendingDestroys_;
    std::vector<PendingLoad> pendingLoads_;
    std::vector<std::string> sceneIdNames_{"DontDestroyOnLoad"};
    int activeScene_ = -1;
    std::string activeSceneName_;
    int depth_ = 0;
    bool flushing_ = false;
    bool quitRequested_ = false;
    bool quitAnnounced_ = false;
    bool focused_ = true;
    Vector2Int screenSize_;
};

// Shorthands for the running host (InvalidOperationError without one).
void Destroy(const Ref<SceneObject>& object);
void Destroy(const Ref<Component>& component);
Ref<SceneObject> CreateObject(std::string name);
void KeepAcrossLoads(const Ref<SceneObject>& object);
template <class T>
Ref<T> FindFirstActive() {
    return SceneHost::Require().FindFirstActive<T>();
}
// Clones `original`'s object under `parent`; for a component, returns the clone's component at
// the same place.
template <class T>
Ref<T> Instantiate(const Ref<T>& original, const Ref<SceneObject>& parent = nullptr) {
    auto& host = SceneHost::Require();
    if constexpr (std::is_same_v<T, SceneObject>) {
        return host.Instantiate(original, parent);
    } else {
        if (!original) throw ArgumentNullError("original");
        return host.InstantiateComponent(Ref<Component>(original), parent).template As<T>();
    }
}

namespace SceneManager {
void LoadScene(const std::string& name);
Task<> LoadSceneAsync(std::string name);
const std::string& ActiveSceneName();
}  // namespace SceneManager

namespace Application {
// Quits the application (see SceneHost::Quit).
void Quit();
bool IsQuitting();
bool IsFocused();
}  // namespace Application

namespace Screen {
int width();
int height();
}  // namespace Screen

}  // namespace Host
