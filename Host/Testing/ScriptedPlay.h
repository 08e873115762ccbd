#pragma once
// Host::Testing::ScriptedPlay: a list of timed device events fed to a headless loop frame by
// frame, for tests and benchmarks that play a game without a player.
//
// A script is text, one event a line: "<seconds> <device> <control> [numbers...]", for example
//   0.50 key leftArrow
//   1.25 finger down 540 1200
//   2.00 game move -1
// Blank lines and lines starting with '#' are skipped. Times are seconds of game time from the
// start of the play and must not decrease. What a device and a control mean is the dispatcher's
// business: Play hands every event to it in the update before the first frame whose start time
// has reached the event's time (so an event at 0 goes before the first frame), in script order.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Host/Testing/VirtualLoop.h"

namespace Host::Backends {
class HeadlessBackend;
}

namespace Host::Testing {

struct ScriptEvent {
    double time = 0;  // seconds from the start of the play
    std::string device;
    std::string control;
    std::vector<float> values;
};

class ScriptedPlay {
public:
    using Dispatcher = std::function<void(const ScriptEvent&)>;

    ScriptedPlay() = default;
    explicit ScriptedPlay(std::vector<ScriptEvent> events);

    // InvalidDataError naming the line for a line that does not parse or a time that goes back.
    static ScriptedPlay Parse(std::string_view text);
    // Parse of the file at `path`; IOError when it cannot be read.
    static ScriptedPlay Load(const std::string& path);

    const std::vector<ScriptEvent>& Events() const noexcept { return events_; }
    // The last event's time, or 0 for an empty script.
    double Duration() const noexcept { return events_.empty() ? 0 : events_.back().time; }

    // Runs frames of `frameSeconds` until `seconds` of play have passed (at least every event's
    // time), dispatching the events as described above; `afterFrame`, when given, runs after every
    // frame. Returns the number of frames run.
    int Play(VirtualLoop& loop, double seconds, double frameSeconds, const Dispatcher& dispatch,
             const std::function<void()>& afterFrame = {}) const;

private:
    std::vector<ScriptEvent> events_;
};

// Injects a script's device events into a headless backend as SDL events, which the input system
// then handles in the input phase of the next frame, as it handles a player's:
//
//   key <control> [1|0]           a keyboard key by its control name ("leftArrow", "space", "j"):
//                                 1 goes down, 0 goes up; without a number, down and then up (a
//                                 press: the key acts once in the frame)
//   button <name> [1|0]           a game controller's button ("south", "west", "dpadUp"), the same
//                                 way; the controller (instance id kController) is plugged in
//                                 before the first button event
//   finger <down|move|up> <x> <y> [id]   a touch at screen pixel (x, y) from the top left, by
//                                 finger id (1 when not given)
class DeviceInjector {
public:
    static constexpr int kController = 1;

    explicit DeviceInjector(Backends::HeadlessBackend& backend) : backend_(backend) {}

    // Whether `event` is a device event of the kinds above (false for any other device); an
    // InvalidDataError for an unknown control or missing numbers.
    bool Inject(const ScriptEvent& event);

private:
    Backends::HeadlessBackend& backend_;
    bool controllerAdded_ = false;
};

}  // namespace Host::Testing
