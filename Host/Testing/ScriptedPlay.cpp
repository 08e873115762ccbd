#include "Host/Testing/ScriptedPlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <sstream>

#include "Host/Core/Errors.h"

namespace Host::Testing {

ScriptedPlay::ScriptedPlay(std::vector<ScriptEvent> events) : events_(std::move(events)) {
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
    if (frameSeconds <= 0) throw ArgumentOutOfRangeError("frameSeconds");
    std::size_t next = 0;
    int frames = 0;
    double elapsed = 0;
    const double end = std::max(seconds, Duration());
    while (elapsed < end || next < events_.size()) {
        while (next < events_.size() && events_[next].time <= elapsed + 1e-9) {
            dispatch(events_[next++]);
        }
        loop.Step(frameSeconds);
        ++frames;
        elapsed = frames * frameSeconds;
        if (afterFrame) afterFrame();
    }
    return frames;
}

}  // namespace Host::Testing
