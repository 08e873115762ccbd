// Figures of the host core: task await cost, frame resumption, subject delivery.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "AllocationCounter.h"
#include "Host/Frame/Awaitables.h"
#include "Host/Rx/Subject.h"
#include "Host/Testing/VirtualLoop.h"

namespace {

Host::Task<int> CompletesAtOnce(int v) { co_return v + 1; }

// One awaited task that never suspends, per iteration.
void BM_AwaitCompletedTask(benchmark::State& state) {
    Host::Testing::VirtualLoop loop;
    const auto before = bench::gAllocations.load();
    auto run = [&]() -> Host::Task<> {
        int v = 0;
        for (auto _ : state) {
            v = co_await CompletesAtOnce(v);
            benchmark::DoNotOptimize(v);
        }
    };
    auto task = run();
    const auto allocations = bench::gAllocations.load() - before - 1;  // less the caller's frame
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AwaitCompletedTask);

// One frame in which 10,000 tasks waiting on NextFrame resume (and wait again).
void BM_Resume10000NextFrameWaiters(benchmark::State& state) {
    Host::Testing::VirtualLoop loop;
    bool running = true;
    auto waiter = [&]() -> Host::Task<> {
        while (running) co_await Host::NextFrame();
    };
    std::vector<Host::Task<>> tasks;
    tasks.reserve(10000);
    for (int i = 0; i < 10000; ++i) tasks.push_back(waiter());
    for (auto _ : state) loop.Step();
    running = false;
    loop.Step();
    state.counters["tasks"] = 10000;
}
BENCHMARK(BM_Resume10000NextFrameWaiters)->Unit(benchmark::kMicrosecond);

void BM_SubjectDeliveryToOneSubscriber(benchmark::State& state) {
    Host::Rx::Subject<int> subject;
    int sum = 0;
    auto sub = subject.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) subject.OnNext(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SubjectDeliveryToOneSubscriber);

// Peer of the subject's delivery: a plain loop over a vector holding one std::function.
void BM_PeerFunctionVectorOneHandler(benchmark::State& state) {
    int sum = 0;
    std::vector<std::function<void(const int&)>> handlers;
    handlers.emplace_back([&sum](int v) { sum += v; });
    for (auto _ : state)
        for (const auto& handler : handlers) handler(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PeerFunctionVectorOneHandler);

void BM_SubjectSubscribeAndDispose(benchmark::State& state) {
    Host::Rx::Subject<int> subject;
    auto keep = subject.Subscribe([](int) {});
    int sum = 0;
    for (auto _ : state) {
        auto sub = subject.Subscribe([&sum](int v) { sum += v; });
        sub->Dispose();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SubjectSubscribeAndDispose);

}  // namespace

BENCHMARK_MAIN();
