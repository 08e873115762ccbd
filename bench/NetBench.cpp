// Downloads: 100 concurrent GETs of 100 KB from a loopback server, through Host::HttpClient on a
// frame loop and through a plain curl_multi program (the peer), against the same server in the
// same run. Throughput is bytes per second of each (compare BM_HostClient to BM_PlainCurlMulti);
// the loop's figures are the work time of its frames while the downloads run, which is the whole
// frame here: the loop runs frame after frame with nothing else to do.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Host/Frame/Loop.h"
#include "Host/Net/Http.h"
#include "Host/Net/Tests/LoopbackServer.h"

namespace {

constexpr int kDownloads = 100;
constexpr std::size_t kBytes = 100 * 1024;

Host::Testing::LoopbackServer& Server() {
    static Host::Testing::LoopbackServer* server = [] {
        auto* s = new Host::Testing::LoopbackServer;  // lives to the end of the process
        static const std::string blob(kBytes, 'x');
        s->Routes().set_keep_alive_max_count(1'000'000);
        s->Routes().Get("/blob", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(blob, "application/octet-stream");
        });
        s->Start();
        return s;
    }();
    return *server;
}

// Keeps the body, as a download does (the client keeps each one in its response).
std::size_t Keep(char* data, std::size_t size, std::size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// The peer: one multi handle kept across iterations (its connection cache too, as the client
// keeps its own), fresh easy handles each round, curl_multi_poll between performs.
void BM_PlainCurlMulti(benchmark::State& state) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const std::string url = Server().Url("/blob");
    CURLM* multi = curl_multi_init();
    std::size_t total = 0;
    for (auto _ : state) {
        std::vector<CURL*> handles;
        std::vector<std::string> received(kDownloads);
        for (int i = 0; i < kDownloads; ++i) {
            CURL* easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Keep);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received[i]);
            curl_multi_add_handle(multi, easy);
            handles.push_back(easy);
        }
        int running = 0;
        do {
            curl_multi_perform(multi, &running);
            if (running) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        } while (running);
        for (CURL* easy : handles) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        for (const std::string& r : received) {
            if (r.size() != kBytes) state.SkipWithError("a download came short");
            total += r.size();
        }
    }
    curl_multi_cleanup(multi);
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
}

void BM_HostClient(benchmark::State& state) {
    const std::string url = Server().Url("/blob");
    Host::Loop loop(Host::ClockKind::Real);
    Host::HttpClient client(loop);
    std::vector<double> frameMicros;
    std::size_t total = 0;
    for (auto _ : state) {
        std::vector<Host::Task<Host::HttpResponse>> tasks;
        for (int i = 0; i < kDownloads; ++i) tasks.push_back(client.Get(url));
        auto allDone = [&] {
            return std::all_of(tasks.begin(), tasks.end(),
                               [](const auto& t) { return t.IsCompleted(); });
        };
        while (!allDone()) {
            const auto start = std::chrono::steady_clock::now();
            loop.FrameNow();
            const auto end = std::chrono::steady_clock::now();
            frameMicros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        for (const auto& t : tasks) {
            if (!t.IsCompletedSuccessfully() || t.Result().body.size() != kBytes) {
                state.SkipWithError("a download failed or came short");
                break;
            }
            total += t.Result().body.size();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
    std::sort(frameMicros.begin(), frameMicros.end());
    if (!frameMicros.empty()) {
        state.counters["frames"] = static_cast<double>(frameMicros.size());
        state.counters["frame_max_us"] = frameMicros.back();
        state.counters["frame_p99_us"] = frameMicros[static_cast<std::size_t>(
            0.99 * static_cast<double>(frameMicros.size() - 1))];
    }
}

BENCHMARK(BM_PlainCurlMulti)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_HostClient)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlainCurlMulti)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_HostClient)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
