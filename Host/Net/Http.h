#pragma once
// Host::HttpClient: HTTP GET over libcurl's multi interface, polled once per frame.
//
// The client plugs into the update phase of its loop: each frame it asks which of curl's sockets
// are ready (poll(2) with a zero timeout), lets curl act on them, in turn and within a time
// budget per frame (kFrameBudget), then ends the transfers that are done, resuming their tasks
// there. No call here waits. Each request is a Task that belongs to
// the scope current when it is made (Host/Frame/TaskScope.h): when its owner goes, the request's
// await is cancelled, its easy handle leaves the multi handle and is freed, and no curl callback
// runs for it after that.
//
// Limits, per request (HttpOptions), with these defaults:
//   timeout         30 s for the whole transfer, counted on the loop's clock (Scheduler::Realtime:
//                   the wall clock, or the virtual clock of a headless loop) and by curl itself
//   connect timeout 10 s
//   body size       16 MiB; a larger body fails the request as soon as it is seen
//   redirects       up to 5 followed
// A body grows as it comes in (nothing is set aside for what a server announces). No exception
// leaves a curl callback: a failure there (out of memory) ends that one request with an Other
// error that says so, and the others go on. Only http and https are spoken, redirects included.
//
// The HTTP stack comes up with the first request, not with the client: libcurl is loaded then
// (kCurlLibrary, opened at run time: the program does not link it, so a start maps none of it and
// of its TLS, name and compression libraries), initialised (once for the process) and the
// client's multi handle made, so that a start with no download costs none of it. When the library
// cannot be loaded, that request fails with an Other error that names it and why; the next
// request tries again.
//
// One client at a time, on the main thread (like the scene host).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Host/Core/Errors.h"
#include "Host/Frame/Loop.h"
#include "Host/Frame/Task.h"

namespace Host {

struct HttpOptions {
    std::chrono::milliseconds timeout{30'000};
    std::chrono::milliseconds connectTimeout{10'000};
    std::size_t maxBodyBytes = 16u << 20;
    int maxRedirects = 5;
};

struct HttpResponse {
    long status = 0;
    // The header lines of the final response (after redirects), in order, names as sent.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The address that answered (after redirects).
    std::string url;

    // The value of the first header named `name` (case-insensitive), or "".
    std::string Header(std::string_view name) const;
};

enum class HttpErrorKind : std::uint8_t {
    None,               // the request succeeded (a 2xx status)
    Status,             // the server answered with a status outside 2xx
    Timeout,            // the time limit or the connect limit ran out
    SizeLimit,          // the body was larger than the limit
    ConnectionRefused,  // nothing accepted the connection
    HostNotFound,       // the host name did not resolve
    TooManyRedirects,
    Unsupported,  // an address that is not http or https (also after a redirect)
    Other,        // any other transfer failure; the text says which
};

// The end of one request: the response as far as it came, and what went wrong.
struct HttpResult {
    HttpErrorKind error = HttpErrorKind::None;
    // "" on success; otherwise a sentence naming the address and the cause.
    std::string errorText;
    HttpResponse response;

    bool Succeeded() const noexcept { return error == HttpErrorKind::None; }
};

// The failure of HttpClient::Get: an IOError whose message is the result's error text.
class HttpError : public IOError {
public:
    explicit HttpError(HttpResult result);
    HttpErrorKind Kind() const noexcept { return result_.error; }
    long Status() const noexcept { return result_.response.status; }
    const HttpResult& Result() const noexcept { return result_; }

private:
    HttpResult result_;
};

class HttpClient {
public:
    // The time a frame spends moving transfers on at most (checked after each socket served):
    // data that came in beyond it waits for the next frame.
    static constexpr std::chrono::microseconds kFrameBudget{500};

    // The file libcurl is loaded from (the dynamic linker looks it up).
    static constexpr const char* kCurlLibrary = "libcurl.so.4";

    // Plugs into `loop`'s update phase; InvalidOperationError when another client is running.
    // `library`: where libcurl is loaded from at the first request.
    explicit HttpClient(Loop& loop, std::string library = kCurlLibrary);
    // Frees every transfer still running; their tasks end with an Other error at the next frame
    // update (or are cancelled with the loop).
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The running client, or null.
    static HttpClient* Current();
    // The running client; InvalidOperationError when there is none.
    static HttpClient& Require();

    // A GET of `url` that completes with the result whatever the server answered; it fails only
    // when cancelled.
    Task<HttpResult> Send(std::string url, HttpOptions options = {});
    // A GET of `url` that completes with the response of a 2xx status and fails with HttpError
    // otherwise.
    Task<HttpResponse> Get(std::string url, HttpOptions options = {});

    // Transfers running now.
    std::size_t ActiveCount() const noexcept;
    // Whether the HTTP stack is up for this client: from its first request on.
    bool Started() const noexcept;

    class Transfer;

private:
    friend class Transfer;
    void Poll();
    // Brings the HTTP stack up when it is not yet; IOError when libcurl cannot be loaded,
    // InvalidOperationError when it cannot start.
    void Begin();
    // Lets curl act on the sockets that are ready, within kFrameBudget.
    void Serve();
    void Start(Transfer& transfer);
    void Admit(Transfer& transfer);
    void Remove(Transfer& transfer) noexcept;

    struct Multi;
    Loop& loop_;
    Loop::HandlerId handler_;
    std::unique_ptr<Multi> multi_;
};

}  // namespace Host
