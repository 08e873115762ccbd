#pragma once
// Host::EventList<Args...>: an event list bound in the scene data (the drag handler's drag, the
// camera fitter's new size, ...). Each entry names a target object, a component type on it, a
// registered method and optionally a fixed argument:
//
//   "onViewportSizeChanged": [
//       {"object": "Board", "component": "Scenes.Games.BoardView", "method": "Fit"},
//       {"object": "Hud", "component": "Scenes.Games.Hud", "method": "SetScale", "argument": 2}
//   ]
//
// Without "argument" the method receives the event's own arguments (its parameters must be Args,
// or none); with one, the method takes exactly one parameter and gets that value. Invoke calls
// the entries in file order; entries whose target was destroyed are skipped. Bindings are checked
// when the scene loads: an unknown object, component or method, or parameters that do not match,
// fail the load.

#include <any>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/SceneFields.h"

namespace Host {

template <class... Args>
class EventList {
public:
    struct Binding {
        Ref<Component> target;
        const MethodInfo* method = nullptr;
        std::optional<std::any> argument;
    };

    void Invoke(Args... args) const {
        for (const auto& b : bindings_) {
            Component* target = b.target.Get();
            if (!target) continue;
            TaskScope::Enter scope(&target->Tasks());
            if (b.argument) {
                b.method->Invoke(*target, &*b.argument);
            } else if (b.method->parameters.empty()) {
                b.method->Invoke(*target, nullptr);
            } else {
                std::array<std::any, sizeof...(Args)> values{std::any(std::decay_t<Args>(args))...};
                b.method->Invoke(*target, values.data());
            }
        }
    }

    std::size_t Count() const noexcept { return bindings_.size(); }
    bool IsEmpty() const noexcept { return bindings_.empty(); }
    const std::vector<Binding>& Bindings() const noexcept { return bindings_; }
    std::vector<Binding>& Bindings() noexcept { return bindings_; }
    void Add(Binding binding) { bindings_.push_back(std::move(binding)); }
    void Clear() { bindings_.clear(); }

    // The parameter list an entry without a fixed argument must have.
    static std::vector<std::type_index> Signature() {
        return {std::type_index(typeid(std::decay_t<Args>))...};
    }

private:
    std::vector<Binding> bindings_;
};

namespace detail {
// Reads an event list: `resize` gets its length now; once every object exists, `bind` gets each
// entry's resolved target, method and fixed argument (none: the event's own arguments).
using EventBinder = std::function<void(std::size_t index, Ref<Component> target,
                                       const MethodInfo* method, std::optional<std::any> argument)>;
void ReadEventList(const FieldValue& value, FieldReader& reader,
                   std::vector<std::type_index> signature,
                   const std::function<void(std::size_t count)>& resize, EventBinder bind);
}  // namespace detail

template <class... Args>
struct FieldCodec<EventList<Args...>> {
    static void Read(EventList<Args...>& out, const FieldValue& value, FieldReader& reader) {
        auto* list = &out;
        detail::ReadEventList(
            value, reader, EventList<Args...>::Signature(),
            [list](std::size_t count) {
                list->Clear();
                for (std::size_t i = 0; i < count; ++i) list->Add({});
            },
            [list](std::size_t i, Ref<Component> target, const MethodInfo* method,
                   std::optional<std::any> argument) {
                list->Bindings()[i] = {target, method, std::move(argument)};
            });
    }
    static void Remap(EventList<Args...>& list, const RemapTable& table) {
        for (auto& b : list.Bindings()) {
            if (Component* p = b.target.Get()) {
                auto it = table.find(static_cast<const HostObject*>(p));
                if (it != table.end())
                    b.target = Ref<Component>(dynamic_cast<Component*>(it->second));
            }
        }
    }
};

}  // namespace Host
