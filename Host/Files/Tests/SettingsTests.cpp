// Stored settings: values, saves that survive a crash at any step, damaged files set aside.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Host/Core/Errors.h"
#include "Host/Files/Settings.h"
#include "Host/Testing/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using Host::SettingsSaveStep;
using Host::SettingsStore;
using ::testing::HasSubstr;

struct Crash {};

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        std::string pattern = (fs::temp_directory_path() / "blockfall-settings-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~SettingsTest() override { fs::remove_all(folder_); }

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
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(folder_)) files.push_back(e.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string folder_;
};

TEST_F(SettingsTest, ValuesRoundTripThroughAnExplicitSave) {
    {
        SettingsStore store(folder_);
        EXPECT_EQ(store.GetInt("HighScore", 0), 0);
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

TEST_F(SettingsTest, ACrashAtAnyStepOfASaveLeavesTheOldOrTheNewFileWhole) {
    const struct {
        SettingsSaveStep crashBefore;
        int expected;
    } cases[] = {
        {SettingsSaveStep::WriteTemporary, 1},
        {SettingsSaveStep::FlushTemporary, 1},
        {SettingsSaveStep::Rename, 1},
        {SettingsSaveStep::FlushFolder, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.crashBefore));
        {
            SettingsStore first(folder_);
            first.SetInt("HighScore", 1);
            first.Save();
        }
        {
            SettingsStore store(folder_);
            store.SetInt("HighScore", 2);
            store.SetSaveStepHook([&](SettingsSaveStep step) {
                if (step == c.crashBefore) throw Crash{};
            });
            EXPECT_THROW(store.Save(), Crash);
        }
        Host::Testing::LogCapture log;
        SettingsStore afterCrash(folder_);
        EXPECT_EQ(afterCrash.GetInt("HighScore"), c.expected);
        EXPECT_EQ(log.Count(Host::LogType::Warning), 0u)
            << "the file is whole, never reported damaged";
        EXPECT_EQ(Files(), (std::vector<fs::path>{"settings.json"}))
            << "a leftover temporary file is cleared";
    }
}

TEST_F(SettingsTest, AHalfWrittenTemporaryFileFromACrashIsIgnored) {
    WriteFile("{\"HighScore\": 40}");
    std::ofstream(Path() + ".tmp") << "{\"HighSc";
    SettingsStore store(folder_);
    EXPECT_EQ(store.GetInt("HighScore"), 40);
}

TEST_F(SettingsTest, ADamagedFileIsSetAsideReportedAndReplacedByDefaults) {
    const char* damaged[] = {"{\"HighScore\": 12",
                             "",
                             "[1, 2]",
                             "{\"HighScore\": \"ten\"}",
                             "{\"HighScore\": 1.5}",
                             "{\"HighScore\": 99999999999}"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        WriteFile(text);
        Host::Testing::LogCapture log;

        SettingsStore store(folder_);

        EXPECT_EQ(store.GetInt("HighScore", -1), -1);
        ASSERT_EQ(log.Count(Host::LogType::Warning), 1u);
        EXPECT_THAT(log.Entries()[0].text, HasSubstr(Path()));
        EXPECT_THAT(log.Entries()[0].text, HasSubstr("damaged"));
        const auto files = Files();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_THAT(files[0].string(), ::testing::StartsWith("settings.json.corrupt-"));
        EXPECT_EQ(ReadFile(folder_ / files[0]), text) << "the damaged file is kept as it was";

        store.SetInt("HighScore", 3);
        store.Save();
        EXPECT_EQ(SettingsStore(folder_).GetInt("HighScore"), 3);
        EXPECT_EQ(Files().size(), 2u) << "the saved-aside file stays";
    }
}

TEST_F(SettingsTest, ASaveTheSystemRefusesThrowsAndKeepsTheOldFile) {
    WriteFile("{\"HighScore\": 5}");
    SettingsStore store(folder_);
    fs::create_directory(Path() + ".tmp");  // the temporary file cannot be created
    store.SetInt("HighScore", 6);
    try {
        store.Save();
        FAIL() << "expected IOError";
    } catch (const Host::IOError& e) {
        EXPECT_THAT(e.what(), HasSubstr("settings.json.tmp"));
    }
    EXPECT_EQ(SettingsStore(folder_).GetInt("HighScore"), 5);
}

TEST_F(SettingsTest, TheDataFolderComesFromTheOptionThenTheEnvironmentThenTheXdgFolder) {
    const char* oldData = std::getenv("BLOCKFALL_DATA_DIR");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedData = oldData ? oldData : "";
    const std::string savedXdg = oldXdg ? oldXdg : "";

    ::setenv("BLOCKFALL_DATA_DIR", "/from/env", 1);
    EXPECT_EQ(Host::Settings::DataFolder("/from/option"), "/from/option");
    EXPECT_EQ(Host::Settings::DataFolder(), "/from/env");
    ::unsetenv("BLOCKFALL_DATA_DIR");
    ::setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    EXPECT_EQ(Host::Settings::DataFolder(), folder_ + "/blockfall");

    oldData ? ::setenv("BLOCKFALL_DATA_DIR", savedData.c_str(), 1)
            : ::unsetenv("BLOCKFALL_DATA_DIR");
    oldXdg ? ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
}

TEST_F(SettingsTest, TheGameSettingsUseTheOpenedStore) {
    Host::Settings::Open(folder_);
    Host::Settings::SetInt("HighScore", 77);
    Host::Settings::Save();
    EXPECT_EQ(SettingsStore(folder_).GetInt("HighScore"), 77);
    Host::Settings::Open({});
    EXPECT_FALSE(Host::Settings::HasKey("HighScore"));
}

}  // namespace
