#pragma once
// Host::Component: the base of every scene component.
//
// A component lives on one scene object, which owns it; the scene host calls its host events:
//
//   OnCreate            once, when the component is created (during AddComponent, the scene load
//                       or the clone), or when its object first becomes active if it was inactive
//   OnActivate          each time it becomes active and enabled (right after OnCreate the
//                       first time)
//   OnSceneStart        once, before its first OnFrame, in the update phase of the frame loop
//   OnFrame             once per frame update while active and enabled
//   OnDeactivate        each time it stops being active and enabled, also before it is destroyed
//   OnDestroyed         once, when it is destroyed (only when OnCreate ran)
//   OnAppQuit           when the application quits (at the end of the frame that asked for it)
//   OnAppFocus(bool)    when the application gains (true) or loses (false) the focus
//   OnLayoutResized     right after OnSceneStart (the first layout), then whenever the screen
//                       size changes
//   OnEditorValidate    in `blockfall --check-scenes`, after the scene loaded: checks of the
//                       scene data, which log what is wrong
//   OnDrawGui, OnDrawGuides, OnDrawGuidesSelected, OnAnimationApplied, OnRigStage
//                       called by the drawing, animation and camera-rig parts of the host
//
// A failure thrown by a host event is written to the host log as an exception entry and the host
// goes on with the next call. A destroy requested inside a host event is carried out after that
// event returns.
//
// Tasks: a task started inside a host event (or by a task of the component, or by a heartbeat or
// queue handler made there) belongs to the component's task scope. When the component is
// destroyed (with its object or its scene), right after OnDestroyed and before its memory goes,
// the scope ends: each of its suspended tasks resumes with OperationCanceledError thrown by its
// await (Host/Frame/Task.h).

#include <memory>
#include <string>

#include "Host/Frame/TaskScope.h"
#include "Host/Scene/Ref.h"

namespace Host {

class SceneObject;
class SceneHost;
struct ComponentType;
struct RigStageContext;  // defined by the camera rig

namespace detail {
struct ComponentOps;
}

class Component : public HostObject {
public:
    Component() = default;
    ~Component() override = default;

    // The object this component is on.
    SceneObject& Object() const { return *object_; }
    Ref<SceneObject> GameObject() const;
    // The object's name.
    const std::string& Name() const;

    // Enabled flag of this component; it is active when enabled and its object is active in the
    // hierarchy.
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // The first component of type T on this component's object, or null.
    template <class T>
    Ref<T> GetComponent() const;

    // The registered type of this component, or null for a type that was never registered.
    const ComponentType* Type() const;

    // The scope of the tasks that this component started.
    TaskScope& Tasks() const noexcept { return *tasks_; }

    virtual void OnCreate() {}
    virtual void OnSceneStart() {}
    virtual void OnFrame() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnDestroyed() {}
    virtual void OnAppQuit() {}
    virtual void OnAppFocus(bool hasFocus) { (void)hasFocus; }
    virtual void OnDrawGui() {}
    virtual void OnLayoutResized() {}
    virtual void OnEditorValidate() {}
    virtual void OnDrawGuides() {}
    virtual void OnDrawGuidesSelected() {}
    virtual void OnAnimationApplied() {}
    virtual void OnRigStage(RigStageContext& stage) { (void)stage; }

private:
    friend class SceneObject;
    friend class SceneHost;
    friend class SceneLoader;

    SceneObject* object_ = nullptr;
    const detail::ComponentOps* ops_ = nullptr;
    std::shared_ptr<TaskScope> tasks_ = std::make_shared<TaskScope>();
    bool enabled_ = true;
    bool created_ = false;    // OnCreate ran
    bool activated_ = false;  // OnActivate ran and OnDeactivate did not follow
    bool started_ = false;    // OnSceneStart ran
    bool startQueued_ = false;
    bool destroyRequested_ = false;
};

}  // namespace Host
