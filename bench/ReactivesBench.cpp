// Cost of one reactive notification on the paths the game and its views use.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Reactives/Runtime/Reactive.h"
#include "Reactives/Runtime/ReactiveList.h"

namespace {

using namespace Brenn::Reactives;

// One write of a Reactive<int>, delivered to two collectors.
void BM_ReactiveIntWriteTwoCollectors(benchmark::State& state) {
    auto value = ReactiveBase::Of(0);
    long long sum = 0;
    auto collector = [&sum](int previous, int current, const ReactiveTransitionPtr&) {
        sum += current - previous;
    };
    auto a = value->Collect(collector);
    auto b = value->Collect(collector);
    int next = 0;
    for (auto _ : state) {
        value->SetValue(++next);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReactiveIntWriteTwoCollectors);

// One list-mode Add, delivered to one subscriber. The wrapped vector is emptied directly (no
// notification, capacity kept) every 4096 adds so that the list stays small.
void BM_ReactiveListAddOneSubscriber(benchmark::State& state) {
    auto storage = std::make_shared<std::vector<int>>();
    storage->reserve(4096);
    auto list = ReactiveListBase::Of(storage);
    long long sum = 0;
    auto s = list->Collect([&sum](int, int current, const ReactiveTransitionPtr& transition) {
        sum += current + (transition != nullptr);
    });
    int next = 0;
    for (auto _ : state) {
        if (storage->size() == 4096) storage->clear();
        list->Add(++next);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReactiveListAddOneSubscriber);

}  // namespace

BENCHMARK_MAIN();
