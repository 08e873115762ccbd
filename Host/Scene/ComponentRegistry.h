#pragma once
// The registry of component types that scene files can name.
//
// Each component type registers once, under its full dotted name, with the fields a scene file may
// set and the methods an event list may call:
//
//   Host::ComponentRegistry::Instance().Register<BoardView>("Scenes.Games.BoardView")
//       .Field("stepInterval", &BoardView::stepInterval)
//       .Field("tileLayer", &BoardView::tileLayer)      // a Ref<...>: a reference in the file
//       .Method("Rotate", &BoardView::Rotate);
//
// A type with private fields registers from a static member function of its own. Registering a
// type again replaces its description (registration is idempotent). Field values are read by
// FieldCodec<T> (Host/Scene/SceneFields.h); specialise it for a new kind of value. The registry also
// files the type's name in Host::TypeName. The registry is process-wide and used on the main
// thread.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Host/Scene/SceneFields.h"
#include "Host/Scene/SceneObject.h"
#include "Host/Frame/Task.h"
#include "Host/Core/TypeName.h"

namespace Host {

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const FieldValue&, FieldReader&)> read;
    std::function<void(Component& target, const Component& source)> copy;
    std::function<void(Component&, const RemapTable&)> remap;
};

struct MethodInfo {
    std::string name;
    std::vector<std::type_index> parameters;
    // Calls the method; `arguments` holds one value per parameter.
    std::function<void(Component&, const std::any* arguments)> invoke;
    // Reads a fixed argument from the scene file; only for methods with one parameter of a value
    // kind that a field could hold.
    std::function<std::any(const FieldValue&, FieldReader&)> readArgument;
};

struct ComponentType {
    std::string fullName;
    std::string shortName;
    const detail::ComponentOps* ops = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(&type) {}

    // A field that scene files may set. `member` may belong to a base class of T.
    template <class M, class B>
    ComponentTypeBuilder& Field(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the field belongs to T or one of its bases");
        FieldInfo field;
        field.name = std::move(name);
        field.read = [member](Component& c, const FieldValue& value, FieldReader& reader) {
            FieldCodec<M>::Read(static_cast<T&>(c).*member, value, reader);
        };
        field.copy = [member](Component& target, const Component& source) {
            static_cast<T&>(target).*member = static_cast<const T&>(source).*member;
        };
        field.remap = [member](Component& c, const RemapTable& table) {
            FieldCodec<M>::Remap(static_cast<T&>(c).*member, table);
        };
        type_->fields.push_back(std::move(field));
        return *this;
    }

    // A method that event lists in scene files may call. A method returning a task is started
    // and not awaited.
    template <class R, class B, class... P>
    ComponentTypeBuilder& Method(std::string name, R (B::*method)(P...)) {
        static_assert(std::is_base_of_v<B, T>, "the method belongs to T or one of its bases");
        MethodInfo info;
        info.name = std::move(name);
        info.parameters = {std::type_index(typeid(std::decay_t<P>))...};
        info.invoke = [method](Component& c, const std::any* arguments) {
            Call(static_cast<T&>(c), method, arguments, std::index_sequence_for<P...>{});
        };
        if constexpr (sizeof...(P) == 1) {
            using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<P...>>>;
            if constexpr (!IsRef<Arg>::value) {
                info.readArgument = [](const FieldValue& value, FieldReader& reader) {
                    Arg argument{};
                    FieldCodec<Arg>::Read(argument, value, reader);
                    return std::any(std::move(argument));
                };
            }
        }
        type_->methods.push_back(std::move(info));
        return *this;
    }

private:
    template <class U>
    struct IsRef : std::false_type {};
    template <class U>
    struct IsRef<Ref<U>> : std::true_type {};

    template <class R, class B, class... P, std::size_t... I>
    static void Call(T& self, R (B::*method)(P...), const std::any* arguments,
                     std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            (self.*method)(std::any_cast<const std::decay_t<P>&>(arguments[I])...);
        } else if constexpr (requires(R r) { std::move(r).Forget(); }) {
            (self.*method)(std::any_cast<const std::decay_t<P>&>(arguments[I])...).Forget();
        } else {
            (void)(self.*method)(std::any_cast<const std::decay_t<P>&>(arguments[I])...);
        }
        (void)arguments;
    }

    ComponentType* type_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    ComponentTypeBuilder<T> Register(std::string fullName) {
        return ComponentTypeBuilder<T>(Add(std::move(fullName), detail::OpsFor<T>()));
    }

    const ComponentType* Find(std::string_view fullName) const;
    const ComponentType* Find(std::type_index type) const;
    // Every registered full name, sorted.
    std::vector<std::string> Names() const;

private:
    ComponentType& Add(std::string fullName, const detail::ComponentOps& ops);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

}  // namespace Host
