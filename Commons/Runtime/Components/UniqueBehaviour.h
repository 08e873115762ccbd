#pragma once
// UniqueBehaviour<T>: a scene component with one live instance at a time among the loaded scenes.
// Like SingletonBehaviour, Instance() finds or creates it (an object named with T's short name),
// but it is not kept across scene loads, takes no lock and has no quitting guard. A duplicate
// destroys its own object; the registration is cleared when the instance is destroyed.

#include "Host/Core/TypeName.h"
#include "Host/Scene/SceneHost.h"

namespace Brenn::Commons {

template <class T>
class UniqueBehaviour : public Host::Component {
public:
    static Host::Ref<T> Instance() {
        auto& instance = _instance();
        if (!instance) instance = Host::FindFirstActive<T>();
        if (!instance) {
            auto object = Host::CreateObject(Host::TypeName::Short<T>());
            instance = object->template AddComponent<T>();
        }
        return instance;
    }

    void OnCreate() override {
        auto& instance = _instance();
        if (!instance) {
            instance = Host::Ref<T>(static_cast<T*>(this));
        } else if (!(instance == Host::Ref<Host::Component>(this))) {
            Host::Destroy(GameObject());
        }
    }

    void OnDestroyed() override {
        auto& instance = _instance();
        if (instance == Host::Ref<Host::Component>(this)) instance = nullptr;
    }

protected:
    UniqueBehaviour() = default;

private:
    static Host::Ref<T>& _instance() {
        static Host::Ref<T> instance;
        return instance;
    }
};

}  // namespace Brenn::Commons
