#pragma once
// Frame times for the benchmarks that compare whole frames with a bare SDL peer: each frame timed
// on its own, reported as the median, the 99th percentile and the maximum in milliseconds
// (counters p50_ms, p99_ms, max_ms), since a mean hides the slow frames that a player sees.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// Runs `frame` `frames` times per benchmark iteration, timing each, and reports the times.
template <class Frame>
void TimeFrames(benchmark::State& state, int frames, Frame&& frame) {
    std::vector<double> ms;
    for (auto _ : state) {
        for (int f = 0; f < frames; ++f) {
            const auto start = std::chrono::steady_clock::now();
            frame();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["max_ms"] = ms.back();
}

}  // namespace bench
