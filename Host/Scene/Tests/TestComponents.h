/*
 * Gives the scene tests components whose behaviour can be read from outside: one logs its host
 * events to a shared journal, one counts calls, and one holds fields of many kinds for the loader
 * to fill. RegisterTestComponents binds them to the type, field and method names used in scene
 * files, so it must run before such a file is loaded. The journal lives as long as the process, so
 * a test clears it before comparing sequences.
 */
#pragma once
// Component types for the scene host's tests, registered under "Tests.*".

#include <string>
#include <vector>

#include "Host/Scene/ComponentRegistry.h"
#include "Host/Scene/EventList.h"
#include "Host/Scene/SceneHost.h"

namespace HostTests {

// Every host event of every Recorder, as "tag:Event", in call order.
inline std::vector<std::string>& Journal() {
    // The function is inline, so all source files that include this header share this one vector.
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Host::Component {
public:
    // Filled from the scene file before OnCreate, so even the first entry carries it; "?" marks a
    // Recorder whose tag was not set.
    std::string tag = "?";
    std::function<void(Recorder&, const std::string&)> hook;  // runs inside the event

    void OnCreate() override { Note("OnCreate"); }
    void OnActivate() override { Note("OnActivate"); }
    void OnSceneStart() override { Note("OnSceneStart"); }
    void OnFrame() override { Note("OnFrame"); }
    void OnDeactivate() override { Note("OnDeactivate"); }
    void OnDestroyed() override { Note("OnDestroyed"); }
    void OnAppQuit() override { Note("OnAppQuit"); }
    void OnAppFocus(bool focus) override { Note(focus ? "OnAppFocus(true)" : "OnAppFocus(false)"); }
    void OnLayoutResized() override { Note("OnLayoutResized"); }
    void OnEditorValidate() override { Note("OnEditorValidate"); }

private:
    // The entry is written before the hook runs, so events that the hook causes are listed after
    // the one that triggered it.
    void Note(const std::string& event) {
        Journal().push_back(tag + ":" + event);
        if (hook) hook(*this, event);
    }
};

class Counter : public Host::Component {
public:
    int total = 0;
    int bumps = 0;
    void Add(int amount) { total += amount; }
    void Bump() { ++bumps; }
};

// The scalar defaults differ from the values in the test scene (count 0 against 7, speed 1 against
// 0.5), so a field the loader skipped is noticed.
class Fields : public Host::Component {
public:
    int count = 0;
    float speed = 1;
    bool flag = false;
    std::string label;
    Host::Vector2 offset;
    Host::Vector3 place;
    Host::Vector2Int cell;
    Host::Vector3Int box;
    Host::Color tint;
    std::vector<int> numbers;
    Host::Ref<Host::SceneObject> target;
    Host::Ref<Counter> counter;
    Host::Ref<Host::Component> anyCounter;
    Host::Ref<Counter> nothing;
    Host::EventList<int> onValue;
};

// Fixtures call this from their constructors, so it runs again for each test in the same process.
inline void RegisterTestComponents() {
    auto& registry = Host::ComponentRegistry::Instance();
    registry.Register<Recorder>("Tests.Recorder").Field("tag", &Recorder::tag);
    registry.Register<Counter>("Tests.Counter")
        .Method("Add", &Counter::Add)
        .Method("Bump", &Counter::Bump);
    // Error messages list the fields in this order, and a test expects the list to begin with
    // "count".
    registry.Register<Fields>("Tests.Fields")
        .Field("count", &Fields::count)
        .Field("speed", &Fields::speed)
        .Field("flag", &Fields::flag)
        .Field("label", &Fields::label)
        .Field("offset", &Fields::offset)
        .Field("place", &Fields::place)
        .Field("cell", &Fields::cell)
        .Field("box", &Fields::box)
        .Field("tint", &Fields::tint)
        .Field("numbers", &Fields::numbers)
        .Field("target", &Fields::target)
        .Field("counter", &Fields::counter)
        .Field("anyCounter", &Fields::anyCounter)
        .Field("nothing", &Fields::nothing)
        .Field("onValue", &Fields::onValue);
}

}  // namespace HostTests
