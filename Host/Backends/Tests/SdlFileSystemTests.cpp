// The SDL backend's file system: assets through SDL_RWops, the writable folder from SDL, and its
// installation while the window backend lives.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "Host/Backends/Sdl/SdlBackend.h"
#include "Host/Backends/Sdl/SdlFileSystem.h"
#include "Host/Core/Errors.h"
#include "Host/Files/FileSystem.h"
#include "Host/Testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Host::Backends::SdlFileSystem;

TEST(SdlFileSystemTest, ReadsAssetsWholeAndNamesTheOnesItCannotRead) {
    Host::Testing::TempFolder folder;
    // The explicit length 4 keeps the zero byte, at which a plain literal would end. A reader that
    // treated the content as a C string would return 40000 bytes instead of 40004.
    const std::string bytes = std::string(40000, 'x') + std::string("\0end", 4);
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // it is read.
    std::ofstream(folder / "asset.bin", std::ios::binary) << bytes;
    const SdlFileSystem files;
    EXPECT_EQ(files.ReadAsset(folder / "asset.bin"), bytes);
    try {
        files.ReadAsset(folder / "missing.json");
        // Reached when nothing was thrown. ADD_FAILURE records the failure without throwing, so
        // the catch below does not swallow it.
        ADD_FAILURE() << "expected IOError";
    } catch (const Host::IOError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr(folder / "missing.json"));
    }
}

TEST(SdlFileSystemTest, TryReadTellsAMissingAssetFromOneThatCannotBeRead) {
    Host::Testing::TempFolder folder;
    std::ofstream(folder / "there.txt", std::ios::binary) << "text";
    // A regular file used as a folder in a path below. The system reports that differently from a
    // missing name, yet TryReadAsset has to answer nullopt for both.
    std::ofstream(folder / "plain") << "x";
    fs::create_directory(folder / "folder.png");
    const SdlFileSystem files;
    EXPECT_EQ(files.TryReadAsset(folder / "there.txt"), "text");
    EXPECT_EQ(files.TryReadAsset(folder / "missing.txt"), std::nullopt);
    EXPECT_EQ(files.TryReadAsset(folder / "plain/inside.txt"), std::nullopt);
    EXPECT_EQ(files.TryReadAsset(folder / "folder.png"), std::nullopt)
        << "no file is there: a folder is not an asset";
    // The same folder gives nullopt from TryReadAsset but an error from ReadAsset, whose caller
    // has no other way to learn that nothing was read. The catch lets the whole message be
    // compared, which EXPECT_THROW would not.
    try {
        (void)files.ReadAsset(folder / "folder.png");
        ADD_FAILURE() << "a folder is not an empty asset";
    } catch (const Host::IOError& e) {
        EXPECT_EQ(std::string(e.what()),
                  folder / "folder.png" + ": cannot be read (it is a folder)");
    }
}

TEST(SdlFileSystemTest, OnlyRegularFilesWithinTheLimitAreReadAndNothingBlocks) {
    Host::Testing::TempFolder folder;
    const std::string fifo = folder / "pipe.png";
    // An ordinary open of a pipe for reading waits for a writer, and none comes here: a reader
    // that opened the path before checking its kind would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = folder / "large.bin";
    std::ofstream(large, std::ios::binary).close();
    // One byte past the limit: 67108865 bytes against 67108864, the smallest size that must be
    // refused.
    fs::resize_file(large, Host::kMaxFileBytes + 1);  // sparse: no disk used
    // Each reason is the text expected between the parentheses of the message. /dev/zero has no
    // end, so reading it until the end would not finish.
    const struct {
        std::string path, why;
    } cases[] = {
        {fifo, "it is a named pipe, not a regular file"},
        {"/dev/zero", "it is a character device, not a regular file"},
        {large, "it is larger than the limit of 67108864 bytes"},
    };
    const SdlFileSystem files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Something does exist at these paths, so TryReadAsset must throw just as ReadAsset does,
        // and not report them as missing.
        const std::function<void()> reads[] = {
            [&] { (void)files.ReadAsset(c.path); },
            [&] { (void)files.TryReadAsset(c.path); },
        };
        for (const auto& read : reads) {
            try {
                read();
                ADD_FAILURE() << "read";
            } catch (const Host::IOError& e) {
                EXPECT_EQ(std::string(e.what()), c.path + ": cannot be read (" + c.why + ")");
            }
        }
    }
}

TEST(SdlFileSystemTest, TheWritableFolderIsSdlsPreferenceFolderWithoutItsSlash) {
    Host::Testing::TempFolder folder;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before the variable is changed, since setenv may invalidate the pointer from getenv.
    // An empty optional means it was not set.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    // On Linux SDL places its preference folder under XDG_DATA_HOME, creates it and returns the
    // path with a slash at the end. The variable is restored before the checks, so a failing one
    // cannot leave it changed.
    const std::string writable = SdlFileSystem().WritableFolder("blockfall");
    saved ? ::setenv("XDG_DATA_HOME", saved->c_str(), 1) : ::unsetenv("XDG_DATA_HOME");

    EXPECT_EQ(writable, folder / "blockfall");
    EXPECT_TRUE(fs::is_directory(writable));
}

TEST(SdlFileSystemTest, TheWindowBackendInstallsItWhileItLives) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);  // no display needed
    // The address is kept, so the last check proves that the very same object is current again,
    // not just one of the same type.
    const Host::FileSystem* before = &Host::CurrentFileSystem();
    {
        Host::Backends::SdlBackend backend({64, 32});
        // A dynamic_cast of a pointer gives null for another type, so a wrong file system fails
        // the check without an exception.
        EXPECT_NE(dynamic_cast<const SdlFileSystem*>(&Host::CurrentFileSystem()), nullptr);
    }
    EXPECT_EQ(&Host::CurrentFileSystem(), before);
}

}  // namespace
