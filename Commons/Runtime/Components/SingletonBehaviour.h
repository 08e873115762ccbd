#pragma once
// SingletonBehaviour<T>: a scene component of which one instance lives for the whole run, reached
// from anywhere through Instance() and kept across scene loads.
//
//   class InputManager : public Brenn::Commons::SingletonBehaviour<InputManager> { ... };
//
// The first instance the host creates registers itself in OnCreate and is kept across loads; a
// later one (a second component in a scene, or one in a scene loaded later) destroys its own
// object, which the host carries out after that OnCreate returns. Instance() finds the first
// active T in the loaded scenes or creates an object named after T's registered full name
// ("Inputs.InputManager") holding a new T; once the application has begun to quit it creates
// nothing and returns whatever is stored, possibly null. Only Instance() takes the lock, one
// re-entrant lock per T, held while the new component is added. T must be registered with the
// component registry (that is where its name comes from).

#include <mutex>

#include "Host/Core/ProcessLocal.h"
#include "Host/Core/TypeName.h"
#include "Host/Scene/SceneHost.h"

namespace Brenn::Commons {

template <class T>
class SingletonBehaviour : public Host::Component {
public:
    static Host::Ref<T> Instance() {
        std::lock_guard lock(sInstanceLock());
        auto& instance = sInstance();
        if (!instance && !sQuitting()) {
            instance = Host::FindFirstActive<T>();
            if (!instance) {
                auto object = Host::CreateObject(Host::TypeName::Full<T>());
                instance = object->template AddComponent<T>();
                Host::KeepAcrossLoads(instance->GameObject());
            }
        }
        return instance;
    }

    // Registers the first instance and keeps its object across loads; destroys a later
    // duplicate's object. An override calls this first.
    void OnCreate() override {
        auto& instance = sInstance();
        if (!instance) {
            instance = GetComponent<T>();
            Host::KeepAcrossLoads(GameObject());
        } else if (instance->GetInstanceID() != GetInstanceID()) {
            Host::Destroy(GameObject());
        }
    }

    void OnAppQuit() override { sQuitting() = true; }

protected:
    SingletonBehaviour() = default;

private:
    struct Statics {
        Host::Ref<T> instance;
        bool quitting = false;
    };
    // Kept for the whole run (a Host::ProcessLocal, which tests start over).
    static Statics& sStatics() {
        static Host::ProcessLocal<Statics> statics;
        return statics.Get();
    }
    static Host::Ref<T>& sInstance() { return sStatics().instance; }
    static std::recursive_mutex& sInstanceLock() {
        static std::recursive_mutex lock;
        return lock;
    }
    static bool& sQuitting() { return sStatics().quitting; }
};

}  // namespace Brenn::Commons
