// The atomic writer: whole files only, failures that leave the old file, racing saves, leftovers
// of a crash.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "Host/Core/Errors.h"
#include "Host/Files/AtomicWrite.h"
#include "Host/Testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A file that cannot be opened reads as "", just like an empty one; tests that care about the
// difference also look at Names.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Lists the direct entries, folders included. The order of a directory_iterator is unspecified,
// hence the sort before lists are compared.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicWriteTest, CreatesAndReplacesTheFileWithExactlyTheBytes) {
    Host::Testing::TempFolder folder;
    const std::string path = folder / "data.bin";
    // The length is given because a plain literal would end at the NUL: 3 + 1 + 3 + 1 = 8 bytes.
    const std::string first("one\0two\n", 8);
    Host::WriteFileAtomically(path, first);
    EXPECT_EQ(ReadFile(path), first);

    Host::WriteFileAtomically(path, "x");
    EXPECT_EQ(ReadFile(path), "x") << "a shorter content leaves nothing of the longer one";
    Host::WriteFileAtomically(path, "");
    EXPECT_EQ(ReadFile(path), "");
    // Also shows that the empty file exists, which the read above cannot tell.
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"data.bin"}));
}

TEST(AtomicWriteTest, AFailureNamesThePathAndLeavesTheOldFileAndNoTemporary) {
    struct Case {
        const char* name;
        // Prepares the folder and returns the path to write.
        std::string (*prepare)(const std::string& folder);
    };
    const Case cases[] = {
        {"the folder is missing",
         [](const std::string& folder) { return folder + "/gone/a.json"; }},
        {"a folder stands where the file goes",
         [](const std::string& folder) {
             fs::create_directory(folder + "/a.json");
             // Only the top level is compared later, so this file serves to make the folder in the
             // way a non-empty one.
             std::ofstream(folder + "/a.json/inside") << "kept";
             return folder + "/a.json";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Host::Testing::TempFolder folder;
        std::ofstream(folder / "old.json") << "old";
        const std::string path = c.prepare(folder.Path());
        // Taken after prepare, so that what prepare itself made counts as present: "a.json" and
        // "old.json" in the second case, "old.json" alone in the first.
        const auto before = Names(folder.Path());
        try {
            Host::WriteFileAtomically(path, "new");
            // A non-fatal failure, so the checks below and the remaining cases still run.
            ADD_FAILURE() << "expected IOError";
        } catch (const Host::IOError& e) {
            EXPECT_THAT(e.what(), HasSubstr(path));
        }
        EXPECT_EQ(Names(folder.Path()), before) << "no temporary file is left behind";
        EXPECT_EQ(ReadFile(folder / "old.json"), "old");
    }
}

TEST(AtomicWriteTest, AFailureAtAnyStepLeavesTheOldOrTheNewFileWholeAndNoTemporary) {
    // A type of the test's own: only the hook can throw it, so an IOError from the writer cannot
    // satisfy EXPECT_THROW.
    struct Crash {};
    const struct {
        // The hook runs before the step it is given. Stopping before Rename therefore still leaves
        // "old", while FlushFolder comes after the rename and finds "new" in place.
        Host::AtomicWriteStep crashBefore;
        const char* expected;
    } cases[] = {
        {Host::AtomicWriteStep::WriteTemporary, "old"},
        {Host::AtomicWriteStep::FlushTemporary, "old"},
        {Host::AtomicWriteStep::Rename, "old"},
        {Host::AtomicWriteStep::FlushFolder, "new"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.crashBefore));
        Host::Testing::TempFolder folder;
        const std::string path = folder / "a.json";
        Host::WriteFileAtomically(path, "old");
        EXPECT_THROW(Host::WriteFileAtomically(path, "new",
                                               [&](Host::AtomicWriteStep step) {
                                                   if (step == c.crashBefore) throw Crash{};
                                               }),
                     Crash);
        EXPECT_EQ(ReadFile(path), c.expected);
        // The writer has to remove its temporary file while the hook's exception passes through
        // it, whichever step was reached.
        EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"a.json"}));
    }
}

// Two writers share one file, as two running games share one settings folder: each save gets a
// temporary file of its own, so every read sees one whole content and no save fails.
TEST(AtomicWriteTest, RacingSavesNeverTearTheFileAndNeverFail) {
    Host::Testing::TempFolder folder;
    const std::string path = folder / "shared.json";
    // Different letters and different lengths, 65536 and 49152 bytes, so a mixture of the two or a
    // file cut short equals neither.
    const std::string contents[] = {std::string(64 * 1024, 'a'), std::string(48 * 1024, 'b')};
    Host::WriteFileAtomically(path, contents[0]);

    constexpr int kSaves = 40;
    // Counts the writers still at work. It starts at 2 rather than being raised by the threads, so
    // the reading loop cannot see 0 before they have begun.
    std::atomic<int> writing{2};
    std::atomic<int> failures{0};
    auto writer = [&](const std::string& content) {
        for (int i = 0; i < kSaves; ++i) {
            try {
                Host::WriteFileAtomically(path, content);
            } catch (const Host::IOError&) {
                // An exception that leaves a thread's function ends the whole process, so failures
                // are counted here and checked after the join.
                ++failures;
            }
        }
        --writing;
    };
    std::thread a(writer, contents[0]);
    std::thread b(writer, contents[1]);
    int reads = 0;
    int torn = 0;
    // The second condition ensures one read even when both writers finish before the loop starts.
    while (writing > 0 || reads == 0) {
        const std::string seen = ReadFile(path);
        // The conditional covers the whole comparison: 0 is added for either full content, 1 for
        // anything else.
        torn += seen == contents[0] || seen == contents[1] ? 0 : 1;
        ++reads;
    }
    a.join();
    b.join();

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{"shared.json"}));
}

TEST(AtomicWriteTest, AnyFileNameUpTo255BytesIsWrittenAndItsTemporariesKnown) {
    Host::Testing::TempFolder folder;
    std::string wide;
    while (wide.size() + 3 <= 255) wide += "\xE6\x96\x87";  // 85 three-byte characters
    // The lengths close in on the 255-byte limit. At 255 nothing can be appended to the name, so
    // the temporary's name has to be a shortened one that IsTemporaryOf still matches; the
    // three-byte characters try the same where a cut may fall inside a character.
    const std::string names[] = {std::string(230, 'a'), std::string(236, 'b'),
                                 std::string(245, 'c'), std::string(255, 'd'), wide};
    for (const auto& name : names) {
        SCOPED_TRACE(name.size());
        std::string temporary;
        // Just before the rename the temporary exists under its own name, the one moment at which
        // its name can be picked up from the folder.
        Host::WriteFileAtomically(folder / name, "bytes", [&](Host::AtomicWriteStep step) {
            if (step != Host::AtomicWriteStep::Rename) return;
            for (const auto& entry : Names(folder.Path()))
                if (entry != name && fs::exists(folder / entry) &&
                    entry.find(".tmp-") != std::string::npos)
                    temporary = entry;
        });
        EXPECT_EQ(ReadFile(folder / name), "bytes");
        // Fatal, because with an empty name the lines below would work on the folder itself.
        ASSERT_FALSE(temporary.empty());
        EXPECT_LE(temporary.size(), 255u);
        EXPECT_TRUE(Host::IsTemporaryOf(temporary, name)) << temporary;
        // A leftover of it goes with the file's next start, and other files' stay.
        std::ofstream(folder / temporary) << "left over";
        // An hour is well past the ten minutes passed below; a fresh file would be spared as one
        // possibly still in use.
        fs::last_write_time(folder / temporary,
                            fs::file_time_type::clock::now() - std::chrono::hours(1));
        Host::RemoveLeftoverTemporaries(folder / name, std::chrono::minutes(10));
        EXPECT_FALSE(fs::exists(folder / temporary));
    }
    std::vector<std::string> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end());
    // No name from an earlier round may be missing either: each removal has to leave the other
    // files alone.
    EXPECT_EQ(Names(folder.Path()), expected) << "no temporary left";
}

TEST(AtomicWriteTest, OnlyOldTemporariesOfTheFileCountAsLeftovers) {
    Host::Testing::TempFolder folder;
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Both the name and the age decide. The fresh temporary stays for its age; the others stay for
    // their names, among them the last, which has nothing after ".tmp-".
    const struct {
        const char* name;
        bool old;
        bool removed;
    } files[] = {
        {"settings.json", true, false},
        {"settings.json.tmp-41-abcdefgh", true, true},
        {"settings.json.tmp-42-abcdefgh", false, false},  // maybe another game's save under way
        {"settings.json.corrupt-20240101T000000Z", true, false},
        {"other.json.tmp-41-abcdefgh", true, false},
        {"settings.json.tmp-", true, false},
    };
    for (const auto& f : files) {
        std::ofstream(folder / f.name) << "x";
        // Done after the write, which sets the time to now.
        if (f.old) fs::last_write_time(folder / f.name, old);
    }

    Host::RemoveLeftoverTemporaries(folder / "settings.json", std::chrono::minutes(10));

    for (const auto& f : files) EXPECT_EQ(fs::exists(folder / f.name), !f.removed) << f.name;
}

}  // namespace
