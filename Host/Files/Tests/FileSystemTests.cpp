// The portable file system and the folder helpers: reads that tell a missing file from an
// unreadable one, the writable folder from the environment, folders checked at start.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "Host/Core/Errors.h"
#include "Host/Files/FileSystem.h"
#include "Host/Files/Folders.h"
#include "Host/Testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Sets (or, with nullopt, unsets) environment variables and puts the old values back.
class Environment {
public:
    // Can be called repeatedly for one name: only the first call records the old value, so the
    // destructor brings back what stood there before the test and not an earlier setting of it.
    void Set(const char* name, std::optional<std::string> value) {
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            // The value is copied, since a later setenv may invalidate the pointer from getenv. An
            // unset variable is kept as nullopt, apart from one set to "".
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    // Runs on an early return or an exception as well, so changed variables do not reach the next
    // test.
    ~Environment() {
        for (const auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(FileSystemTest, ReadsTellAMissingFileFromOneThatCannotBeRead) {
    Host::Testing::TempFolder folder;
    const Host::FileSystem& files = Host::CurrentFileSystem();
    // The NUL and the explicit length show that reads neither stop at a zero byte nor lose what
    // follows it.
    std::ofstream(folder / "there.json", std::ios::binary) << std::string("a\0b", 3);
    fs::create_directory(folder / "folder.json");
    std::ofstream(folder / "plain") << "x";

    EXPECT_EQ(files.ReadFile(folder / "there.json"), std::string("a\0b", 3));
    EXPECT_EQ(files.ReadAsset(folder / "there.json"), std::string("a\0b", 3));
    EXPECT_EQ(files.ReadFile(folder / "missing.json"), std::nullopt);
    EXPECT_EQ(files.ReadFile(folder / "plain/inside.json"), std::nullopt)
        << "a file in the way of the folder means there is no such file";

    // Something stands at this path, so ReadFile must not answer nullopt as it does for a missing
    // file.
    try {
        files.ReadFile(folder / "folder.json");
        ADD_FAILURE() << "expected IOError";
    } catch (const Host::IOError& e) {
        EXPECT_THAT(e.what(), HasSubstr(folder / "folder.json"));
    }
    // ReadAsset has no result for "missing", so both paths have to throw.
    for (const auto& path : {folder / "missing.json", folder / "folder.json"}) {
        try {
            files.ReadAsset(path);
            ADD_FAILURE() << "expected IOError for " << path;
        } catch (const Host::IOError& e) {
            EXPECT_THAT(e.what(), HasSubstr(path));
        }
    }
    // TryReadAsset takes a folder as no asset, where ReadFile above throws for the same path.
    EXPECT_EQ(files.TryReadAsset(folder / "folder.json"), std::nullopt)
        << "no file is there: a folder is not an asset";
    EXPECT_EQ(files.TryReadAsset(folder / "missing.json"), std::nullopt);
}

// Every read of the file system at a path that is not a regular file, or is one over the limit:
// an IOError naming the path and why, at once.
void ExpectEveryReadRefuses(const Host::FileSystem& files, const std::string& path,
                            const std::string& why) {
    SCOPED_TRACE(path);
    // The calls return different types; wrapping each in a function that discards its result lets
    // one loop run them all.
    const std::function<void()> reads[] = {
        [&] { (void)files.ReadAsset(path); },
        [&] { (void)files.TryReadAsset(path); },
        [&] { (void)files.ReadFile(path); },
    };
    for (const auto& read : reads) {
        try {
            read();
            ADD_FAILURE() << "read";
        } catch (const Host::IOError& e) {
            // Compared as a whole, so the three calls have to agree on the wording, for example
            // "/dev/zero: cannot be read (it is a character device, not a regular file)".
            EXPECT_EQ(std::string(e.what()), path + ": cannot be read (" + why + ")");
        }
    }
}

TEST(FileSystemTest, OnlyRegularFilesWithinTheLimitAreReadAndNothingBlocks) {
    Host::Testing::TempFolder folder;
    const std::string fifo = folder / "pipe.json";
    // No one writes to this pipe. A plain blocking open for reading would wait for a writer and
    // hang the test, so the kind of file has to be found out without such a wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = folder / "large.bin";
    std::ofstream(large, std::ios::binary).close();
    // One byte over the limit, 67108865, must be refused, and exactly 67108864 accepted: the two
    // files pin down both sides of the boundary.
    fs::resize_file(large, Host::kMaxFileBytes + 1);  // sparse: no disk used
    const std::string largest = folder / "largest.bin";
    std::ofstream(largest, std::ios::binary).close();
    fs::resize_file(largest, Host::kMaxFileBytes);

    const Host::FileSystem& files = Host::CurrentFileSystem();
    ExpectEveryReadRefuses(files, fifo, "it is a named pipe, not a regular file");
    // This device supplies bytes without end, so a reader that went on to the end of the file
    // would never return.
    ExpectEveryReadRefuses(files, "/dev/zero", "it is a character device, not a regular file");
    ExpectEveryReadRefuses(files, large, "it is larger than the limit of 67108864 bytes");
    EXPECT_EQ(files.ReadAsset(largest).size(), Host::kMaxFileBytes);
}

TEST(FileSystemTest, TheWritableFolderFollowsXdgThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::optional<std::string> folder;  // nullopt: IOError
    };
    // XDG_DATA_HOME counts only as an absolute path: "relative/data" and "" fall through to HOME.
    // A trailing slash is not doubled, so "/data/" and "/data" agree and "/" gives "/game". An
    // empty HOME is treated like an unset one and leaves nothing to build on.
    const Case cases[] = {
        {"/data", "/home/ann", "/data/game"},
        {"/data/", "/home/ann", "/data/game"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/game"},
        {"", "/home/ann", "/home/ann/.local/share/game"},
        {std::nullopt, "/home/ann/", "/home/ann/.local/share/game"},
        {"/", std::nullopt, "/game"},
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)") + " " + c.home.value_or("(unset)"));
        // Made anew in each round, so every case starts from the real environment.
        Environment env;
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        if (c.folder) {
            EXPECT_EQ(Host::CurrentFileSystem().WritableFolder("game"), *c.folder);
        } else {
            EXPECT_THROW(Host::CurrentFileSystem().WritableFolder("game"), Host::IOError);
        }
    }
}

TEST(FoldersTest, AFolderThatCannotBeWrittenIsFoundBeforeAnySave) {
    Host::Testing::TempFolder folder;
    std::ofstream(folder / "file") << "x";

    // None of the three levels exists yet, so the call has to create the parents too.
    const std::string fresh = folder / "a/b/c";
    Host::EnsureWritableFolder(fresh);
    EXPECT_TRUE(fs::is_directory(fresh));
    EXPECT_TRUE(fs::is_empty(fresh)) << "the check leaves nothing behind";

    // A plain file in the way fails for every user. Taking away write permission would not do as a
    // test, since root is not bound by it.
    for (const std::string& bad : {folder / "file", folder / "file/sub"}) {
        SCOPED_TRACE(bad);
        try {
            Host::EnsureWritableFolder(bad);
            ADD_FAILURE() << "expected IOError";
        } catch (const Host::IOError& e) {
            EXPECT_THAT(e.what(), HasSubstr(bad));
        }
    }
}

TEST(FoldersTest, TemporaryFoldersAreUniqueAndGoWithTheirContents) {
    // Declared outside the block so that the path is still known once the folder object is gone.
    std::string first;
    {
        Host::Testing::TempFolder a("blockfall-folders");
        Host::Testing::TempFolder b("blockfall-folders");
        first = a.Path();
        EXPECT_NE(a.Path(), b.Path());
        EXPECT_THAT(fs::path(a.Path()).filename().string(),
                    ::testing::StartsWith("blockfall-folders-"));
        EXPECT_TRUE(fs::is_empty(a.Path()));
        // Nested content, which a removal of empty folders only would leave behind.
        fs::create_directories(a / "x/y");
        std::ofstream(a / "x/y/z") << "z";
    }
    EXPECT_FALSE(fs::exists(first));
    // A missing parent is an error here and is not created.
    EXPECT_THROW(Host::CreateUniqueFolder("/nonexistent-parent-of-blockfall", "t"), Host::IOError);
}

}  // namespace
