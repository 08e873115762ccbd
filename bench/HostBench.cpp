// Figures of the host core: task await cost, frame resumption, subject delivery. Each task figure
// has a peer in the same run: a bare coroutine type with nothing but the language's machinery.

#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
#include <functional>
#include <vector>

#include "AllocationCounter.h"
#include "Host/Frame/Awaitables.h"
#include "Host/Rx/Subject.h"
#include "Host/Testing/VirtualLoop.h"

namespace {

// The least coroutine type: eager, frames from the global heap, no scheduler, no reference count.
struct Bare {
    struct promise_type {
        int value = 0;
        Bare get_return_object() {
            return Bare{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(int v) { value = v; }
        void unhandled_exception() { std::terminate(); }
    };
    explicit Bare(std::coroutine_handle<promise_type> h) : handle(h) {}
    Bare(Bare&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    ~Bare() {
        if (handle) handle.destroy();
    }
    std::coroutine_handle<promise_type> handle;
};

Bare BareCompletesAtOnce(int v) {
    co_return v + 1;
}

// Peer of BM_AwaitCompletedTask: calling a bare coroutine that completes at once and reading its
// result.
void BM_PeerBareCoroutineCompletesAtOnce(benchmark::State& state) {
    int v = 0;
    for (auto _ : state) {
        v = BareCompletesAtOnce(v).handle.promise().value;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_PeerBareCoroutineCompletesAtOnce);

// A bare coroutine that suspends forever, for the resume loop peer.
struct BareLoop {
    struct promise_type {
        BareLoop get_return_object() {
            return BareLoop{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

BareLoop BareWaiter(long long& resumes) {
    for (;;) {
        co_await std::suspend_always{};
        ++resumes;
    }
}

// Peer of BM_Resume10000NextFrameWaiters: one loop resuming 10,000 suspended bare coroutines.
// Both sides make their frames before the timed region and allocate nothing inside it (counted).
void BM_PeerBareResumeLoop10000(benchmark::State& state) {
    long long resumes = 0;
    std::vector<std::coroutine_handle<>> handles;
    for (int i = 0; i < 10000; ++i) handles.push_back(BareWaiter(resumes).handle);
    const auto before = bench::gAllocations.load();
    for (auto _ : state) {
        for (auto h : handles) h.resume();
    }
    const auto allocations = bench::gAllocations.load() - before;
    benchmark::DoNotOptimize(resumes);
    for (auto h : handles) h.destroy();
    state.counters["tasks"] = 10000;
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PeerBareResumeLoop10000)->Unit(benchmark::kMicrosecond);

Host::Task<int> CompletesAtOnce(int v) {
    co_return v + 1;
}

// One awaited task that never suspends, per iteration; allocations counted in the steady state
// (after the first frame of each size).
void BM_AwaitCompletedTask(benchmark::State& state) {
    Host::Testing::VirtualLoop loop;
    long long allocations = 0;
    auto run = [&]() -> Host::Task<> {
        int v = co_await CompletesAtOnce(0);
        const auto before = bench::gAllocations.load();
        for (auto _ : state) {
            v = co_await CompletesAtOnce(v);
            benchmark::DoNotOptimize(v);
        }
        allocations = bench::gAllocations.load() - before;
    };
    auto task = run();
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations) /
                                                       static_cast<double>(state.iterations()));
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
    loop.Step();  // the scheduler's lists reach their size
    const auto before = bench::gAllocations.load();
    for (auto _ : state) loop.Step();
    const auto allocations = bench::gAllocations.load() - before;
    running = false;
    loop.Step();
    state.counters["tasks"] = 10000;
    state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(allocations) /
                                                       static_cast<double>(state.iterations()));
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
