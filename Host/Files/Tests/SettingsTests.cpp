// Stored settings: values, saves that survive a crash at any step, damaged and unreadable files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "Host/Core/Errors.h"
#include "Host/Files/FileSystem.h"
#include "Host/Files/Settings.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Host::AtomicWriteStep;
using Host::SettingsStore;
using ::testing::HasSubstr;

// Thrown from a save hook to cut the save short. It derives from nothing, so handlers for standard
// exceptions or IOError don't take it, and a test that expects it can't be satisfied by an
// ordinary write failure.
struct Crash {};

// GoogleTest builds a new fixture for each test, so each starts with an empty folder of its own.
// The file helpers use the standard streams directly and therefore see what is on disk, whatever a
// store holds in memory or a replaced file system reports.
class SettingsTest : public ::testing::Test {
protected:
    std::string Path() const { return folder_ + "/settings.json"; }
    void WriteFile(const std::string& text) const {
        std::ofstream(Path(), std::ios::binary) << text;
    }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Lists bare names, one level deep, sorted because directory order is unspecified; the tests
    // compare the result with literal lists.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(folder_)) files.push_back(e.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }

    Host::Testing::TempFolder temp_{"blockfall-settings"};
    // Initialised from `temp_`, so it must stay declared after it.
    const std::string folder_ = temp_.Path();
};

TEST_F(SettingsTest, ValuesRoundTripThroughAnExplicitSave) {
    {
        // The inner block ends this store before the next one opens, so the values checked later
        // can only have come from the file.
        SettingsStore store(folder_);
        EXPECT_EQ(store.GetInt("HighScore", 0), 0);
        // A second default for the same missing key shows that the first read did not store its 0.
        EXPECT_EQ(store.GetInt("HighScore", 7), 7);
        EXPECT_FALSE(store.HasKey("HighScore"));
        store.SetInt("HighScore", 1200);
        store.SetInt("KeyPrivacyAccepted", 1);
        store.SetInt("Gone", -5);
        store.DeleteKey("Gone");
        EXPECT_TRUE(store.HasKey("HighScore"));
        EXPECT_FALSE(store.HasKey("Gone"));
        EXPECT_TRUE(Files().empty()) << "nothing is written before Save";
        store.Save();
    }
    SettingsStore reopened(folder_);
    EXPECT_EQ(reopened.GetInt("HighScore"), 1200);
    EXPECT_EQ(reopened.GetInt("KeyPrivacyAccepted"), 1);
    EXPECT_FALSE(reopened.HasKey("Gone"));
    EXPECT_EQ(Files(), (std::vector<fs::path>{"settings.json"}));
}

TEST_F(SettingsTest, ASaveWritesOnlyWhatTheFileDoesNotHoldYet) {
    WriteFile(R"({"HighScore": 5})");
    SettingsStore store(folder_);
    int steps = 0;
    // The hook is called as a save goes through its write steps, so a count of 0 means that the
    // save did not begin to write.
    store.SetSaveStepHook([&](AtomicWriteStep) { ++steps; });
    // Another game saves meanwhile; this one changed nothing and leaves its save alone.
    WriteFile(R"({"HighScore": 9})");
    store.Save();
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(ReadFile(Path()), R"({"HighScore": 9})");
    store.SetInt("HighScore", 5);  // the value it read: still nothing to write
    store.Save();
    EXPECT_EQ(steps, 0);
    store.SetInt("HighScore", 6);
    store.Save();
    EXPECT_GT(steps, 0);
    // A new store reads the file again, so this checks what was saved and not what `store`
    // remembers.
    EXPECT_EQ(SettingsStore(folder_).GetInt("HighScore"), 6);
    steps = 0;
    store.Save();  // saved already
    EXPECT_EQ(steps, 0);
    // Removing a key is a change too: the file still holds it, so the next save must write.
    store.DeleteKey("HighScore");
    store.Save();
    EXPECT_GT(steps, 0);
    EXPECT_FALSE(SettingsStore(folder_).HasKey("HighScore"));

    // Without a file the first save writes one, even of no settings.
    fs::remove(Path());
    SettingsStore fresh(folder_);
    fresh.Save();
    EXPECT_TRUE(fs::exists(Path()));
}

TEST_F(SettingsTest, ACrashAtAnyStepOfASaveLeavesTheOldOrTheNewFileWhole) {
    // The hook runs ahead of the step it names. A crash before Rename therefore still finds the
    // old 1, while one before FlushFolder comes after the rename and finds the new 2.
    const struct {
        AtomicWriteStep crashBefore;
        int expected;
    } cases[] = {
        {AtomicWriteStep::WriteTemporary, 1},
        {AtomicWriteStep::FlushTemporary, 1},
        {AtomicWriteStep::Rename, 1},
        {AtomicWriteStep::FlushFolder, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.crashBefore));
        {
            // Puts the file back to a known 1, so that the result of each round depends on its own
            // crash alone.
            SettingsStore first(folder_);
            first.SetInt("HighScore", 1);
            first.Save();
        }
        {
            SettingsStore store(folder_);
            store.SetInt("HighScore", 2);
            store.SetSaveStepHook([&](AtomicWriteStep step) {
                if (step == c.crashBefore) throw Crash{};
            });
            // Also proves that the save reaches the step in question: a step that was skipped
            // would throw nothing and fail here.
            EXPECT_THROW(store.Save(), Crash);
        }
        // Must exist before the store is opened, since damage is reported while the file loads.
        Host::Testing::LogCapture log;
        SettingsStore afterCrash(folder_);
        EXPECT_EQ(afterCrash.GetInt("HighScore"), c.expected);
        EXPECT_EQ(log.Count(Host::LogType::Warning), 0u)
            << "the file is whole, never reported damaged";
        EXPECT_EQ(Files(), (std::vector<fs::path>{"settings.json"}))
            << "a leftover temporary file is cleared";
    }
}

TEST_F(SettingsTest, AHalfWrittenTemporaryFileFromACrashIsIgnoredAndClearedWhenOld) {
    WriteFile("{\"HighScore\": 40}");
    const std::string leftover = Path() + ".tmp-4242-crashed1";
    std::ofstream(leftover) << "{\"HighSc";
    // Back-dates the leftover by two hours to make it an old one by the time the store opens. The
    // time comes from the file clock because `last_write_time` takes a point of that clock.
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(2));
    Host::Testing::LogCapture log;
    SettingsStore store(folder_);
    EXPECT_EQ(store.GetInt("HighScore"), 40);
    EXPECT_EQ(log.Count(Host::LogType::Warning), 0u);
    EXPECT_EQ(Files(), (std::vector<fs::path>{"settings.json"}));
}

TEST_F(SettingsTest, IntegersInTheRangeOfAnIntLoad) {
    // The first two values are the ends of a 32-bit int; the numbers one step beyond them are
    // among the damaged files of the next test.
    WriteFile(R"({"Low": -2147483648, "High": 2147483647, "Zero": -0, "Exp": 12})");
    Host::Testing::LogCapture log;
    SettingsStore store(folder_);
    EXPECT_EQ(store.GetInt("Low"), -2147483648);
    EXPECT_EQ(store.GetInt("High"), 2147483647);
    // The default of 5 shows that the 0 was read from the file, where it is written as -0.
    EXPECT_EQ(store.GetInt("Zero", 5), 0);
    EXPECT_EQ(store.GetInt("Exp"), 12);
    EXPECT_EQ(log.Count(Host::LogType::Warning), 0u);
}

TEST_F(SettingsTest, ADamagedFileIsSetAsideReportedAndReplacedByDefaults) {
    // 40000 nested arrays: a parser that called itself for each level would need as many nested
    // calls. The text is tried both as a value and as the whole file.
    const std::string deep = std::string(40000, '[') + std::string(40000, ']');
    // Anything but an object of whole numbers in int range counts as damage, even 3.0, whose value
    // is whole. One bad entry condemns the file: with "Other" at 4294967295, the valid HighScore
    // of 5 is given up too. That number would turn into -1 if it were merely cut to 32 bits.
    const std::string damaged[] = {
        "{\"HighScore\": 12",
        "",
        "[1, 2]",
        "{\"HighScore\": \"ten\"}",
        "{\"HighScore\": 1.5}",
        "{\"HighScore\": 3.0}",
        "{\"HighScore\": true}",
        "{\"HighScore\": null}",
        "{\"HighScore\": 99999999999}",
        "{\"HighScore\": 2147483648}",
        "{\"HighScore\": -2147483649}",
        "{\"HighScore\": 1e309}",  // beyond double range: the parser refuses the number
        "{\"HighScore\": -1e309}",
        "{\"HighScore\": 9223372036854775808}",   // unsigned, not a negative number
        "{\"HighScore\": 18446744073709551615}",  // unsigned, not -1
        "{\"HighScore\": 18446744073709551616}",  // beyond every integer type
        "{\"HighScore\": 5, \"Other\": 4294967295}",
        "{\"HighScore\": " + deep + "}",
        deep,
    };
    for (const std::string& text : damaged) {
        // Shortened because the nested texts run to 80000 characters and more.
        SCOPED_TRACE(text.substr(0, 60));
        // Clears what the previous round set aside, so that the file counts below belong to this
        // round.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        WriteFile(text);
        Host::Testing::LogCapture log;

        SettingsStore store(folder_);

        EXPECT_EQ(store.GetInt("HighScore", -1), -1);
        // ASSERT rather than EXPECT, because the next lines index the first log entry.
        ASSERT_EQ(log.Count(Host::LogType::Warning), 1u);
        EXPECT_THAT(log.Entries()[0].text,
                    ::testing::StartsWith("Settings file " + Path() + " is damaged ("));
        EXPECT_THAT(log.Entries()[0].text, HasSubstr("; kept as " + Path() + ".corrupt-"));
        const auto files = Files();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_THAT(files[0].string(), ::testing::StartsWith("settings.json.corrupt-"));
        EXPECT_EQ(ReadFile(folder_ / files[0]), text) << "the damaged file is kept as it was";

        // Once the damaged file has been moved away, its name is free and saving works again,
        // unlike with a file that could not be read.
        store.SetInt("HighScore", 3);
        store.Save();
        EXPECT_EQ(SettingsStore(folder_).GetInt("HighScore"), 3);
        EXPECT_EQ(Files().size(), 2u) << "the saved-aside file stays";
    }
}

// Reads of one path fail as a file without read permission would (root, who runs the tests
// here, reads every file, so the failure is injected).
class RefusingFileSystem final : public Host::FileSystem {
public:
    explicit RefusingFileSystem(std::string path) : path_(std::move(path)) {
        previous_ = Host::InstallFileSystem(this);
    }
    ~RefusingFileSystem() override { Host::InstallFileSystem(previous_); }
    std::optional<std::string> ReadFile(const std::string& path) const override {
        // The comparison is of the exact text, so the path given here must be spelled as the store
        // spells it; other paths go to the base class.
        if (path == path_) throw Host::IOError("Opening '" + path + "' failed: Permission denied");
        return FileSystem::ReadFile(path);
    }

private:
    std::string path_;
    const Host::FileSystem* previous_ = nullptr;
};

TEST_F(SettingsTest, AFileThatCannotBeReadIsReportedAndNeverSavedOver) {
    const struct {
        const char* name;
        bool folderInPlace;
    } cases[] = {{"no permission", false}, {"a folder in its place", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Filled in one of the two cases only. `emplace` builds the object in place, which keeps
        // the installed address valid.
        std::optional<RefusingFileSystem> refusing;
        if (c.folderInPlace) {
            fs::create_directory(Path());
        } else {
            WriteFile("{\"HighScore\": 900}");
            refusing.emplace(Path());
        }
        Host::Testing::LogCapture log;

        SettingsStore store(folder_);

        EXPECT_EQ(store.GetInt("HighScore", -1), -1);
        ASSERT_EQ(log.Count(Host::LogType::Warning), 1u);
        EXPECT_THAT(log.Entries()[0].text,
                    ::testing::StartsWith("Settings file " + Path() + " cannot be read ("));
        // Gives the save something to write, since a save without changes would write nothing and
        // prove nothing here.
        store.SetInt("HighScore", 10);
        try {
            store.Save();
            ADD_FAILURE() << "a save replaced a file that could not be read";
        } catch (const Host::IOError& e) {
            EXPECT_THAT(e.what(), HasSubstr(Path()));
            EXPECT_THAT(e.what(), HasSubstr("could not be read"));
        }
        // Ends the injected failure before the results are checked.
        refusing.reset();
        if (c.folderInPlace) {
            EXPECT_TRUE(fs::is_directory(Path()));
        } else {
            EXPECT_EQ(ReadFile(Path()), "{\"HighScore\": 900}");
        }
        // The single entry shows that an unreadable file, unlike a damaged one, is not set aside,
        // and that the refused save left no temporary file.
        EXPECT_EQ(Files(), (std::vector<fs::path>{"settings.json"}));
    }
}

TEST_F(SettingsTest, ASaveTheSystemRefusesThrowsNamingTheFolder) {
    WriteFile("{\"HighScore\": 5}");
    // No folder can be created beneath a regular file, not even by root, so this failure needs no
    // injection.
    const std::string blocked = Path() + "/inner";  // settings.json is a file, not a folder
    SettingsStore store(blocked);
    // Opening a store on an impossible folder does not throw; it starts without settings, and the
    // error comes with the save.
    EXPECT_FALSE(store.HasKey("HighScore"));
    store.SetInt("HighScore", 6);
    try {
        store.Save();
        FAIL() << "expected IOError";
    } catch (const Host::IOError& e) {
        EXPECT_THAT(e.what(), HasSubstr(blocked));
    }
    EXPECT_EQ(SettingsStore(folder_).GetInt("HighScore"), 5);
}

TEST_F(SettingsTest, TheDataFolderComesFromTheOptionThenTheEnvironmentThenTheXdgFolder) {
    const char* oldData = std::getenv("BLOCKFALL_DATA_DIR");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The values are copied because a later `setenv` or `unsetenv` may invalidate what `getenv`
    // returned. After that the old pointers serve only as flags for whether the variable was set.
    const std::string savedData = oldData ? oldData : "";
    const std::string savedXdg = oldXdg ? oldXdg : "";

    ::setenv("BLOCKFALL_DATA_DIR", "/from/env", 1);
    // The variable is set at this point, so the option is shown to win over it. Both are used as
    // they stand, whereas the XDG folder below gets "/blockfall" added.
    EXPECT_EQ(Host::Settings::DataFolder("/from/option"), "/from/option");
    EXPECT_EQ(Host::Settings::DataFolder(), "/from/env");
    ::unsetenv("BLOCKFALL_DATA_DIR");
    ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    EXPECT_EQ(Host::Settings::DataFolder(), folder_ + "/blockfall");

    // The environment is shared by the whole test process, so it is put back. A variable that was
    // not set is removed again, as an empty value would not be the same thing.
    oldData ? ::setenv("BLOCKFALL_DATA_DIR", savedData.c_str(), 1)
            : ::unsetenv("BLOCKFALL_DATA_DIR");
    oldXdg ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
}

TEST_F(SettingsTest, TheGameSettingsUseTheOpenedStore) {
    Host::Settings::Open(folder_);
    Host::Settings::SetInt("HighScore", 77);
    Host::Settings::Save();
    // Reads through a separate store, which shows that the free functions wrote to the folder
    // given to `Open`.
    EXPECT_EQ(SettingsStore(folder_).GetInt("HighScore"), 77);
    // These functions share one store across the process. Opening again replaces it, so the 77 is
    // no longer visible to whatever runs next.
    Host::Settings::Open({});
    EXPECT_FALSE(Host::Settings::HasKey("HighScore"));
}

}  // namespace
