#pragma once
// Stored settings: integers by key, kept in settings.json in the game's writable folder.
//
// Changes live in memory until Save() writes them, through WriteFileAtomically: a crash at any
// point leaves either the old file or the new one, and two games saving one folder never share a
// temporary file. A settings.json that does not parse, or holds anything but whole numbers in the
// range of an int, is reported as a warning, moved aside as settings.json.corrupt-<UTC time>, and
// the game goes on with defaults. A settings.json that exists but cannot be read is reported with
// its path; the game goes on with defaults and never saves over it (that would lose what it
// holds). Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "Host/Files/AtomicWrite.h"

namespace Host {

class SettingsStore {
public:
    // Reads `folder`/settings.json (missing: no settings). An empty folder keeps the settings in
    // memory only: Save() then writes nothing.
    explicit SettingsStore(std::string folder);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);

    // Writes every setting (see the file comment); creates the folder when needed. Writes
    // nothing when the file holds these very settings already (as read at start or last saved
    // here), so that an unchanged run neither touches the disk nor overwrites what another game
    // saved meanwhile. IOError naming the file when the system refuses, or when the file could
    // not be read at start; the previous file is then untouched.
    void Save();

    const std::string& Folder() const noexcept { return folder_; }
    std::string FilePath() const;

    // For tests: called before each step of Save; an exception thrown here leaves the files as a
    // crash at that point would.
    void SetSaveStepHook(std::function<void(AtomicWriteStep)> hook) { hook_ = std::move(hook); }

private:
    void Load();
    void SetAside(const std::string& reason);

    std::string folder_;
    std::map<std::string, int> values_;
    // What the file holds as far as this store knows (read at start, or saved); none while no
    // file of this store's is known.
    std::optional<std::map<std::string, int>> stored_;
    // Why the file could not be read at start; a save would replace it, so there is none.
    std::optional<std::string> unreadable_;
    std::function<void(AtomicWriteStep)> hook_;
};

// The game's settings: the store opened by Open, or an in-memory one until then.
class Settings {
public:
    // Opens the store of `folder` for the rest of the run.
    static void Open(const std::string& folder);
    static SettingsStore& Store();

    static int GetInt(const std::string& key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    static void Save() { Store().Save(); }

    // The writable folder: `explicitFolder` when given (--data-dir), else $BLOCKFALL_DATA_DIR,
    // else the installed file system's writable folder for the game ($XDG_DATA_HOME/blockfall or
    // ~/.local/share/blockfall on Linux). IOError when none can be found.
    static std::string DataFolder(const std::string& explicitFolder = {});
};

}  // namespace Host
