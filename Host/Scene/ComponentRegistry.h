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
// FieldCodec<T> (Host/Scene/SceneFields.h); specialise it for a new kind of value. The registry
// also files the type's name in Host::TypeName. The registry is process-wide and used on the main
// thread.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Host/Core/TypeName.h"
#include "Host/Frame/Task.h"
#include "Host/Scene/SceneFields.h"
#include "Host/Scene/SceneObject.h"

namespace Host {

namespace detail {

// How one registered field is read, copied and remapped: one small class per field, made with a
// plain new (a callable per duty, or make_shared, costs several times as much to compile).
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual void Read(Component& c, const FieldValue& value, FieldReader& reader) const = 0;
    virtual void Copy(Component& target, const Component& source) const = 0;
    virtual void Remap(Component& c, const RemapTable& table) const = 0;
};

// How one registered method is called and its fixed argument read.
class MethodAccess {
public:
    virtual ~MethodAccess() = default;
    virtual void Invoke(Component& c, const std::any* arguments) const = 0;
    virtual bool ReadsArgument() const = 0;
    virtual std::any ReadArgument(const FieldValue& value, FieldReader& reader) const = 0;
};

}  // namespace detail

struct FieldInfo {
    std::string name;
    std::unique_ptr<const detail::FieldAccess> access;

    // Sets the field of `c` from a scene file's value.
    void Read(Component& c, const FieldValue& value, FieldReader& reader) const {
        access->Read(c, value, reader);
    }
    // Copies the field from `source` to `target` (a clone of the same type).
    void Copy(Component& target, const Component& source) const { access->Copy(target, source); }
    // Points references of a clone's field at the copies of the objects they led to.
    void Remap(Component& c, const RemapTable& table) const { access->Remap(c, table); }
};

struct MethodInfo {
    std::string name;
    std::vector<std::type_index> parameters;
    std::unique_ptr<const detail::MethodAccess> access;

    // Calls the method; `arguments` holds one value per parameter.
    void Invoke(Component& c, const std::any* arguments) const { access->Invoke(c, arguments); }
    // True for methods with one parameter of a value kind that a field could hold: those take a
    // fixed argument from the scene file.
    bool ReadsArgument() const { return access->ReadsArgument(); }
    std::any ReadArgument(const FieldValue& value, FieldReader& reader) const {
        return access->ReadArgument(value, reader);
    }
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
        type_->fields.push_back({std::move(name), std::unique_ptr<const detail::FieldAccess>(
                                                      new FieldOf<M, B>(member))});
        return *this;
    }

    // A field whose read value must pass `check`, which returns the problem ("" when the value
    // is good); a problem fails the load with the field's usual error.
    template <class M, class B>
    ComponentTypeBuilder& Field(std::string name, M B::*member, std::string (*check)(const M&)) {
        static_assert(std::is_base_of_v<B, T>, "the field belongs to T or one of its bases");
        type_->fields.push_back({std::move(name), std::unique_ptr<const detail::FieldAccess>(
                                                      new FieldOf<M, B>(member, check))});
        return *this;
    }

    // A method that event lists in scene files may call. A method returning a task is started
    // and not awaited.
    template <class R, class B, class... P>
    ComponentTypeBuilder& Method(std::string name, R (B::*method)(P...)) {
        static_assert(std::is_base_of_v<B, T>, "the method belongs to T or one of its bases");
        type_->methods.push_back(
            {std::move(name),
             {std::type_index(typeid(std::decay_t<P>))...},
             std::unique_ptr<const detail::MethodAccess>(new MethodOf<R, B, P...>(method))});
        return *this;
    }

private:
    template <class U>
    struct IsRef : std::false_type {};
    template <class U>
    struct IsRef<Ref<U>> : std::true_type {};

    template <class M, class B>
    class FieldOf final : public detail::FieldAccess {
    public:
        explicit FieldOf(M B::*member, std::string (*check)(const M&) = nullptr)
            : member_(member), check_(check) {}
        void Read(Component& c, const FieldValue& value, FieldReader& reader) const override {
            M& field = static_cast<T&>(c).*member_;
            FieldCodec<M>::Read(field, value, reader);
            if (check_) {
                if (const std::string problem = check_(field); !problem.empty())
                    reader.Fail(problem);
            }
        }
        void Copy(Component& target, const Component& source) const override {
            static_cast<T&>(target).*member_ = static_cast<const T&>(source).*member_;
        }
        void Remap(Component& c, const RemapTable& table) const override {
            FieldCodec<M>::Remap(static_cast<T&>(c).*member_, table);
        }

    private:
        M B::*member_;
        std::string (*check_)(const M&);
    };

    template <class R, class B, class... P>
    class MethodOf final : public detail::MethodAccess {
    public:
        explicit MethodOf(R (B::*method)(P...)) : method_(method) {}
        void Invoke(Component& c, const std::any* arguments) const override {
            Call(static_cast<T&>(c), arguments, std::index_sequence_for<P...>{});
        }
        bool ReadsArgument() const override {
            if constexpr (sizeof...(P) == 1) {
                return !IsRef<std::decay_t<std::tuple_element_t<0, std::tuple<P...>>>>::value;
            } else {
                return false;
            }
        }
        std::any ReadArgument(const FieldValue& value, FieldReader& reader) const override {
            if constexpr (sizeof...(P) == 1) {
                using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<P...>>>;
                if constexpr (!IsRef<Arg>::value) {
                    Arg argument{};
                    FieldCodec<Arg>::Read(argument, value, reader);
                    return std::any(std::move(argument));
                }
            }
            (void)value;
            reader.Fail("this method takes no fixed argument");
        }

    private:
        template <std::size_t... I>
        void Call(T& self, const std::any* arguments, std::index_sequence<I...>) const {
            if constexpr (std::is_void_v<R>) {
                (self.*method_)(std::any_cast<const std::decay_t<P>&>(arguments[I])...);
            } else if constexpr (requires(R r) { std::move(r).Forget(); }) {
                (self.*method_)(std::any_cast<const std::decay_t<P>&>(arguments[I])...).Forget();
            } else {
                (void)(self.*method_)(std::any_cast<const std::decay_t<P>&>(arguments[I])...);
            }
            (void)arguments;
        }

        R (B::*method_)(P...);
    };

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
