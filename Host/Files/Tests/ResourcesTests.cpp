// Text decoding and packaged resources: a load completes in a later frame with the kind asked
// for, or null for nothing usable at the path.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "Host/Core/Errors.h"
#include "Host/Files/Assets.h"
#include "Host/Files/Resources.h"
#include "Host/Files/Text.h"
#include "Host/Testing/TempFolder.h"
#include "Host/Testing/VirtualLoop.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(TextTest, ByteOrderMarksChooseTheEncoding) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The literals with zero bytes carry the s suffix, as a plain one would end at the first zero.
    // The UTF-32 little-endian mark begins with the two bytes of the UTF-16 one, so the longer
    // mark has to be tried first. Malformed input never fails: it turns into U+FFFD (EF BF BD),
    // and in the last rows each bad byte gets one of its own.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xEF\xBB\xBFmarked", "marked"},
        {"\xFF\xFEh\0\xE9\0"s, "h\xC3\xA9"},
        {"\xFE\xFF\0h\0\xE9"s, "h\xC3\xA9"},
        {"\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},  // a surrogate pair
        {"\xFF\xFE\x00\xD8h\0"s, "\xEF\xBF\xBDh"},          // a lone surrogate
        {"\xFF\xFEh"s, "\xEF\xBF\xBD"},                     // a unit cut short
        {"\xFF\xFE\0\0h\0\0\0"s, "h"},
        {"\0\0\xFE\xFF\0\x01\xF6\x00"s, "\xF0\x9F\x98\x80"},
        {"a\xFFz", "a\xEF\xBF\xBDz"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) EXPECT_EQ(Host::DecodeText(c.bytes), c.text) << c.bytes;
    EXPECT_TRUE(Host::IsUtf8("h\xC3\xA9 \xE5\x90\x8D \xF0\x9F\x98\x80"));
    // In UTF-8 the byte 0x89 can only continue a character, not start one.
    EXPECT_FALSE(Host::IsUtf8("\x89PNG"));
    EXPECT_FALSE(Host::IsUtf8("\xF4\x90\x80\x80")) << "past U+10FFFF";
    EXPECT_FALSE(Host::IsUtf8("\xE5\x90")) << "cut short";
}

class ResourcesTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the folder exists before it is made
    // the asset folder.
    ResourcesTest() {
        Host::SetAssetFolder(assets_.Path());
        fs::create_directories(assets_ / "Texts");
        // Starts with a byte order mark, so a result of exactly "hello" shows that the text was
        // decoded and not just copied.
        std::ofstream(assets_ / "Texts/hello.txt", std::ios::binary) << "\xEF\xBB\xBFhello";
        std::ofstream(assets_ / "Pictures.bin", std::ios::binary) << "\x89PNG\r\n\x1a\n\xff";
    }

    // Starts the load and steps frames until it ends.
    std::shared_ptr<Host::Resource> Load(const std::string& path, Host::ResourceMaker make) {
        // The checks in this helper are non-fatal ones because it returns a value, and the ASSERT
        // macros need a void function.
        auto task = Host::Resources::LoadAsync(path, make);
        EXPECT_FALSE(task.IsCompleted()) << "a load completes in a later frame";
        EXPECT_TRUE(loop_.StepUntil([&] { return task.IsCompleted(); }, 3));
        return task.Result();
    }

    Host::Testing::TempFolder assets_;
    // Declared after the folder and so destroyed before it: the loop is gone by the time its files
    // are removed.
    Host::Testing::VirtualLoop loop_;
};

TEST_F(ResourcesTest, LoadsTheKindAskedForOrNull) {
    auto text = Load("Texts/hello.txt", &Host::TextResource::FromBytes);
    // The cast is null both for a missing result and for one of another kind, and the fatal check
    // guards the uses below.
    ASSERT_NE(std::dynamic_pointer_cast<Host::TextResource>(text), nullptr);
    EXPECT_EQ(std::static_pointer_cast<Host::TextResource>(text)->Text(), "hello");
    EXPECT_EQ(text->Path(), "Texts/hello.txt");

    auto bytes = Load("Pictures.bin", &Host::BytesResource::FromBytes);
    ASSERT_NE(std::dynamic_pointer_cast<Host::BytesResource>(bytes), nullptr);
    EXPECT_EQ(std::static_pointer_cast<Host::BytesResource>(bytes)->Bytes(),
              "\x89PNG\r\n\x1a\n\xff");

    // The same file loaded as bytes above; the kind asked for decides, and a refusal gives null,
    // not a failed task.
    EXPECT_EQ(Load("Pictures.bin", &Host::TextResource::FromBytes), nullptr)
        << "binary bytes are not a text";
}

TEST_F(ResourcesTest, NothingUsableAtThePathIsNull) {
    Host::Testing::TempFolder outside;
    std::ofstream(outside / "secret.txt") << "secret";
    // With both temporary folders in one parent, the "../" path leads to a file that exists, so
    // null comes from the refusal and not from a missing file.
    const std::string outsideName = fs::path(outside.Path()).filename().string();
    // "Texts/../Texts/hello.txt" would end inside the asset folder at a real file and is null all
    // the same.
    const std::string paths[] = {"missing.txt",
                                 "Texts/",
                                 "Texts",
                                 "../" + outsideName + "/secret.txt",
                                 outside / "secret.txt",
                                 "Texts/../Texts/hello.txt",
                                 ""};
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Load(path, &Host::TextResource::FromBytes), nullptr);
    }
}

TEST_F(ResourcesTest, AFileThatCannotBeReadFailsTheLoad) {
    // A named pipe stands at the path: something is there, and it is not read (nor waited on).
    ASSERT_EQ(::mkfifo((assets_ / "Texts/pipe.txt").c_str(), 0600), 0);
    // Started directly and not through Load, which ends by calling Result() and would throw here.
    auto task = Host::Resources::LoadAsync<Host::TextResource>("Texts/pipe.txt");
    ASSERT_TRUE(loop_.StepUntil([&] { return task.IsCompleted(); }, 3));
    // A faulted task is what sets this case apart from a missing file, which completes with null.
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW((void)task.Result(), Host::IOError);
}

}  // namespace
