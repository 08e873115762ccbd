/*
 * Parses a text script into timed events, plays them against a virtual loop, and turns device
 * events into backend injections. Parse and Load both end in the constructor, which insists on
 * times in order; Play relies on that order to walk the list with a single index. Play knows
 * nothing of devices: it hands events to the dispatcher, which can pass them to
 * DeviceInjector::Inject. Parse does not check device or control names, so a misspelt one shows up
 * only when the event is injected.
 */
#include "Host/Testing/ScriptedPlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <sstream>

#include "Host/Backends/Headless/HeadlessBackend.h"
#include "Host/Core/Errors.h"
#include "Host/Input/InputControls.h"

namespace Host::Testing {

ScriptedPlay::ScriptedPlay(std::vector<ScriptEvent> events) : events_(std::move(events)) {
    // Equal times are allowed and keep their order. The message counts events from 1, hence i + 1.
    for (std::size_t i = 1; i < events_.size(); ++i) {
        if (events_[i].time < events_[i - 1].time) {
            throw InvalidDataError(fmt::format("script event {0}: its time goes back", i + 1));
        }
    }
}

ScriptedPlay ScriptedPlay::Parse(std::string_view text) {
    std::vector<ScriptEvent> events;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Counting \r as blank lets an empty line of a file with CRLF endings be skipped as well.
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        ScriptEvent event;
        if (!(words >> event.time >> event.device >> event.control) || event.time < 0) {
            throw InvalidDataError(fmt::format(
                "script line {0}: expected \"<seconds> <device> <control> [numbers...]\"", number));
        }
        std::string word;
        while (words >> word) {
            // stof stops at the first character it can't use, so the whole word must have been
            // consumed: "12px" gives used = 2 against a size of 4 and is refused. After an
            // exception used is 0, which never equals the size of a word just read.
            std::size_t used = 0;
            float value = 0;
            try {
                value = std::stof(word, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != word.size()) {
                throw InvalidDataError(
                    fmt::format("script line {0}: \"{1}\" is not a number", number, word));
            }
            event.values.push_back(value);
        }
        // The constructor checks this too, but it knows only the event's position; here the
        // message can name the script line, counting comments and blanks.
        if (!events.empty() && event.time < events.back().time) {
            throw InvalidDataError(fmt::format("script line {0}: its time goes back", number));
        }
        events.push_back(std::move(event));
    }
    return ScriptedPlay(std::move(events));
}

ScriptedPlay ScriptedPlay::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw IOError(fmt::format("cannot read the script {0}", path));
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str());
}

int ScriptedPlay::Play(VirtualLoop& loop, double seconds, double frameSeconds,
                       const Dispatcher& dispatch, const std::function<void()>& afterFrame) const {
    // With a zero or negative step, elapsed would never reach the end and the loop would not
    // finish.
    if (frameSeconds <= 0) throw ArgumentOutOfRangeError("frameSeconds");
    std::size_t next = 0;
    int frames = 0;
    double elapsed = 0;
    const double end = std::max(seconds, Duration());
    // The second condition gives an event that falls exactly on the end a frame of its own. With
    // seconds = 1, frames of 0.5 and an event at 1.0, elapsed is 1.0 after two frames; the event
    // is then dispatched, a third frame runs and 3 is returned.
    while (elapsed < end || next < events_.size()) {
        // The small margin keeps rounding in elapsed from pushing an event that falls on a frame's
        // start into the next frame.
        while (next < events_.size() && events_[next].time <= elapsed + 1e-9) {
            dispatch(events_[next++]);
        }
        loop.Step(frameSeconds);
        ++frames;
        // Multiplying the count, rather than adding up steps, keeps rounding errors from growing
        // over a long play.
        elapsed = frames * frameSeconds;
        if (afterFrame) afterFrame();
    }
    return frames;
}

namespace {

using Backends::ControllerButton;

// Down (1), up (0), or a press (no number): down then up.
std::vector<bool> Transitions(const ScriptEvent& event) {
    if (event.values.empty()) return {true, false};
    // Any number other than 0 means down, and further numbers are ignored.
    return {event.values[0] != 0};
}

Input::Key KeyNamed(const ScriptEvent& event) {
    // Tries the enum's values from 0 up to Count, so a key is found only by the exact spelling
    // KeyName gives, case included.
    for (int i = 0; i < static_cast<int>(Input::Key::Count); ++i) {
        const auto key = static_cast<Input::Key>(i);
        if (Input::KeyName(key) == event.control) return key;
    }
    throw InvalidDataError(fmt::format("script: no key named \"{0}\"", event.control));
}

ControllerButton ButtonNamed(const ScriptEvent& event) {
    struct Name {
        std::string_view name;
        ControllerButton button;
    };
    // The script's spellings, matched exactly and with case: "dpadUp" is found, "DpadUp" is not.
    static constexpr Name kNames[] = {
        {"south", ControllerButton::South},
        {"east", ControllerButton::East},
        {"west", ControllerButton::West},
        {"north", ControllerButton::North},
        {"back", ControllerButton::Back},
        {"guide", ControllerButton::Guide},
        {"start", ControllerButton::Start},
        {"leftStick", ControllerButton::LeftStick},
        {"rightStick", ControllerButton::RightStick},
        {"leftShoulder", ControllerButton::LeftShoulder},
        {"rightShoulder", ControllerButton::RightShoulder},
        {"dpadUp", ControllerButton::DpadUp},
        {"dpadDown", ControllerButton::DpadDown},
        {"dpadLeft", ControllerButton::DpadLeft},
        {"dpadRight", ControllerButton::DpadRight},
    };
    for (const auto& n : kNames) {
        if (n.name == event.control) return n.button;
    }
    throw InvalidDataError(
        fmt::format("script: no controller button named \"{0}\"", event.control));
}

}  // namespace

// Returning false for another device lets the caller handle events of its own, such as the "game"
// lines of a script, while a known device with a bad control throws.
bool DeviceInjector::Inject(const ScriptEvent& event) {
    if (event.device == "key") {
        const auto key = KeyNamed(event);
        for (bool down : Transitions(event)) backend_.InjectKey(key, down);
        return true;
    }
    if (event.device == "button") {
        const auto button = ButtonNamed(event);
        // The name has been looked up by now, so a misspelt button throws before any controller is
        // plugged in. The flag makes the plugging happen once per injector.
        if (!controllerAdded_) {
            backend_.InjectControllerAdded(kController);
            controllerAdded_ = true;
        }
        for (bool down : Transitions(event)) {
            backend_.InjectControllerButton(kController, button, down);
        }
        return true;
    }
    if (event.device == "finger") {
        using Kind = Ui::PointerInput::Kind;
        Kind kind = Kind::Move;
        if (event.control == "down") {
            kind = Kind::Down;
        } else if (event.control == "up") {
            kind = Kind::Up;
        } else if (event.control != "move") {
            throw InvalidDataError(fmt::format(
                "script: a finger goes down, moves or goes up, not \"{0}\"", event.control));
        }
        if (event.values.size() < 2) {
            throw InvalidDataError("script: a finger event needs the pixel x and y");
        }
        // The id is the optional third number: "finger down 540 1200 2" is finger 2. Touches with
        // different ids can be down at the same time, and move and up must repeat the id used for
        // down.
        const auto id = event.values.size() > 2 ? static_cast<std::int64_t>(event.values[2]) : 1;
        backend_.InjectTouch(kind, id, {event.values[0], event.values[1]});
        return true;
    }
    return false;
}

}  // namespace Host::Testing
