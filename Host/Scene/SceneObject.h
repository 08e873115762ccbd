#pragma once
// Host::SceneObject: a named node of a scene, with an active flag, a place in the object tree
// (parent and ordered children), a local position and scale, and its components.
//
// The scene host owns every object; objects own their components. Hold them through Ref<T>.
// An object is active in the hierarchy when it and all its parents are active; only then do its
// components get host events. Main thread only.

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "Host/Math/Math.h"
#include "Host/Math/Matrix.h"
#include "Host/Scene/Component.h"
#include "Host/Scene/Ref.h"

namespace Host {

namespace detail {

struct ComponentOps {
    std::type_index type;
    std::unique_ptr<Component> (*create)();
    bool hasFrame;  // the type overrides OnFrame
};

template <class T>
const ComponentOps& OpsFor() {
    static_assert(std::is_base_of_v<Component, T>, "a component type derives from Host::Component");
    static const ComponentOps ops{
        std::type_index(typeid(T)),
        [] { return std::unique_ptr<Component>(new T()); },
        !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>,
    };
    return ops;
}

}  // namespace detail

class SceneObject final : public HostObject {
public:
    ~SceneObject() override;

    const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The object's own active flag.
    bool ActiveSelf() const noexcept { return activeSelf_; }
    // True when this object and every parent are active.
    bool ActiveInHierarchy() const noexcept;
    // Sets the flag; components that become active get OnCreate (the first time) and OnActivate,
    // those that stop being active get OnDeactivate, in object and component order.
    void SetActive(bool active);

    // The parent, or null for a root object.
    Ref<SceneObject> Parent() const { return Ref<SceneObject>(parent_); }
    // Moves this object under `parent` (null: to the root) at the end of its children. The local
    // position and scale stay as they are. A parent inside this object's own subtree is an
    // ArgumentError.
    void SetParent(const Ref<SceneObject>& parent);
    std::size_t ChildCount() const noexcept { return children_.size(); }
    // The direct child at `index`; IndexOutOfRangeError outside [0, ChildCount()).
    Ref<SceneObject> GetChild(std::size_t index) const;
    std::vector<Ref<SceneObject>> Children() const;

    // Position and scale relative to the parent, in world units.
    Vector3 LocalPosition() const noexcept { return localPosition_; }
    void SetLocalPosition(Vector3 position) noexcept { localPosition_ = position; }
    Vector3 LocalScale() const noexcept { return localScale_; }
    void SetLocalScale(Vector3 scale) noexcept { localScale_ = scale; }
    // World position; setting it keeps the parent and computes the local position.
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    // World scale: the product of the local scales up to the root.
    Vector3 LossyScale() const;
    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 localPoint) const {
        return LocalToWorldMatrix().MultiplyPoint(localPoint);
    }
    Vector3 InverseTransformPoint(Vector3 worldPoint) const {
        return WorldToLocalMatrix().MultiplyPoint(worldPoint);
    }

    // Adds a new T; when the object is active in the hierarchy, T's OnCreate and OnActivate run
    // inside this call.
    template <class T>
    Ref<T> AddComponent() {
        return AddComponent(detail::OpsFor<T>()).template As<T>();
    }
    // The first component that is a T (or derives from it), or null.
    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyRequested_)
                return Ref<T>(typed);
        }
        return nullptr;
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> found;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyRequested_)
                found.emplace_back(typed);
        }
        return found;
    }
    std::size_t ComponentCount() const noexcept { return components_.size(); }
    Ref<Component> GetComponentAt(std::size_t index) const;

    // The name of the scene this object belongs to ("DontDestroyOnLoad" once kept).
    const std::string& SceneName() const;
    bool IsKeptAcrossLoads() const noexcept { return scene_ == 0; }

    SceneHost& Host() const noexcept { return *host_; }

private:
    friend class SceneHost;
    friend class Component;
    SceneObject(SceneHost& host, std::string name) : host_(&host), name_(std::move(name)) {}
    friend class SceneLoader;
    Ref<Component> AddComponent(const detail::ComponentOps& ops);

    SceneHost* host_;
    std::string name_;
    bool activeSelf_ = true;
    bool installed_ = false;  // false while a scene load builds it
    bool destroyRequested_ = false;
    int scene_ = -1;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vector3 localPosition_;
    Vector3 localScale_{1, 1, 1};
};

template <class T>
Ref<T> Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace Host
