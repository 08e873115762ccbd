// Asset text files, packaged resources and downloads: their results, their log lines, and that a
// download never writes outside its folder. Downloads go to a loopback server; frames are
// stepped on a virtual clock until the task ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Commons/Runtime/FileUtil.h"
#include "Commons/Runtime/NetUtil.h"
#include "Commons/Runtime/ResourcesEx.h"
#include "Host/Files/Assets.h"
#include "Host/Graphics/ImageCodec.h"
#include "Host/Net/Http.h"
#include "Host/Net/Tests/LoopbackServer.h"
#include "Host/Scene/Component.h"
#include "Host/Scene/SceneHost.h"
#include "Host/Testing/HeadlessScene.h"
#include "Host/Testing/LogCapture.h"
#include "Host/Testing/TempFolder.h"
#include "Host/Testing/VirtualLoop.h"

namespace {

namespace fs = std::filesystem;
using Brenn::Commons::FileUtil;
using Brenn::Commons::NetUtil;
using Brenn::Commons::ResourcesEx;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Opened as binary so that the bytes compare unchanged. A path that cannot be opened gives empty
// text, not a failure, so a check against non-empty text also proves that the file exists.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every entry under `folder`, relative to it (links listed, not followed), with file contents.
std::set<std::string> Tree(const std::string& folder) {
    // A sorted set, because a directory iterator promises no order: two listings of an unchanged
    // folder must compare equal.
    std::set<std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        std::string entry = fs::relative(e.path(), folder).string();
        // Asked before is_regular_file(), which follows links: a link to a file would otherwise be
        // listed with the contents of its target, as if it were a plain file.
        if (e.is_symlink()) {
            entry += " -> " + fs::read_symlink(e.path()).string();
        } else if (e.is_regular_file()) {
            entry += " = " + Read(e.path());
        }
        entries.insert(entry);
    }
    return entries;
}

// Points asset lookups at a fresh temporary folder and captures the log for the length of one
// test. It builds no HTTP client, which the last test of the file depends on; DownloadTest adds
// one.
class FilesTest : public ::testing::Test {
protected:
    FilesTest() { Host::SetAssetFolder(assets_.Path()); }

    // Steps the loop until the task has ended, whether it succeeded or failed. True therefore says
    // nothing of the outcome, and callers look at the task itself afterwards.
    template <class T>
    bool Finish(const Host::Task<T>& task) {
        return loop_.StepUntil([&] { return task.IsCompleted(); }, 2'000'000, 0.0);
    }

    Host::Testing::TempFolder assets_;
    Host::Testing::VirtualLoop loop_;
    // Lines pile up over the whole test, so a test that counts them per case calls Clear() before
    // each case.
    Host::Testing::LogCapture log_;
};

TEST_F(FilesTest, ReadAssetFileReadsTextOrWarnsOfAMissingFile) {
    fs::create_directory(assets_ / "Texts");
    // The length is given because the text holds zero bytes, at which a plain literal would end.
    // The seven bytes are a UTF-16 little-endian mark (FF FE), 'h' and 'i' at two bytes each, and
    // one byte left over. That half character reads as U+FFFD, which is EF BF BD in UTF-8.
    std::ofstream(assets_ / "Texts/a.txt", std::ios::binary) << std::string("\xFF\xFEh\0i\0\0", 7);
    EXPECT_EQ(FileUtil::ReadAssetFile("Texts/a.txt"), std::string("hi") + "\xEF\xBF\xBD");

    Host::Testing::TempFolder elsewhere;
    std::ofstream(elsewhere / "rooted.txt") << "rooted";
    EXPECT_EQ(FileUtil::ReadAssetFile(elsewhere / "rooted.txt"), "rooted")
        << "a rooted path replaces the folder";
    // Neither read above may have logged anything, the malformed last character included.
    EXPECT_TRUE(log_.Entries().empty());

    // No file at the path: nothing, a folder, or the asset folder itself.
    for (const auto& [path, joined] :
         {std::pair<std::string, std::string>{"Texts/missing.txt", assets_ / "Texts/missing.txt"},
          {"Texts", assets_ / "Texts"},
          {"", assets_.Path()}}) {
        SCOPED_TRACE(path);
        log_.Clear();
        EXPECT_EQ(FileUtil::ReadAssetFile(path), std::nullopt);
        ASSERT_EQ(log_.Entries().size(), 1u);
        EXPECT_EQ(log_.Entries()[0].type, Host::LogType::Warning);
        // The line shows the joined path, not the one passed in; for the empty path that is the
        // asset folder itself, with nothing appended.
        EXPECT_EQ(log_.Entries()[0].text, "File not found at path: " + joined);
    }

    // Something there that is not a file to read.
    const std::string fifo = assets_ / "Texts/pipe.txt";
    // Opening a pipe for reading in the usual way waits for a writer, and there is none here, so a
    // reader that simply opened the path would hang the test. The assertion stops the test if no
    // pipe was made, as the path would then be just another missing file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    log_.Clear();
    EXPECT_EQ(FileUtil::ReadAssetFile("Texts/pipe.txt"), std::nullopt);
    ASSERT_EQ(log_.Entries().size(), 1u);
    EXPECT_EQ(log_.Entries()[0].type, Host::LogType::Error);
    // The path appears twice: once in the prefix of the line and once at the head of the cause
    // that follows it.
    EXPECT_EQ(log_.Entries()[0].text, "Error reading file at " + fifo + ": " + fifo +
                                          ": cannot be read (it is a named pipe, not a regular "
                                          "file)");
}

TEST_F(FilesTest, LoadAsyncGivesTheAssetOrLogsAndGivesNone) {
    std::ofstream(assets_ / "note.txt") << "note";
    std::ofstream(assets_ / "blob.bin", std::ios::binary) << "\x89\xff";

    auto text = ResourcesEx::LoadAsync<Host::TextResource>("note.txt");
    auto missing = ResourcesEx::LoadAsync<Host::TextResource>("Nothing/here.txt");
    auto otherKind = ResourcesEx::LoadAsync<Host::TextResource>("blob.bin");
    // Even an asset that exists is not delivered inside the call; one step of the loop then
    // completes all three requests.
    EXPECT_FALSE(text.IsCompleted());
    loop_.Step();
    ASSERT_TRUE(text.IsCompleted() && missing.IsCompleted() && otherKind.IsCompleted());
    ASSERT_NE(text.Result(), nullptr);
    EXPECT_EQ(text.Result()->Text(), "note");
    EXPECT_EQ(missing.Result(), nullptr);
    EXPECT_EQ(otherKind.Result(), nullptr);
    // An asset of another kind is logged in the same words as a missing one, and the lines come in
    // the order of the requests.
    EXPECT_THAT(log_.Texts(),
                ElementsAre("加载资源失败: Nothing/here.txt", "加载资源失败: blob.bin"));
    EXPECT_EQ(log_.Count(Host::LogType::Error), 2u);

    // Both requests below ask for bytes and differ only in the type given to ToTask, so the second
    // null comes from the conversion and not from a failed load.
    auto asBytes = ResourcesEx::ToTask<Host::BytesResource>(
        Host::Resources::LoadAsync<Host::BytesResource>("blob.bin"));
    auto asText = ResourcesEx::ToTask<Host::TextResource>(
        Host::Resources::LoadAsync<Host::BytesResource>("note.txt"));
    loop_.Step();
    ASSERT_NE(asBytes.Result(), nullptr);
    EXPECT_EQ(asBytes.Result()->Bytes(), "\x89\xff");
    EXPECT_EQ(asText.Result(), nullptr) << "a bytes asset is not a text";
    // The two lines are those LoadAsync wrote above; the log has not been cleared since.
    EXPECT_EQ(log_.Entries().size(), 2u) << "ToTask writes no line";
}

// Adds a loopback server, an HTTP client and a folder tree to FilesTest. The address picks the
// answer: a 404, a picture, an answer held back, or a payload that names the request. Downloads go
// to "downloads", which does not exist at first, beside an "outside" folder that must stay
// untouched.
class DownloadTest : public FilesTest {
protected:
    DownloadTest() {
        server_.Routes().Get(R"(/missing.*)", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
        });
        // The handler reads png_ when a request arrives, not when the route is added, so it may be
        // registered before the picture is encoded.
        server_.Routes().Get(R"(/picture\.png)",
                             [this](const httplib::Request&, httplib::Response& res) {
                                 res.set_content(png_, "image/png");
                             });
        server_.Routes().Get(R"(/wide\.png)",
                             [this](const httplib::Request&, httplib::Response& res) {
                                 res.set_content(widePng_, "image/png");
                             });
        server_.Routes().Get(R"(/picture\.gif)", [](const httplib::Request&,
                                                    httplib::Response& res) {
            res.set_content(std::string("GIF89a\x01\0\x01\0\x80\0\0\xff\xff\xff\0\0\0!\xf9\x04\x01"
                                        "\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02D\x01\0;",
                                        43),
                            "image/gif");
        });
        // Before the catch-all below: the first route that matches answers.
        server_.Routes().Get(R"(/held/.*)",
                             [this](const httplib::Request&, httplib::Response& res) {
                                 // Keeps the request open until the test calls Open(), so that a
                                 // test can act while a download is surely under way.
                                 server_.HeldBack().Wait();
                                 res.set_content("late", "application/pdf");
                             });
        // The body repeats the target that arrived, query included, so a test can tell what the
        // client really asked for. It also answers "/not-a-picture.png" with bytes that are no
        // picture.
        server_.Routes().Get(R"(/.*)", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("payload of " + req.target, "application/octet-stream");
        });
        // Two opposite corners get different colours with unequal channels while the rest stays
        // black, so a flipped picture or swapped channels would not compare equal.
        picture_.At(0, 0) = {10, 20, 30, 255};
        picture_.At(1, 1) = {200, 100, 0, 255};
        png_ = Host::CurrentImageCodec().EncodePng(picture_);
        // Few pixels in all, but with one side long enough to be refused as too large.
        widePng_ = Host::CurrentImageCodec().EncodePng(Host::Image({8193, 1}));
        // Started last, after both pictures are encoded: the handlers run on the server's threads
        // and read those strings without a lock.
        server_.Start();
        fs::create_directory(root_ / "outside");
        std::ofstream(root_ / "outside/secret") << "keep";
    }

    // Runs one download to its end. A failed download also ends as a successful task, with no path
    // as its result, so the log is what tells the causes apart. The log is not cleared here.
    std::optional<std::string> Download(const std::string& url,
                                        const std::optional<std::string>& folder) {
        auto task = NetUtil::DownloadFile(url, folder);
        EXPECT_TRUE(Finish(task));
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << "DownloadFile never fails";
        return task.Result();
    }

    Host::Testing::PlatformCodecs codecs_;
    Host::Testing::LoopbackServer server_;
    // Built on the loop of the base class, which exists before any member here. NetUtil is never
    // handed a client; having this one alive is what lets its downloads run.
    Host::HttpClient client_{loop_};
    Host::Testing::TempFolder root_;
    // Declared after root_, whose path it is made from, because members are initialized in the
    // order of declaration.
    const std::string folder_ = root_ / "downloads";
    Host::Image picture_{Host::Vector2Int{2, 2}, Host::Image::Pixel{0, 0, 0, 255}};
    std::string png_;
    std::string widePng_;
};

TEST_F(DownloadTest, AFileIsSavedUnderTheNameOfItsAddress) {
    struct Case {
        std::string path;   // of the address
        std::string name;   // saved under
        std::string asked;  // what the client asks for, when it differs from the path
    };
    // Four of the addresses end up as "downloaded_file" in the same folder. As the contents are
    // checked after each download, this also shows that a later download replaces an earlier file.
    // The name of 255 characters is the longest that common file systems take, so it leaves no
    // room for anything added to it.
    const Case cases[] = {
        {"/get?filename=report.pdf", "report.pdf"},
        // The parent or the current folder counts as no name; the client asks without them.
        {"/files/..", "downloaded_file", "/"},
        {"/files/.", "downloaded_file", "/files/"},
        {"/get?filename=" + std::string(255, 'n'), std::string(255, 'n')},
        {"/files/", "downloaded_file"},
        {"/img/a.png?v=2", "a.png?v=2"},
        {"/get?filename=sub/dir/inner.txt", "inner.txt"},
        {"/get?filename=../../outside/secret", "secret"},
        {"/get?filename=..", "downloaded_file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        log_.Clear();
        const std::string expected = folder_ + "/" + c.name;
        EXPECT_EQ(Download(server_.Url(c.path), folder_), expected);
        // An empty `asked` means that the client sends the path as written. For "/files/.." the
        // payload is "payload of /", since the client resolves the dots before it asks.
        EXPECT_EQ(Read(expected), "payload of " + (c.asked.empty() ? c.path : c.asked));
        EXPECT_THAT(log_.Texts(), ElementsAre("File downloaded successfully to: " + expected));
        EXPECT_EQ(log_.Entries()[0].type, Host::LogType::Log);
    }
    // The address that climbs with "../../outside/secret" was saved as "secret" inside the
    // download folder, not over this file.
    EXPECT_EQ(Read(root_ / "outside/secret"), "keep");
}

TEST_F(DownloadTest, AFailedDownloadOrAMissingFolderIsAnErrorLineAndNone) {
    // Taken while the download folder does not exist yet, so the comparison at the end also shows
    // that a failure does not leave an empty folder behind.
    const auto before = Tree(root_.Path());
    EXPECT_EQ(Download(server_.Url("/missing.bin"), folder_), std::nullopt);
    EXPECT_THAT(log_.Texts(), ElementsAre("Download failed: GET " + server_.Url("/missing.bin") +
                                          " failed: HTTP status 404 Not Found"));
    // The folder is looked at only once the request has succeeded.
    log_.Clear();
    EXPECT_EQ(Download(server_.Url("/missing.bin"), std::nullopt), std::nullopt);
    EXPECT_THAT(log_.Texts(), ElementsAre("Download failed: GET " + server_.Url("/missing.bin") +
                                          " failed: HTTP status 404 Not Found"));
    log_.Clear();
    // The server answers this request with a payload, so the missing folder is the one thing left
    // to fail on.
    EXPECT_EQ(Download(server_.Url("/get?filename=a.txt"), std::nullopt), std::nullopt);
    ASSERT_EQ(log_.Entries().size(), 1u);
    EXPECT_EQ(log_.Entries()[0].type, Host::LogType::Error);
    EXPECT_THAT(log_.Entries()[0].text, StartsWith("Error downloading file: "));
    EXPECT_THAT(log_.Entries()[0].text, HasSubstr("savePath"));
    EXPECT_EQ(Tree(root_.Path()), before);
}

TEST_F(DownloadTest, HostileNamesAreRefusedAndNothingIsWrittenOutside) {
    // Made by hand, as the links below need a folder to stand in before any download has created
    // it.
    fs::create_directory(folder_);
    fs::create_symlink(root_ / "outside/secret", folder_ + "/report.pdf");
    fs::create_symlink(root_ / "outside", folder_ + "/linked");
    // Taken after the links are in place, so a link that is replaced or removed shows up as a
    // difference too.
    const auto before = Tree(root_.Path());
    // %00 and %0A are ordinary characters until they are decoded, so refusing them takes a check
    // on the decoded name.
    const std::string urls[] = {
        server_.Url("/get?filename=report.pdf"),  // a link already at the name
        server_.Url("/get?filename=linked"),      // a link to a folder outside
        server_.Url("/a%5Cb") + "\\..\\..\\x",    // backslashes after the last '/'
        server_.Url("/get?filename=a%00b"),       // a NUL
        server_.Url("/get?filename=%0A"),         // a control character
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        log_.Clear();
        EXPECT_EQ(Download(url, folder_), std::nullopt);
        ASSERT_EQ(log_.Entries().size(), 1u);
        EXPECT_EQ(log_.Entries()[0].type, Host::LogType::Error);
        EXPECT_THAT(log_.Entries()[0].text, StartsWith("Error downloading file: "));
    }
    EXPECT_EQ(Tree(root_.Path()), before) << "the folder and its parent are as they were";
    EXPECT_EQ(Read(root_ / "outside/secret"), "keep");

    log_.Clear();
    // The name refused above is accepted in a folder without links: it was the link standing there
    // that was refused, not the name.
    EXPECT_EQ(Download(server_.Url("/x?filename=report.pdf"), root_ / "fresh/deeper"),
              root_ / "fresh/deeper/report.pdf")
        << "a missing folder is created with its parents";
}

TEST_F(DownloadTest, DownloadToTexture2DDecodesThePictureOrFails) {
    auto picture = NetUtil::DownloadToTexture2D(server_.Url("/picture.png"));
    ASSERT_TRUE(Finish(picture));
    ASSERT_NE(picture.Result(), nullptr);
    EXPECT_EQ(picture.Result()->Picture().size, picture_.size);
    EXPECT_EQ(picture.Result()->Picture().pixels, picture_.pixels);
    // Unlike DownloadFile, a successful picture download writes no line.
    EXPECT_TRUE(log_.Entries().empty());

    struct Failure {
        std::string path;
        std::string cause;
    };
    // Each address fails at a different point: the request, recognizing a picture, its format, and
    // its size.
    const Failure failures[] = {
        {"/missing.png", "HTTP status 404"},
        {"/not-a-picture.png", "is not a picture"},
        {"/picture.gif", "only PNG and JPEG pictures are read"},
        {"/wide.png", "is too large a picture: 8193 x 1 pixels"},
    };
    for (const auto& [path, cause] : failures) {
        SCOPED_TRACE(path);
        log_.Clear();
        auto failed = NetUtil::DownloadToTexture2D(server_.Url(path));
        ASSERT_TRUE(Finish(failed));
        EXPECT_TRUE(failed.IsFaulted());
        // Result() throws the failure of the task. It is caught by hand because the message is
        // checked as well: it is the same for every cause, and the cause itself appears only in
        // the log line.
        try {
            (void)failed.Result();
            ADD_FAILURE() << "expected IOError";
        } catch (const Host::IOError& e) {
            EXPECT_EQ(std::string(e.what()), "Image download failed");
        }
        ASSERT_EQ(log_.Entries().size(), 1u);
        // The line is an ordinary one, not an error; the error reaches the caller through the
        // task.
        EXPECT_EQ(log_.Entries()[0].type, Host::LogType::Log);
        EXPECT_THAT(
            log_.Entries()[0].text,
            StartsWith(
                "[Brenn.Brenn.Commons.NetUtil.DownloadToTexture2D] Image download failed: "));
        EXPECT_THAT(log_.Entries()[0].text, HasSubstr(cause));
    }
}

// Downloads a file into a folder; the download belongs to it (started in its task scope, as
// from one of its host events).
class Downloader : public Host::Component {
public:
    // Set when the download has ended: a write after the owner went would be a use after free,
    // which the sanitizer build reports.
    bool finished = false;

    void Begin(std::string url, std::string folder) {
        // Makes the component's own task scope the current one until Begin() returns, so the task
        // started below belongs to the component and ends with it.
        Host::TaskScope::Enter mine(&Tasks());
        // The address and the folder are captured by value, because the task goes on after Begin()
        // has returned.
        Host::StartTask([this, url, folder]() -> Host::Task<> {
            co_await NetUtil::DownloadFile(url, folder);
            finished = true;
        }).Forget();
    }
};

TEST_F(DownloadTest, AnOwnerDestroyedMidDownloadTakesItWithItAndWritesNothing) {
    Host::SceneHost host(loop_, {COMMONS_TEST_SCENES_DIR});
    host.LoadSceneNow("A");
    auto object = host.CreateObject("Owner");
    auto owner = object->AddComponent<Downloader>();
    owner->Begin(server_.Url("/held/report.pdf"), folder_);
    // Until the server holds the request: the download is under way, its answer not sent.
    ASSERT_TRUE(loop_.StepUntil([&] { return server_.HeldBack().Waiting() == 1; }, 2'000'000, 0.0));
    // Without a request in flight here, the zero expected after the destruction would prove
    // nothing.
    ASSERT_EQ(client_.ActiveCount(), 1u);
    EXPECT_FALSE(owner->finished);

    host.Destroy(object);
    EXPECT_EQ(client_.ActiveCount(), 0u) << "the request went with its owner";
    EXPECT_FALSE(owner);
    // Opened only after the owner is gone, so the answer cannot arrive first. The second download
    // then keeps the loop running, which gives anything left of the first one time to resume and
    // show itself.
    server_.HeldBack().Open();
    auto after = NetUtil::DownloadFile(server_.Url("/get?filename=later.txt"), folder_);
    ASSERT_TRUE(Finish(after));
    EXPECT_FALSE(fs::exists(folder_ + "/report.pdf"));
    EXPECT_THAT(log_.Texts(),
                ElementsAre("File downloaded successfully to: " + folder_ + "/later.txt"))
        << "a cancelled download writes no line";
}

TEST_F(FilesTest, WithoutAnHttpClientDownloadsReportIt) {
    auto file = NetUtil::DownloadFile("http://127.0.0.1:1/x", assets_.Path());
    // Complete straight after the call, with no frame stepped: without a client nothing is sent to
    // the address.
    ASSERT_TRUE(file.IsCompletedSuccessfully());
    EXPECT_EQ(file.Result(), std::nullopt);
    EXPECT_THAT(log_.Texts(), ElementsAre(StartsWith("Error downloading file: No HTTP client")));
    auto image = NetUtil::DownloadToTexture2D("http://127.0.0.1:1/x.png");
    // The same lack that DownloadFile turns into a log line and no path is a failure of the task
    // here, and of another type than the IOError of a failed request.
    EXPECT_TRUE(image.IsFaulted());
    EXPECT_THROW((void)image.Result(), Host::InvalidOperationError);
}

}  // namespace
