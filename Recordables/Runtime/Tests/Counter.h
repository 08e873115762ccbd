#pragma once
// A small recordable for the tests: an int value, optional child counters as nests, and a change
// transition carrying the new value. Every publication goes into a shared call log.

#include <memory>
#include <string>
#include <vector>

#include "Recordables/Runtime/RecordableObject.h"

namespace Brenn::Recordables::Testing {

class Counter final : public RecordableObject<Counter> {
public:
    struct Changed final : Transition {
        explicit Changed(int v) : value(v) {}
        int value;
    };

    explicit Counter(std::string name = "") : name(std::move(name)) {}

    void Change(int v) {
        value = v;
        AddTransition(std::make_shared<Changed>(v));
    }

    std::string name;
    int value = 0;
    std::vector<std::shared_ptr<Counter>> nests;  // may hold duplicates and nulls on purpose

protected:
    std::shared_ptr<Counter> NewGeneric() const override { return std::make_shared<Counter>(name); }
    void Copy(const Counter& source, Counter& target) const override {
        target.value = source.value;
        target.nests = source.nests;
    }
    Nests GetNests() const override { return {nests.begin(), nests.end()}; }
};

// One observer call: who was called and what it received.
struct Call {
    std::string who;
    std::shared_ptr<const Counter> previous;
    std::shared_ptr<const Counter> current;
    TransitionsPtr transitions;

    // The values of the Changed transitions, or "null" for a null list; markers by name.
    std::string Describe() const;
};

inline std::string Call::Describe() const {
    if (!transitions) return "null";
    std::string text;
    for (const auto& t : *transitions) {
        if (!text.empty()) text += ",";
        if (auto changed = std::dynamic_pointer_cast<Counter::Changed>(t))
            text += std::to_string(changed->value);
        else
            text += "marker";
    }
    return text;
}

// Subscribes to `counter`, appending every call after the first one to `calls`.
inline Host::Rx::DisposablePtr Observe(Counter& counter, std::vector<Call>& calls,
                                       std::string who) {
    bool first = true;
    return counter.Collect([&calls, who, first](const std::shared_ptr<const Counter>& previous,
                                                const std::shared_ptr<const Counter>& current,
                                                const TransitionsPtr& transitions) mutable {
        if (first) {
            first = false;
            return;
        }
        calls.push_back({who, previous, current, transitions});
    });
}

}  // namespace Brenn::Recordables::Testing
