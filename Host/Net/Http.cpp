#include "Host/Net/Http.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <coroutine>
#include <cstdio>
#include <map>
#include <optional>
#include <unordered_map>

#include "Host/Core/SharedLibrary.h"
#include "Host/Frame/Scheduler.h"

namespace Host {
namespace {

HttpClient* sCurrent = nullptr;

// libcurl's functions, taken from the library when the first request needs them.
struct CurlApi {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_setopt) multi_setopt = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_socket_action) multi_socket_action = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_strerror) multi_strerror = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;

    explicit CurlApi(const SharedLibrary& library) {
        library.Bind(global_init, "curl_global_init");
        library.Bind(global_cleanup, "curl_global_cleanup");
        library.Bind(easy_init, "curl_easy_init");
        library.Bind(easy_setopt, "curl_easy_setopt");
        library.Bind(easy_getinfo, "curl_easy_getinfo");
        library.Bind(easy_cleanup, "curl_easy_cleanup");
        library.Bind(easy_strerror, "curl_easy_strerror");
        library.Bind(multi_init, "curl_multi_init");
        library.Bind(multi_setopt, "curl_multi_setopt");
        library.Bind(multi_add_handle, "curl_multi_add_handle");
        library.Bind(multi_remove_handle, "curl_multi_remove_handle");
        library.Bind(multi_socket_action, "curl_multi_socket_action");
        library.Bind(multi_info_read, "curl_multi_info_read");
        library.Bind(multi_strerror, "curl_multi_strerror");
        library.Bind(multi_cleanup, "curl_multi_cleanup");
        if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw InvalidOperationError("libcurl could not be initialised.");
    }
    ~CurlApi() { global_cleanup(); }
    CurlApi(const CurlApi&) = delete;
    CurlApi& operator=(const CurlApi&) = delete;
};

// The library `file` loaded and initialised once for the process (curl_global_init, undone at
// the process's end). A failure is not kept: the next request tries again.
const CurlApi& LoadCurl(const std::string& file) {
    static std::map<std::string, std::unique_ptr<CurlApi>> loaded;
    if (auto it = loaded.find(file); it != loaded.end()) return *it->second;
    auto api = std::make_unique<CurlApi>(SharedLibrary::Open(file));
    return *loaded.emplace(file, std::move(api)).first->second;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::string HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoringCase(key, name)) return value;
    return {};
}

HttpError::HttpError(HttpResult result) : IOError(result.errorText), result_(std::move(result)) {}

struct HttpClient::Multi {
    std::string library;            // the file libcurl is loaded from
    const CurlApi* curl = nullptr;  // from the first request on
    CURLM* handle = nullptr;
    std::vector<Transfer*> waiting;   // not yet in the multi handle: admitted a batch at a time
    std::vector<Transfer*> active;    // in the multi handle
    std::vector<Transfer*> finished;  // out of it, their tasks not resumed yet
    // The sockets curl wants watched, and what for (CURL_POLL_IN, _OUT, _INOUT).
    std::unordered_map<curl_socket_t, int> sockets;
    // When curl wants its timeout action (steady clock); none while it wants none.
    std::optional<std::chrono::steady_clock::time_point> timer;
    std::vector<pollfd> polled;  // kept to reuse its storage
    std::size_t nextSocket = 0;  // where the next frame starts serving ready sockets

    // No exception may leave a curl callback: one that cannot keep its socket watched fails the
    // transfer it belongs to (an error returned to curl would end every transfer).
    static int OnSocket(CURL* easy, curl_socket_t socket, int what, void* self, void*) noexcept;
    static int OnTimer(CURLM*, long milliseconds, void* self) noexcept {
        auto& m = *static_cast<Multi*>(self);
        if (milliseconds < 0) {
            m.timer.reset();
        } else {
            m.timer = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        }
        return 0;
    }
};

// One request: its easy handle, what has come in so far, and the suspended task waiting for it.
// It lives in the frame of HttpClient::Send and is the awaiter of its one co_await.
class HttpClient::Transfer {
public:
    Transfer(HttpClient& client, std::string url, const HttpOptions& options)
        : options_(options), url_(std::move(url)) {
        result_.response.url = url_;
        try {
            client.Begin();
        } catch (const std::exception& e) {
            Fail(HttpErrorKind::Other, e.what());
            return;
        }
        curl_ = client.multi_->curl;
        easy_ = curl_->easy_init();
        if (!easy_) {
            Fail(HttpErrorKind::Other, "libcurl could not make a transfer");
            return;
        }
        errorBuffer_[0] = '\0';
        const long timeout = static_cast<long>(options_.timeout.count());
        curl_->easy_setopt(easy_, CURLOPT_URL, url_.c_str());
        curl_->easy_setopt(easy_, CURLOPT_PRIVATE, this);
        curl_->easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
        curl_->easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_->easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_->easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_->easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
        curl_->easy_setopt(easy_, CURLOPT_MAXREDIRS, static_cast<long>(options_.maxRedirects));
        curl_->easy_setopt(easy_, CURLOPT_TIMEOUT_MS, timeout);
        curl_->easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS,
                           static_cast<long>(options_.connectTimeout.count()));
        curl_->easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE,
                           static_cast<curl_off_t>(options_.maxBodyBytes));
        curl_->easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");  // every coding curl can decode
        curl_->easy_setopt(easy_, CURLOPT_USERAGENT, "Blockfall");
        curl_->easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_->easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        curl_->easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_->easy_setopt(easy_, CURLOPT_HEADERDATA, this);
        deadline_ = Scheduler::Instance().Realtime() +
                    static_cast<Nanoseconds>(options_.timeout.count()) * kNanosPerMilli;
        client.Start(*this);
    }
    ~Transfer() {
        if (client_) client_->Remove(*this);
        if (easy_) curl_->easy_cleanup(easy_);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // The awaiter: ready at once when the transfer could not start.
    bool await_ready() const noexcept { return done_; }
    void await_suspend(std::coroutine_handle<> h) noexcept {
        waiter_ = h;
        epoch_ = Scheduler::Instance().Epoch();
    }
    void await_resume() const noexcept {}
    void await_cancel(std::coroutine_handle<>) noexcept {
        waiter_ = {};
        if (client_) client_->Remove(*this);
    }

    HttpResult TakeResult() { return std::move(result_); }

private:
    friend class HttpClient;

    // The body grows as it comes in: what a server announces (Content-Length) is no reason to
    // set memory aside. A failure to store it (out of memory) fails this transfer alone: curl
    // ends it with a write error when a callback takes less than it was given.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count,
                              void* self) noexcept {
        auto& t = *static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        if (t.result_.response.body.size() + n > t.options_.maxBodyBytes) {
            t.tooLarge_ = true;
            return 0;
        }
        try {
            t.result_.response.body.append(data, n);
        } catch (const std::exception& e) {
            t.Stop("the body could not be stored", e.what());
            return 0;
        } catch (...) {
            t.Stop("the body could not be stored", "unknown failure");
            return 0;
        }
        return n;
    }
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count,
                                void* self) noexcept {
        auto& t = *static_cast<Transfer*>(self);
        try {
            return t.TakeHeader(std::string_view(data, size * count));
        } catch (const std::exception& e) {
            t.Stop("a header could not be stored", e.what());
            return 0;
        } catch (...) {
            t.Stop("a header could not be stored", "unknown failure");
            return 0;
        }
    }

    // Marks the transfer as ended by a callback's failure; copies into storage of its own, since
    // nothing may be allocated now.
    void Stop(const char* what, const char* cause) noexcept {
        if (stopped_[0] != '\0') return;
        std::snprintf(stopped_, sizeof stopped_, "%s (%s)", what, cause);
    }
    bool Stopped() const noexcept { return stopped_[0] != '\0'; }

    std::size_t TakeHeader(std::string_view data) {
        const std::size_t n = data.size();
        const std::string_view line = Trim(data);
        if (line.starts_with("HTTP/")) {
            // The status line of a new response (the first, or one after a redirect).
            result_.response.headers.clear();
            const std::size_t code = line.find(' ');
            const std::size_t reason =
                code == std::string_view::npos ? code : line.find(' ', code + 1);
            reason_ = reason == std::string_view::npos ? "" : std::string(line.substr(reason + 1));
        } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            result_.response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                                  std::string(Trim(line.substr(colon + 1))));
        }
        return n;
    }

    void Fail(HttpErrorKind kind, std::string_view cause) {
        result_.error = kind;
        result_.errorText = fmt::format("GET {0} failed: {1}", url_, cause);
        done_ = true;
    }

    // Fills the result from how curl ended the transfer.
    void Complete(CURLcode code) {
        long status = 0;
        curl_->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        result_.response.status = status;
        if (char* effective = nullptr;
            curl_->easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
            result_.response.url = effective;
        const std::string detail = errorBuffer_[0] ? errorBuffer_ : curl_->easy_strerror(code);
        if (Stopped()) return Fail(HttpErrorKind::Other, stopped_);
        if (code == CURLE_OK) {
            if (status >= 200 && status < 300) {
                done_ = true;
                return;
            }
            result_.error = HttpErrorKind::Status;
            result_.errorText = fmt::format("GET {0} failed: HTTP status {1}{2}{3}", url_, status,
                                            reason_.empty() ? "" : " ", reason_);
            done_ = true;
            return;
        }
        if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
            Fail(HttpErrorKind::SizeLimit,
                 fmt::format("the body is larger than the limit of {0} bytes",
                             options_.maxBodyBytes));
            return;
        }
        switch (code) {
            case CURLE_OPERATION_TIMEDOUT:
                return Fail(HttpErrorKind::Timeout, detail);
            case CURLE_COULDNT_CONNECT:
                return Fail(HttpErrorKind::ConnectionRefused, detail);
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
                return Fail(HttpErrorKind::HostNotFound, detail);
            case CURLE_TOO_MANY_REDIRECTS:
                return Fail(HttpErrorKind::TooManyRedirects, detail);
            case CURLE_UNSUPPORTED_PROTOCOL:
                return Fail(HttpErrorKind::Unsupported, detail);
            default:
                return Fail(HttpErrorKind::Other, detail);
        }
    }

    HttpOptions options_;
    std::string url_;
    const CurlApi* curl_ = nullptr;
    CURL* easy_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE];
    char stopped_[160] = "";  // why a callback stopped the transfer, or ""
    HttpResult result_;
    std::string reason_;
    Nanoseconds deadline_ = 0;
    bool tooLarge_ = false;
    bool done_ = false;
    bool inMulti_ = false;
    HttpClient* client_ = nullptr;
    std::coroutine_handle<> waiter_;
    std::uint64_t epoch_ = 0;
};

int HttpClient::Multi::OnSocket(CURL* easy, curl_socket_t socket, int what, void* self,
                                void*) noexcept {
    auto& m = *static_cast<Multi*>(self);
    if (what == CURL_POLL_REMOVE) {
        m.sockets.erase(socket);
        return 0;
    }
    try {
        m.sockets[socket] = what;
    } catch (...) {
        Transfer* t = nullptr;
        if (easy && m.curl->easy_getinfo(easy, CURLINFO_PRIVATE, &t) == CURLE_OK && t)
            t->Stop("its connection could not be watched", "out of memory");
    }
    return 0;
}

HttpClient::HttpClient(Loop& loop, std::string library)
    : loop_(loop), multi_(std::make_unique<Multi>()) {
    multi_->library = std::move(library);
    if (sCurrent) throw InvalidOperationError("An HTTP client is running already: one at a time.");
    handler_ = loop_.AddHandler(LoopPhase::Update, [this] { Poll(); });
    sCurrent = this;
}

bool HttpClient::Started() const noexcept {
    return multi_->handle != nullptr;
}

void HttpClient::Begin() {
    if (multi_->handle) return;
    multi_->curl = &LoadCurl(multi_->library);
    CURLM* handle = multi_->curl->multi_init();
    if (!handle) throw InvalidOperationError("libcurl could not make a multi handle.");
    multi_->curl->multi_setopt(handle, CURLMOPT_SOCKETFUNCTION, &Multi::OnSocket);
    multi_->curl->multi_setopt(handle, CURLMOPT_SOCKETDATA, multi_.get());
    multi_->curl->multi_setopt(handle, CURLMOPT_TIMERFUNCTION, &Multi::OnTimer);
    multi_->curl->multi_setopt(handle, CURLMOPT_TIMERDATA, multi_.get());
    multi_->handle = handle;
}

HttpClient::~HttpClient() {
    loop_.RemoveHandler(handler_);
    sCurrent = nullptr;
    std::vector<Transfer*> left = multi_->waiting;
    left.insert(left.end(), multi_->active.begin(), multi_->active.end());
    left.insert(left.end(), multi_->finished.begin(), multi_->finished.end());
    for (Transfer* t : left) {
        Remove(*t);
        if (!t->done_) t->Fail(HttpErrorKind::Other, "the HTTP client was closed");
        if (auto h = std::exchange(t->waiter_, {})) Scheduler::Instance().Resume(h, t->epoch_);
    }
    if (multi_->handle) multi_->curl->multi_cleanup(multi_->handle);
}

HttpClient* HttpClient::Current() {
    return sCurrent;
}

HttpClient& HttpClient::Require() {
    if (!sCurrent)
        throw InvalidOperationError(
            "No HTTP client is running: create a Host::HttpClient on the loop first.");
    return *sCurrent;
}

std::size_t HttpClient::ActiveCount() const noexcept {
    return multi_->waiting.size() + multi_->active.size();
}

void HttpClient::Start(Transfer& transfer) {
    transfer.client_ = this;
    multi_->waiting.push_back(&transfer);
}

void HttpClient::Admit(Transfer& transfer) {
    if (const CURLMcode code = multi_->curl->multi_add_handle(multi_->handle, transfer.easy_);
        code != CURLM_OK) {
        transfer.Fail(HttpErrorKind::Other, multi_->curl->multi_strerror(code));
        multi_->finished.push_back(&transfer);
        return;
    }
    transfer.inMulti_ = true;
    multi_->active.push_back(&transfer);
}

void HttpClient::Remove(Transfer& transfer) noexcept {
    if (transfer.inMulti_) {
        multi_->curl->multi_remove_handle(multi_->handle, transfer.easy_);
        transfer.inMulti_ = false;
    }
    std::erase(multi_->waiting, &transfer);
    std::erase(multi_->active, &transfer);
    std::erase(multi_->finished, &transfer);
    transfer.client_ = nullptr;
}

void HttpClient::Serve() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    int running = 0;
    // New transfers join one at a time while half the budget lasts (at least one per frame):
    // curl starts every transfer it is given in one call, and starting one costs about a tenth of
    // a millisecond (its connection is looked up, checked and the request sent), so a hundred at
    // once would make one long frame.
    for (bool first = true;
         !multi_->waiting.empty() && (first || Clock::now() - start < kFrameBudget / 2);
         first = false) {
        Transfer* t = multi_->waiting.front();
        multi_->waiting.erase(multi_->waiting.begin());
        Admit(*t);
        multi_->curl->multi_socket_action(multi_->handle, CURL_SOCKET_TIMEOUT, 0, &running);
    }
    if (multi_->timer && *multi_->timer <= Clock::now()) {
        multi_->timer.reset();
        multi_->curl->multi_socket_action(multi_->handle, CURL_SOCKET_TIMEOUT, 0, &running);
    }

    // Which sockets can go on without waiting: poll(2) with a zero timeout.
    auto& polled = multi_->polled;
    polled.clear();
    for (const auto& [socket, what] : multi_->sockets) {
        short events = 0;
        if (what & CURL_POLL_IN) events |= POLLIN;
        if (what & CURL_POLL_OUT) events |= POLLOUT;
        polled.push_back({socket, events, 0});
    }
    if (polled.empty() || ::poll(polled.data(), polled.size(), 0) <= 0) return;

    // Ready sockets are served in turn, starting where the last frame stopped, until the frame's
    // budget is spent; the rest are served first in the next frame. curl may change its socket
    // list meanwhile: an entry that it dropped is answered as an unknown socket.
    const std::size_t count = polled.size();
    const std::size_t first = multi_->nextSocket % count;
    for (std::size_t k = 0; k < count; ++k) {
        const pollfd& p = polled[(first + k) % count];
        if (p.revents == 0) continue;
        int mask = 0;
        if (p.revents & (POLLIN | POLLHUP)) mask |= CURL_CSELECT_IN;
        if (p.revents & POLLOUT) mask |= CURL_CSELECT_OUT;
        if (p.revents & (POLLERR | POLLNVAL)) mask |= CURL_CSELECT_ERR;
        multi_->curl->multi_socket_action(multi_->handle, p.fd, mask, &running);
        if (Clock::now() - start >= kFrameBudget) {
            multi_->nextSocket = first + k + 1;
            return;
        }
    }
    multi_->nextSocket = first;
}

Task<HttpResult> HttpClient::Send(std::string url, HttpOptions options) {
    Transfer transfer(*this, std::move(url), options);
    co_await transfer;
    co_return transfer.TakeResult();
}

Task<HttpResponse> HttpClient::Get(std::string url, HttpOptions options) {
    HttpResult result = co_await Send(std::move(url), options);
    if (!result.Succeeded()) throw HttpError(std::move(result));
    co_return std::move(result.response);
}

void HttpClient::Poll() {
    if (multi_->waiting.empty() && multi_->active.empty() && multi_->finished.empty()) return;
    Serve();

    auto finish = [this](Transfer& t) {
        if (t.inMulti_) multi_->curl->multi_remove_handle(multi_->handle, t.easy_);
        t.inMulti_ = false;
        std::erase(multi_->waiting, &t);
        std::erase(multi_->active, &t);
        multi_->finished.push_back(&t);
    };
    int left = 0;
    while (CURLMsg* message = multi_->curl->multi_info_read(multi_->handle, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        multi_->curl->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
        const CURLcode code = message->data.result;  // the message dies with the removal
        t->Complete(code);
        finish(*t);
    }
    const Nanoseconds now = Scheduler::Instance().Realtime();
    for (auto* list : {&multi_->waiting, &multi_->active}) {
        for (std::size_t i = 0; i < list->size();) {
            Transfer& t = *(*list)[i];
            if (t.Stopped()) {
                // A socket it needs is not watched: it would wait to its time limit.
                t.Fail(HttpErrorKind::Other, t.stopped_);
            } else if (now >= t.deadline_) {
                t.Fail(HttpErrorKind::Timeout,
                       fmt::format("no whole answer within {0} ms", t.options_.timeout.count()));
            } else {
                ++i;
                continue;
            }
            finish(t);
        }
    }

    // A resumed task may cancel or destroy other finished transfers; each is taken from the
    // front of the live list, which they leave when they go.
    while (!multi_->finished.empty()) {
        Transfer& t = *multi_->finished.front();
        multi_->finished.erase(multi_->finished.begin());
        t.client_ = nullptr;
        if (auto h = std::exchange(t.waiter_, {})) Scheduler::Instance().Resume(h, t.epoch_);
    }
}

}  // namespace Host
