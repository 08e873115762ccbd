// A scene file on arbitrary bytes. The game's component types are registered, and one more type
// with a field of every kind the loader reads (numbers of every width, texts, vectors, colours,
// nested arrays, references, event lists with and without a fixed argument).
//
// Whatever the bytes:
//   - the load either succeeds or fails with InvalidDataError whose message names the file;
//   - a failed load leaves the running scene as it was;
//   - a loaded scene survives the checks of --check-scenes, frames, a clone of each of its trees,
//     the calls of its event lists and its own unloading.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "App/ComponentTypes.h"
#include "Host/Core/Errors.h"
#include "Host/Graphics/Camera.h"
#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/EventList.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Testing/VirtualLoop.h"
#include "fuzz/Support/FuzzSupport.h"

namespace {

class EveryField final : public Host::Component {
public:
    bool flag = false;
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    int i32 = 0;
    unsigned u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f32 = 0;
    double f64 = 0;
    std::string text;
    Host::Vector2 v2;
    Host::Vector3 v3;
    Host::Vector2Int v2i;
    Host::Vector3Int v3i;
    Host::Color color;
    std::vector<int> ints;
    std::vector<std::vector<float>> grid;
    std::vector<std::string> texts;
    Host::Ref<Host::SceneObject> object;
    Host::Ref<Host::Component> component;
    Host::Ref<EveryField> peer;
    std::vector<Host::Ref<Host::Camera>> cameras;
    Host::EventList<> onPlain;
    Host::EventList<int> onInt;
    Host::EventList<std::string> onText;

    // Bindable methods: each checks that what arrives is what its parameter says.
    void Ping() { ++calls; }
    void TakeInt(int value) { calls += value != 0 ? 1 : 2; }
    void TakeText(std::string value) { calls += static_cast<int>(value.size() % 3) + 1; }
    void TakeVector(Host::Vector2 value) { calls += value.x == value.y ? 1 : 2; }
    void TakeObject(Host::Ref<Host::SceneObject> value) { calls += value ? 1 : 2; }

    int calls = 0;
};

void RegisterEveryField() {
    Host::ComponentRegistry::Instance()
        .Register<EveryField>("Fuzz.EveryField")
        .Field("flag", &EveryField::flag)
        .Field("i8", &EveryField::i8)
        .Field("u8", &EveryField::u8)
        .Field("i16", &EveryField::i16)
        .Field("u16", &EveryField::u16)
        .Field("i32", &EveryField::i32)
        .Field("u32", &EveryField::u32)
        .Field("i64", &EveryField::i64)
        .Field("u64", &EveryField::u64)
        .Field("f32", &EveryField::f32)
        .Field("f64", &EveryField::f64)
        .Field("text", &EveryField::text)
        .Field("v2", &EveryField::v2)
        .Field("v3", &EveryField::v3)
        .Field("v2i", &EveryField::v2i)
        .Field("v3i", &EveryField::v3i)
        .Field("color", &EveryField::color)
        .Field("ints", &EveryField::ints)
        .Field("grid", &EveryField::grid)
        .Field("texts", &EveryField::texts)
        .Field("object", &EveryField::object)
        .Field("component", &EveryField::component)
        .Field("peer", &EveryField::peer)
        .Field("cameras", &EveryField::cameras)
        .Field("onPlain", &EveryField::onPlain)
        .Field("onInt", &EveryField::onInt)
        .Field("onText", &EveryField::onText)
        .Method("Ping", &EveryField::Ping)
        .Method("TakeInt", &EveryField::TakeInt)
        .Method("TakeText", &EveryField::TakeText)
        .Method("TakeVector", &EveryField::TakeVector)
        .Method("TakeObject", &EveryField::TakeObject);
}

constexpr const char* kScenesDir = "/fuzz/Assets/Scenes";

// The scene running when the fuzzed one loads.
constexpr const char* kBaseScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Host.Camera", "fields": {"depth": 1}}]},
  {"name": "Holder", "position": [1, 2, 3], "components": [
    {"type": "Fuzz.EveryField", "fields": {"i32": 5, "text": "base", "object": "Main Camera"}}]}
]})";

// What shows of the running scene: each live object's name, parent and component count.
std::vector<std::string> Describe(const Host::SceneHost& host) {
    std::vector<std::string> lines;
    for (const auto& object : host.Objects()) {
        const auto parent = object->Parent();
        lines.push_back(object->Name() + " <- " + (parent ? parent->Name() : std::string("-")) +
                        " #" + std::to_string(object->GetComponents<Host::Component>().size()));
    }
    return lines;
}

// Calls every event list of the loaded scene; the methods they reach may refuse (a host error),
// but a binding never hands a method an argument of another type.
void InvokeEventLists(const Host::SceneHost& host) {
    for (const auto& object : host.Objects()) {
        for (const auto& holder : object->GetComponents<EveryField>()) {
            try {
                holder->onPlain.Invoke();
                holder->onInt.Invoke(7);
                holder->onText.Invoke("seven");
            } catch (const std::bad_any_cast&) {
                Fuzz::Violated("an event list handed a method an argument of another type");
            } catch (const Host::Exception&) {
                // A game method refusing the call in this state.
            }
        }
    }
}

void Run(const std::string& sceneText) {
    Fuzz::QuietLog log;
    Fuzz::MemoryFileSystem files;
    files.Put(std::string(kScenesDir) + "/scenes.json", R"({"scenes": ["Base", "Fuzzed"]})");
    files.Put(std::string(kScenesDir) + "/Base.json", kBaseScene);
    files.Put(std::string(kScenesDir) + "/Fuzzed.json", sceneText);
    {
        Host::Testing::VirtualLoop loop;
        Host::SceneHost host(loop, Host::SceneHostOptions{kScenesDir});
        host.LoadSceneNow("Base");
        const auto before = Describe(host);
        try {
            host.LoadSceneNow("Fuzzed");
        } catch (const Host::InvalidDataError& e) {
            Fuzz::Note(e.what());
            Fuzz::Require(std::string(e.what()).find("Fuzzed.json") != std::string::npos,
                          std::string("a load error names the file: ") + e.what());
            Fuzz::Require(Describe(host) == before,
                          "a failed load left the running scene as it was");
            return;
        }
        Fuzz::Require(host.ActiveSceneName() == "Fuzzed", "the loaded scene is the active one");
        Fuzz::Note("loaded, " + std::to_string(host.Objects().size()) + " objects");
        host.RunEditorValidate();
        loop.Steps(2);
        InvokeEventLists(host);
        for (const auto& object : host.Objects()) {
            if (!object->Parent()) host.Instantiate(object, nullptr);
        }
        loop.Steps(1);
        InvokeEventLists(host);
        host.LoadSceneNow("Base");
        loop.Steps(1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AppMain::RegisterComponentTypes();
    RegisterEveryField();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run(Fuzz::Text(data, size));
    Fuzz::StartOver();
    return 0;
}
