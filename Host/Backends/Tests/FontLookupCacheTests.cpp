// The default font's lookup kept between runs: taken while what it depends on is as it was,
// dropped at any change or damage, and kept by the real lookup for the next run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "Host/Backends/SdlCommon/FontLookupCache.h"
#include "Host/Backends/SdlCommon/SdlTextRasterizer.h"
#include "Host/Testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Host::Backends::CachedFontChoice;
using Host::Backends::FontChoice;
using Host::Backends::FontLookupInputs;
using Host::Backends::StoreFontChoice;

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

constexpr const char* kVariable = "BLOCKFALL_FONT_LOOKUP_TEST";

// A font file, a configuration file, a font folder and a configuration that is not there, all
// with times far in the past, so that any change now gives them other times (file times are only
// as fine as the kernel's clock tick).
class FontLookupCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(fonts_);
        WriteText(font_, "font bytes");
        WriteText(config_, "<fontconfig/>");
        for (const std::string& path : {font_, config_, fonts_})
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24000));
        ::setenv(kVariable, "one", 1);
        inputs_.paths = {config_, fonts_, missing_};
        inputs_.environment = {kVariable};
    }
    void TearDown() override { ::unsetenv(kVariable); }

    Host::Testing::TempFolder folder_{"blockfall-font-lookup"};
    std::string font_ = folder_ / "face.ttc";
    std::string config_ = folder_ / "fonts.conf";
    std::string fonts_ = folder_ / "fonts";
    std::string missing_ = folder_ / "user.conf";
    std::string cache_ = folder_ / "cache/blockfall/font-lookup";
    FontChoice choice_{font_, 2};
    FontLookupInputs inputs_;
};

TEST_F(FontLookupCacheTest, AKeptAnswerIsTakenWhileNothingItDependsOnChanged) {
    EXPECT_EQ(CachedFontChoice(cache_), std::nullopt);
    StoreFontChoice(cache_, choice_, inputs_);
    EXPECT_EQ(CachedFontChoice(cache_), choice_);
    EXPECT_EQ(CachedFontChoice(cache_), choice_) << "reading it keeps it";
    // Only the file itself is left in its folder (the temporary was renamed over it).
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(cache_).parent_path()),
                            fs::directory_iterator()),
              1);
}

TEST_F(FontLookupCacheTest, AnyChangeToWhatItDependsOnDropsTheAnswer) {
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"a configuration file edited",
         [&] { WriteText(config_, "<fontconfig><dir>/x</dir></fontconfig>"); }},
        {"a configuration that was not there appears",
         [&] { WriteText(missing_, "<fontconfig/>"); }},
        {"a font added to a font folder", [&] { WriteText(fonts_ + "/new.ttf", "new"); }},
        {"the chosen font removed", [&] { fs::remove(font_); }},
        {"the chosen font replaced",
         [&] {
             WriteText(folder_ / "other.ttc", "other font");
             fs::rename(folder_ / "other.ttc", font_);
         }},
        {"an environment variable changed", [&] { ::setenv(kVariable, "two", 1); }},
        {"an environment variable unset", [&] { ::unsetenv(kVariable); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        TearDown();
        fs::remove_all(folder_.Path());
        fs::create_directory(folder_.Path());
        SetUp();
        StoreFontChoice(cache_, choice_, inputs_);
        ASSERT_EQ(CachedFontChoice(cache_), choice_);
        c.make();
        EXPECT_EQ(CachedFontChoice(cache_), std::nullopt);
        if (fs::exists(font_)) {
            // Kept again, the new state holds.
            StoreFontChoice(cache_, choice_, inputs_);
            EXPECT_EQ(CachedFontChoice(cache_), choice_);
        }
    }
}

TEST_F(FontLookupCacheTest, ADamagedOrForeignFileIsNoAnswer) {
    StoreFontChoice(cache_, choice_, inputs_);
    std::string good;
    {
        std::ifstream in(cache_, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string header = good.substr(0, good.find('\n') + 1);
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short (no end)", good.substr(0, good.rfind("end\n"))},
        {"cut in its last line", good.substr(0, good.size() - 1)},
        {"another version", "blockfall font lookup 2" + good.substr(good.find('\n'))},
        {"something else", "<fontconfig/>\n"},
        {"no font line", header + "end\n"},
        {"a font index that is no number", header + "font x " + font_ + "\nend\n"},
        {"an unknown line", header + "font 0 " + font_ + "\nsize 12 x\nend\n"},
        {"more after its end", good + "path - /x\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(cache_, c.text);
        EXPECT_EQ(CachedFontChoice(cache_), std::nullopt);
    }
    fs::remove(cache_);
    fs::create_directory(cache_);
    EXPECT_EQ(CachedFontChoice(cache_), std::nullopt) << "a folder in its place";
    EXPECT_EQ(CachedFontChoice(""), std::nullopt);
    StoreFontChoice(cache_, choice_, inputs_);  // cannot replace the folder: nothing happens
    EXPECT_TRUE(fs::is_directory(cache_));
}

TEST(FontLookupCacheFile, FollowsTheCacheFolderOfTheUser) {
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    };
    // The process's own lookup reads the environment on its thread: it is over before this
    // test changes the environment.
    (void)Host::Backends::SdlTextRasterizer::DefaultFontFile();
    const auto cache = saved("XDG_CACHE_HOME");
    const auto home = saved("HOME");
    ::setenv("XDG_CACHE_HOME", "/c", 1);
    ::setenv("HOME", "/h", 1);
    EXPECT_EQ(Host::Backends::DefaultFontCacheFile(), "/c/blockfall/font-lookup");
    ::setenv("XDG_CACHE_HOME", "relative", 1);  // a relative one counts as none
    EXPECT_EQ(Host::Backends::DefaultFontCacheFile(), "/h/.cache/blockfall/font-lookup");
    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(Host::Backends::DefaultFontCacheFile(), "");
    restore("XDG_CACHE_HOME", cache);
    restore("HOME", home);
}

TEST(FontLookupCacheFile, TheLookupKeepsItsAnswerForTheNextRun) {
    const std::string file = Host::Backends::SdlTextRasterizer::DefaultFontFile();
    const std::string cache = Host::Backends::DefaultFontCacheFile();
    if (cache.empty() || access(fs::path(cache).parent_path().c_str(), W_OK) != 0)
        GTEST_SKIP() << "no writable cache folder for this user";
    const auto kept = CachedFontChoice(cache);
    ASSERT_TRUE(kept.has_value()) << cache;
    EXPECT_EQ(kept->file, file);
}

}  // namespace
