// Names and paths from outside: which ones stay inside their folder, and that a refused one
// writes nothing anywhere.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Host/Core/Errors.h"
#include "Host/Files/SafePath.h"
#include "Host/Testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Opens in binary so that the bytes compare exactly. A file that can't be opened gives an empty
// string rather than an error, so a check against non-empty text still fails.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every entry under `folder`, as paths relative to it (links listed, not followed).
std::set<std::string> Tree(const std::string& folder) {
    // The library leaves the order of directory entries unspecified; a set makes two snapshots of
    // the same tree equal whatever that order was.
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(e.path(), folder).string());
    return names;
}

TEST(SafePathTest, PlainFileNamesAndRelativePaths) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        bool plainName;
        bool relativeInside;
    };
    // Each row gives both answers, and "Tiles/a.png" is the one row where they differ. The `s`
    // suffix keeps the NUL in "a\0b"s: as a plain literal it would end at "a", an acceptable name.
    // The last two rows sit on either side of the limit of 255 bytes.
    const Case cases[] = {
        {"report.pdf", true, true},
        {"a.png?v=2", true, true},
        {".hidden", true, true},
        {"...", true, true},
        {"名字.txt", true, true},
        {"Tiles/a.png", false, true},
        {"", false, false},
        {".", false, false},
        {"..", false, false},
        {"../x", false, false},
        {"a/../b", false, false},
        {"a/./b", false, false},
        {"a//b", false, false},
        {"a/", false, false},
        {"/abs", false, false},
        {"/", false, false},
        {"a\\b", false, false},
        {"..\\x", false, false},
        {"a\0b"s, false, false},
        {"a\nb", false, false},
        {std::string(255, 'n'), true, true},
        {std::string(256, 'n'), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Host::IsPlainFileName(c.text), c.plainName) << Host::Printable(c.text);
        EXPECT_EQ(Host::IsRelativeInside(c.text), c.relativeInside) << Host::Printable(c.text);
    }
    EXPECT_EQ(Host::WhyNotPlainFileName("a/b"), "it holds a path separator");
    EXPECT_EQ(Host::WhyNotPlainFileName("a\0b"s), "it holds a NUL character");
}

TEST(SafePathTest, PathInFolderJoinsPlainNamesAndNamesWhatItRefuses) {
    EXPECT_EQ(Host::PathInFolder("/data/dl", "a.bin"), "/data/dl/a.bin");
    EXPECT_EQ(Host::PathInFolder("/data/dl/", "a.bin"), "/data/dl/a.bin");
    // The message is checked as well as the type, so this catches by hand. The explicit length 4
    // carries x, NUL, slash and y into the string, and the NUL must show up in the message as the
    // visible text \x00.
    try {
        (void)Host::PathInFolder("/data/dl", std::string("x\0/y", 4));
        ADD_FAILURE() << "expected IOError";
    } catch (const Host::IOError& e) {
        EXPECT_THAT(e.what(), HasSubstr("x\\x00/y"));
        EXPECT_THAT(e.what(), HasSubstr("/data/dl"));
    }
    EXPECT_THROW((void)Host::PathInFolder("", "a.bin"), Host::IOError)
        << "an empty folder would make the path absolute";
}

TEST(SafePathTest, HostileNamesWriteNothingInsideOrOutsideTheFolder) {
    using namespace std::string_literals;
    Host::Testing::TempFolder root;
    const std::string folder = root / "downloads";
    fs::create_directory(folder);
    fs::create_directory(root / "outside");
    // The unnamed stream closes at the end of this statement, so "keep" is on disk before the
    // writes below are tried.
    std::ofstream(root / "outside/target") << "keep";
    fs::create_symlink(root / "outside/target", folder + "/link");
    fs::create_symlink(root / "outside", folder + "/linkdir");
    fs::create_directory(folder + "/sub");
    // Taken once the links and folders are in place and over the whole root, so a file that
    // escaped to `root` or `outside` would show up as well as one in `folder`.
    const auto before = Tree(root.Path());

    // The absolute path points into the temporary root, where a stray write would be noticed.
    // "link" and "linkdir" are plain names that lead outside through symlinks, and "sub" is a real
    // folder that a file can't replace.
    const std::string names[] = {"..",       "../x",    "/abs", root / "outside/abs",
                                 "a\\b",     "a\0b"s,   "\0"s,  "x/../../y",
                                 "link",     "linkdir", "sub",  "",
                                 "linkdir/x"};
    for (const auto& name : names) {
        EXPECT_THROW((void)Host::WriteFileInFolder(folder, name, "evil"), Host::IOError)
            << Host::Printable(name);
    }
    EXPECT_EQ(Tree(root.Path()), before);
    // The tree holds names, not contents, so a write through the link would leave it equal; the
    // target's text is checked separately.
    EXPECT_EQ(Read(root / "outside/target"), "keep");
}

TEST(SafePathTest, WriteFileInFolderCreatesTheFolderAndReplacesAFile) {
    Host::Testing::TempFolder root;
    const std::string folder = root / "a/b";
    // Neither `a` nor `a/b` exists yet, so the first write has two levels to create.
    EXPECT_EQ(Host::WriteFileInFolder(folder, "f.bin", "one"), folder + "/f.bin");
    EXPECT_EQ(Host::WriteFileInFolder(folder, "f.bin", "two"), folder + "/f.bin");
    EXPECT_EQ(Read(folder + "/f.bin"), "two");
    // Exactly one entry: neither write may leave a helper file behind.
    EXPECT_EQ(Tree(folder), (std::set<std::string>{"f.bin"}));
}

}  // namespace
