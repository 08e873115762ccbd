// The stored settings file on arbitrary bytes, through the real files of a scratch folder.
//
// Whatever the bytes, opening the store does not throw, and either
//   - the file is kept as it was, nothing is reported, and every setting it holds survives a
//     save and a reopening; or
//   - the file is reported as damaged with one warning and moved aside unchanged as
//     settings.json.corrupt-<time> (nothing is lost), the store starts empty, and a save then
//     writes a file that reopens cleanly.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "Host/Files/Settings.h"
#include "fuzz/Support/FuzzSupport.h"

namespace {

using Host::LogType;

Fuzz::ScratchFolder& Folder() {
    static Fuzz::ScratchFolder folder("blockfall-fuzz-settings");
    return folder;
}

void Run(const std::string& text) {
    const auto& folder = Folder();
    folder.Empty();
    folder.Write("settings.json", text);

    Fuzz::QuietLog log;
    Host::SettingsStore store(folder.Path());
    const auto names = folder.Names();
    Fuzz::Note(log.entries.empty() ? "kept" : log.entries[0].text);

    if (const auto kept = folder.Read("settings.json")) {
        Fuzz::Require(names.size() == 1, "a readable settings file is the only file");
        Fuzz::Require(*kept == text, "a readable settings file is left as it was");
        Fuzz::Require(log.entries.empty(), "a readable settings file is not reported");
        const auto doc = nlohmann::json::parse(text);
        store.Save();
        Host::SettingsStore reopened(folder.Path());
        Fuzz::Require(log.entries.empty(), "a saved settings file reopens without a report");
        for (const auto& [key, value] : doc.items()) {
            Fuzz::Require(store.HasKey(key) && reopened.HasKey(key),
                          "every setting is read: " + key);
            Fuzz::Require(
                store.GetInt(key) == value.get<int>() && reopened.GetInt(key) == store.GetInt(key),
                "every setting survives a save and a reopening: " + key);
        }
        return;
    }

    Fuzz::Require(names.size() == 1 && names[0].rfind("settings.json.corrupt-", 0) == 0,
                  "a damaged settings file is moved aside, and nothing else is written");
    Fuzz::Require(folder.Read(names[0]) == text, "a damaged settings file is kept unchanged");
    Fuzz::Require(log.entries.size() == 1 && log.Count(LogType::Warning) == 1,
                  "a damaged settings file is reported once, as a warning");
    Fuzz::Require(log.entries[0].text.find("is damaged") != std::string::npos &&
                      log.entries[0].text.find(names[0]) != std::string::npos,
                  "the report names where the damaged file is kept: " + log.entries[0].text);
    store.SetInt("fuzz", 1);
    store.Save();
    Host::SettingsStore reopened(folder.Path());
    Fuzz::Require(log.entries.size() == 1 && reopened.GetInt("fuzz") == 1,
                  "after a damaged file, a save writes a file that reopens cleanly");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run(Fuzz::Text(data, size));
    Fuzz::StartOver();
    return 0;
}
