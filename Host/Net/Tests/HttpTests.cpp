// HTTP GET against a loopback server: answers, failures of every kind, limits, redirects and
// cancellation with the owner. Frames are stepped on a virtual clock: the time limits count on
// it, and the transfers move on in real time between frames.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Host/Frame/Awaitables.h"
#include "Host/Frame/Task.h"
#include "Host/Frame/TaskScope.h"
#include "Host/Net/Http.h"
#include "Host/Net/Tests/FailingAllocations.h"
#include "Host/Net/Tests/LoopbackServer.h"
#include "Host/Testing/LinkedLibraries.h"
#include "Host/Testing/VirtualLoop.h"

namespace {

using Host::HttpErrorKind;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Gives each test its own server, loop and client. The client is built before the server starts,
// which is fine because it connects to nothing until a test makes a request.
class HttpTest : public ::testing::Test {
protected:
    HttpTest() {
        auto& routes = server_.Routes();
        routes.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Answer", "42");
            res.set_content("hello, world", "text/plain");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100 * 1024, 'b'), "application/octet-stream");
        });
        // The same amount as /big but sent in chunks, which carry no total length, so a limit on
        // it can only be noticed by counting what arrives.
        routes.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 // The offset grows by what was written: 25 chunks of
                                                 // 4096 bytes make 102,400, and the call after them,
                                                 // with offset 102,400, ends the body.
                                                 if (offset >= 100 * 1024) {
                                                     sink.done();
                                                 } else {
                                                     const std::string chunk(4096, 'c');
                                                     sink.write(chunk.data(), chunk.size());
                                                 }
                                                 return true;
                                             });
        });
        routes.Get("/four-mib", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4u << 20, 'f'), "application/octet-stream");
        });
        // Announces 16 MB, sends five bytes and hangs up.
        routes.Get("/announced", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(16'000'000, "application/octet-stream",
                                     [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         sink.write("short", 5);
                                         return false;
                                     });
        });
        routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds a server thread until the gate opens. Tests that never open it still end,
            // because the server's destructor does.
            server_.HeldBack().Wait();
            res.set_content("late", "text/plain");
        });
        routes.Get("/old", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/hello");
        });
        routes.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/loop");
        });
        routes.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server_.Start();
    }

    // Steps frames that take no virtual time until `task` ends (the transfers move on in real
    // time meanwhile); true when it ended within the cap.
    template <class T>
    bool Finish(const Host::Task<T>& task, int maxFrames = 2'000'000) {
        // With frames of 0.0 s the loop's clock stands still, so a request's limit on that clock
        // cannot run out here; the frame cap bounds the wait.
        return loop_.StepUntil([&] { return task.IsCompleted(); }, maxFrames, 0.0);
    }

    // Declared in the order they depend on each other and destroyed in reverse: the client goes
    // while its loop still exists, and the server, whose destructor releases held handlers, goes
    // last.
    Host::Testing::LoopbackServer server_;
    Host::Testing::VirtualLoop loop_;
    Host::HttpClient client_{loop_};
};

TEST_F(HttpTest, ASuccessfulGetHasStatusHeadersAndBody) {
    auto task = client_.Get(server_.Url("/hello"));
    EXPECT_FALSE(task.IsCompleted()) << "the answer comes in a later frame";
    ASSERT_TRUE(Finish(task));
    const Host::HttpResponse& response = task.Result();
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "hello, world");
    EXPECT_EQ(response.Header("x-answer"), "42");
    EXPECT_EQ(response.Header("Content-Type"), "text/plain");
    EXPECT_EQ(client_.ActiveCount(), 0u);
}

// Runs each case twice, through Send, which must complete with the failure as a value, and through
// Get, which must throw it, and expects the same kind and the same wording from both.
TEST_F(HttpTest, FailuresSayWhatWentWrong) {
    struct Case {
        const char* what;
        std::string url;
        Host::HttpOptions options;
        HttpErrorKind kind;
        const char* text;
    };
    Host::HttpOptions small;
    small.maxBodyBytes = 10 * 1024;
    // Has to live through the whole loop: its bound socket keeps the port from being taken by
    // something that would accept.
    const Host::Testing::RefusingPort refusing;
    const Case cases[] = {
        {"a 404", server_.Url("/missing"), {}, HttpErrorKind::Status, "HTTP status 404 Not Found"},
        {"a body over the limit", server_.Url("/big"), small, HttpErrorKind::SizeLimit,
         "larger than the limit of 10240 bytes"},
        {"a chunked body over the limit", server_.Url("/big-chunked"), small,
         HttpErrorKind::SizeLimit, "larger than the limit of 10240 bytes"},
        {"a refused connection",
         "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/",
         {},
         HttpErrorKind::ConnectionRefused,
         "127.0.0.1"},
        {"a redirect loop", server_.Url("/loop"), {}, HttpErrorKind::TooManyRedirects, "redirects"},
        {"a redirect to a file", server_.Url("/to-file"), {}, HttpErrorKind::Unsupported, ""},
        {"another scheme", "ftp://127.0.0.1/x", {}, HttpErrorKind::Unsupported, ""},
        {"a file address", "file:///etc/hostname", {}, HttpErrorKind::Unsupported, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One after the other: the server library's chunked writer races with itself when two
        // chunked answers go out at once (ThreadSanitizer reports it).
        auto sent = client_.Send(c.url, c.options);
        ASSERT_TRUE(Finish(sent));
        auto got = client_.Get(c.url, c.options);
        ASSERT_TRUE(Finish(got));
        const Host::HttpResult& result = sent.Result();
        EXPECT_EQ(result.error, c.kind);
        EXPECT_THAT(result.errorText, HasSubstr("GET " + c.url + " failed: "));
        EXPECT_THAT(result.errorText, HasSubstr(c.text));
        // Result() rethrows the task's failure, so the line after it is reached only when Get
        // succeeded against expectation.
        try {
            (void)got.Result();
            ADD_FAILURE() << "expected HttpError";
        } catch (const Host::HttpError& e) {
            EXPECT_EQ(e.Kind(), c.kind);
            // A request of its own: curl's texts may differ in their timings ("after 0 ms").
            EXPECT_EQ(std::string(e.what()), e.Result().errorText);
            EXPECT_THAT(e.what(), HasSubstr("GET " + c.url + " failed: "));
            EXPECT_THAT(e.what(), HasSubstr(c.text));
        }
    }
}

TEST_F(HttpTest, AnAnnouncedLengthSetsNoMemoryAside) {
    // Memory for 16 MB is not there: only what comes in may be asked for.
    Host::Testing::FailLargeAllocations noLargeBlocks(1u << 20);
    // The refusal holds for this thread alone, where curl's callbacks run as the loop is stepped;
    // the server's threads allocate as usual.
    auto task = client_.Send(server_.Url("/announced"));
    ASSERT_TRUE(Finish(task));
    // The connection closes 15,999,995 bytes short, which counts as a failed transfer; what had
    // arrived stays in the response.
    EXPECT_EQ(task.Result().error, HttpErrorKind::Other) << task.Result().errorText;
    EXPECT_EQ(task.Result().response.body, "short");
    // Checks that no large block was even asked for; a reservation that failed and was quietly
    // skipped would pass the checks above.
    EXPECT_EQ(noLargeBlocks.Refused(), 0u);
}

// One request runs out of memory inside a curl callback while another is in flight beside it. The
// failure has to end up in the first one's result, and the second has to finish normally.
TEST_F(HttpTest, AFailureInsideCurlFailsThatRequestAndNoOther) {
    {
        Host::Testing::FailLargeAllocations noLargeBlocks(1u << 20);
        auto large = client_.Send(server_.Url("/four-mib"));
        auto small = client_.Send(server_.Url("/hello"));
        ASSERT_TRUE(Finish(large));
        ASSERT_TRUE(Finish(small));
        // Without a refusal the test would not have provoked the failure it is about.
        EXPECT_GT(noLargeBlocks.Refused(), 0u);
        EXPECT_EQ(large.Result().error, HttpErrorKind::Other);
        EXPECT_EQ(large.Result().errorText,
                  "GET " + server_.Url("/four-mib") +
                      " failed: the body could not be stored (std::bad_alloc)");
        EXPECT_TRUE(small.Result().Succeeded()) << small.Result().errorText;
        EXPECT_EQ(small.Result().response.body, "hello, world");
    }
    EXPECT_EQ(client_.ActiveCount(), 0u);
    // Same client, same route, memory available again: the 4,194,304 bytes now arrive whole, so
    // the earlier failure left nothing behind that stops later requests.
    auto again = client_.Get(server_.Url("/four-mib"));
    ASSERT_TRUE(Finish(again));
    EXPECT_EQ(again.Result().body.size(), 4u << 20) << "the client goes on";
}

// Uses Send, because Get would turn the 404 into an exception; the error comes beside the status
// and body, not in place of them.
TEST_F(HttpTest, AnErrorStatusKeepsTheResponse) {
    auto task = client_.Send(server_.Url("/missing"));
    ASSERT_TRUE(Finish(task));
    EXPECT_EQ(task.Result().response.status, 404);
    EXPECT_EQ(task.Result().response.body, "no such page");
}

TEST_F(HttpTest, RedirectsAreFollowed) {
    auto task = client_.Get(server_.Url("/old"));
    ASSERT_TRUE(Finish(task));
    EXPECT_EQ(task.Result().status, 200);
    EXPECT_EQ(task.Result().body, "hello, world");
    // The redirect names only a path, so the reported address must have been completed against the
    // server's own.
    EXPECT_EQ(task.Result().url, server_.Url("/hello"));
    EXPECT_EQ(task.Result().Header("Location"), "") << "headers are the final response's";

    Host::HttpOptions none;
    // With no redirect allowed, the single hop from /old to /hello is already one too many.
    none.maxRedirects = 0;
    auto refused = client_.Send(server_.Url("/old"), none);
    ASSERT_TRUE(Finish(refused));
    EXPECT_EQ(refused.Result().error, HttpErrorKind::TooManyRedirects);
}

// Nothing opens the gate during this test, so the answer cannot come. The steps use the default
// frame length, not 0.0, since the limit is meant to be reached on the virtual clock.
TEST_F(HttpTest, ASlowServerRunsIntoTheTimeLimitOfTheLoopsClock) {
    Host::HttpOptions options;
    options.timeout = std::chrono::milliseconds(250);
    auto task = client_.Send(server_.Url("/slow"), options);
    // 1/60 s frames: the limit is passed at the 15th; a few frames spare, none more.
    ASSERT_TRUE(loop_.StepUntil([&] { return task.IsCompleted(); }, 20));
    EXPECT_EQ(task.Result().error, HttpErrorKind::Timeout);
    EXPECT_THAT(task.Result().errorText, HasSubstr("250 ms"));
    EXPECT_EQ(client_.ActiveCount(), 0u);
}

TEST_F(HttpTest, AnOwnerThatGoesTakesItsRequestWithIt) {
    auto scope = std::make_shared<Host::TaskScope>();
    std::optional<std::string> body;
    bool canceled = false;
    Host::Task<> owned;
    {
        // While this lives the scope is the current one, so the task started below belongs to it
        // and ends with it.
        Host::TaskScope::Enter enter(scope.get());
        owned = Host::StartTask([&]() -> Host::Task<> {
            try {
                body = (co_await client_.Get(server_.Url("/slow"))).body;
            } catch (const Host::OperationCanceledError&) {
                canceled = true;
                // Passed on so that the task itself ends as cancelled, which IsCanceled() checks
                // below; swallowing it would let the task complete normally.
                throw;
            }
        });
    }
    // Until the server holds the request: it is under way, its answer not sent.
    ASSERT_TRUE(loop_.StepUntil([&] { return server_.HeldBack().Waiting() == 1; }, 2'000'000, 0.0));
    EXPECT_EQ(client_.ActiveCount(), 1u);

    scope->End();  // what destroying the owning component does
    // No frame has run since End, so the cancellation must have reached the coroutine and removed
    // the transfer within that call.
    EXPECT_TRUE(canceled);
    EXPECT_TRUE(owned.IsCanceled());
    EXPECT_EQ(client_.ActiveCount(), 0u) << "the transfer left the multi handle";

    // The server answers now; nothing of the gone request may run.
    server_.HeldBack().Open();
    // A second request gives the loop frames in which the late answer could still be delivered;
    // body must stay unset through them.
    auto after = client_.Get(server_.Url("/hello"));
    ASSERT_TRUE(Finish(after));
    EXPECT_FALSE(body);
}

// Small and large answers alternate and run side by side, so a body delivered to the wrong request
// shows up as a wrong size: 12 bytes for even indices, 102,400 for odd ones.
TEST_F(HttpTest, ManyRequestsAtOnceEachGetTheirOwnAnswer) {
    std::vector<Host::Task<Host::HttpResponse>> tasks;
    for (int i = 0; i < 40; ++i)
        tasks.push_back(client_.Get(server_.Url(i % 2 == 0 ? "/hello" : "/big")));
    EXPECT_EQ(client_.ActiveCount(), 40u);
    for (const auto& task : tasks) ASSERT_TRUE(Finish(task));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(tasks[i].Result().body.size(), i % 2 == 0 ? 12u : 100u * 1024) << i;
}

// Builds its own server, loop and client in place of the fixture, because the client has to be
// destroyed in mid-test while the loop goes on.
TEST(HttpClientTest, ClosingTheClientEndsItsRequestsWithAnError) {
    Host::Testing::LoopbackServer server;
    server.Routes().Get("/slow", [&server](const httplib::Request&, httplib::Response& res) {
        server.HeldBack().Wait();
        res.set_content("late", "text/plain");
    });
    server.Start();
    Host::Testing::VirtualLoop loop;
    auto client = std::make_unique<Host::HttpClient>(loop);
    auto task = client->Send(server.Url("/slow"));
    loop.Steps(3, 0.0);
    client.reset();
    EXPECT_FALSE(task.IsCompleted()) << "its task resumes in the loop, not inside the destructor";
    // One frame is enough: the task is resumed at the next update even though the client that made
    // it is gone.
    loop.Step(0.0);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result().error, HttpErrorKind::Other);
    EXPECT_THAT(task.Result().errorText, HasSubstr("the HTTP client was closed"));
}

TEST(HttpClientTest, TheHttpStackComesUpWithTheFirstRequest) {
    Host::Testing::LoopbackServer server;
    server.Routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello", "text/plain");
    });
    server.Start();
    Host::Testing::VirtualLoop loop;
    Host::HttpClient client(loop);
    loop.Steps(3, 0.0);
    EXPECT_FALSE(client.Started()) << "no request, no HTTP stack";
    auto task = client.Get(server.Url("/hello"));
    EXPECT_TRUE(client.Started());
    EXPECT_FALSE(task.IsCompleted()) << "the request goes out in a frame, as any other";
    ASSERT_TRUE(loop.StepUntil([&] { return task.IsCompleted(); }, 2'000'000, 0.0));
    EXPECT_EQ(task.Result().body, "hello");
}

TEST(HttpClientTest, TheProgramDoesNotLinkLibcurl) {
    const std::vector<std::string> needed = Host::Testing::LinkedLibraries();
    ASSERT_FALSE(needed.empty()) << "the program's dynamic section was not read";
    // Shows that the list is real, so that the absence of libcurl from it means something.
    EXPECT_THAT(needed, Contains(HasSubstr("libc.so")));
    EXPECT_THAT(needed, Not(Contains(HasSubstr("libcurl"))))
        << "libcurl is loaded at the first request, not with the program";
}

// Covers two ways for the load to fail: a file that the dynamic linker does not find, and one that
// opens but lacks a curl function.
TEST(HttpClientTest, ALibcurlThatCannotBeLoadedFailsTheRequestAndSaysWhy) {
    struct Case {
        const char* library;
        const char* cause;
    };
    for (const Case& c : {
             Case{"libblockfall-no-such-library.so.1",
                  "The library 'libblockfall-no-such-library.so.1' could not be loaded"},
             // A library that loads but is not libcurl.
             Case{"libm.so.6", "The library 'libm.so.6' has no 'curl_global_init'."},
         }) {
        SCOPED_TRACE(c.library);
        Host::Testing::VirtualLoop loop;
        Host::HttpClient client(loop, c.library);
        // Twice, because a failed load must not count as started: the second request has to try
        // again and fail with the same cause.
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto task = client.Send("http://127.0.0.1:9/hello");
            // No frame is stepped: the failure is known inside Send, so the task comes back
            // already completed and no connection is tried.
            ASSERT_TRUE(task.IsCompleted()) << "nothing to wait for";
            const Host::HttpResult& result = task.Result();
            EXPECT_EQ(result.error, HttpErrorKind::Other);
            EXPECT_THAT(result.errorText, HasSubstr("GET http://127.0.0.1:9/hello failed: "));
            EXPECT_THAT(result.errorText, HasSubstr(c.cause));
            EXPECT_FALSE(client.Started());
            EXPECT_EQ(client.ActiveCount(), 0u);
        }
        auto get = client.Get("http://127.0.0.1:9/hello");
        ASSERT_TRUE(get.IsCompleted());
        EXPECT_THROW(get.Result(), Host::HttpError);
    }
}

// Current() must follow the client's life: null before it, its address while it runs, null again
// after the block. A second client is refused by its constructor.
TEST(HttpClientTest, OneClientAtATime) {
    Host::Testing::VirtualLoop loop;
    EXPECT_EQ(Host::HttpClient::Current(), nullptr);
    EXPECT_THROW(Host::HttpClient::Require(), Host::InvalidOperationError);
    {
        Host::HttpClient client(loop);
        EXPECT_EQ(&Host::HttpClient::Require(), &client);
        EXPECT_THROW(Host::HttpClient second(loop), Host::InvalidOperationError);
    }
    EXPECT_EQ(Host::HttpClient::Current(), nullptr);
}

}  // namespace
