/*
 * Implements the object tree and the component calls that depend on it. World values are not
 * cached: activity, position, scale and matrices are worked out from the parent chain at each
 * call, so their cost grows with depth. Changes to a flag or parent are stored first and then
 * handed to the host, which refreshes the affected components; until an object is installed that
 * second step is skipped.
 */
#include "Host/Scene/SceneObject.h"

#include <algorithm>

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneHost.h"

namespace Host {

// Frees the components but does not touch the links in parent_ or children_, so relatives that
// live on must be unlinked separately.
SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const noexcept {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) return false;
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (installed_) host_->RefreshTree(*this);
}

void SceneObject::SetParent(const Ref<SceneObject>& parent) {
    // An empty or destroyed handle gives null here, which moves the object to the root.
    SceneObject* next = parent.Get();
    if (next == parent_) return;
    // Starts at the new parent itself, so it also catches an object moved under itself. It runs
    // before any link changes, so a refused move leaves the tree as it was.
    for (const SceneObject* o = next; o; o = o->parent_) {
        if (o == this)
            throw ArgumentError("An object cannot be moved under itself or one of its children.");
    }
    if (parent_) std::erase(parent_->children_, this);
    parent_ = next;
    if (next) {
        next->children_.push_back(this);
        // The whole subtree takes over the new parent's scene; under a kept object (scene 0) it
        // becomes kept too. A move to the root leaves scene_ alone.
        std::vector<SceneObject*> stack{this};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->scene_ = next->scene_;
            stack.insert(stack.end(), o->children_.begin(), o->children_.end());
        }
    }
    if (installed_) host_->RefreshTree(*this);
}

Ref<SceneObject> SceneObject::GetChild(std::size_t index) const {
    if (index >= children_.size()) throw IndexOutOfRangeError();
    return Ref<SceneObject>(children_[index]);
}

std::vector<Ref<SceneObject>> SceneObject::Children() const {
    // A copy, so a caller can reparent children while looping over it.
    return {children_.begin(), children_.end()};
}

Matrix4x4 SceneObject::LocalToWorldMatrix() const {
    const auto local = Matrix4x4::TranslateScale(localPosition_, localScale_);
    // The local matrix is applied to a point first, then the parent's.
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

Matrix4x4 SceneObject::WorldToLocalMatrix() const {
    const Vector3 s = localScale_;
    // Inverts p = s * x + t as x = p / s - t / s. With t = 10 and s = 2 the factors are 0.5 and
    // -5, so 12 maps back to 1. An axis scaled to zero has no inverse and yields 0 instead of a
    // division by zero.
    const Vector3 inverse{s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0};
    const auto local =
        Matrix4x4::TranslateScale({-localPosition_.x * inverse.x, -localPosition_.y * inverse.y,
                                   -localPosition_.z * inverse.z},
                                  inverse);
    return parent_ ? local * parent_->WorldToLocalMatrix() : local;
}

Vector3 SceneObject::Position() const {
    // Goes through the parent only; an object's own scale does not move its origin.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void SceneObject::SetPosition(Vector3 position) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
}

Vector3 SceneObject::LossyScale() const {
    Vector3 scale = localScale_;
    for (const SceneObject* o = parent_; o; o = o->parent_) {
        scale = {scale.x * o->localScale_.x, scale.y * o->localScale_.y,
                 scale.z * o->localScale_.z};
    }
    return scale;
}

Ref<Component> SceneObject::AddComponent(const detail::ComponentOps& ops) {
    auto component = ops.create();
    // Taken before the move below, which leaves `component` empty.
    Ref<Component> ref(component.get());
    host_->Attach(*this, std::move(component), ops);
    return ref;
}

Ref<Component> SceneObject::GetComponentAt(std::size_t index) const {
    if (index >= components_.size()) throw IndexOutOfRangeError();
    return Ref<Component>(components_[index].get());
}

const std::string& SceneObject::SceneName() const {
    return host_->SceneNameOf(scene_);
}

Ref<SceneObject> Component::GameObject() const {
    return Ref<SceneObject>(object_);
}

const std::string& Component::Name() const {
    return object_->Name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_->installed_) object_->host_->Refresh(*this);
}

bool Component::IsActiveAndEnabled() const {
    // The plain flags are tested first, leaving the walk up the parents for last.
    return enabled_ && !destroyRequested_ && object_->installed_ && !object_->destroyRequested_ &&
           object_->ActiveInHierarchy();
}

const ComponentType* Component::Type() const {
    return ComponentRegistry::Instance().Find(ops_->type);
}

}  // namespace Host
